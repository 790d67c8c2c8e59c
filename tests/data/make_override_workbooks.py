#!/usr/bin/python3
# Builds the override-workbook fixtures of tst_override_workbook beside this script:
#   Override2025.xls   sheets as a spreadsheet program saves them: formulas with their cached results,
#                      Boolean and 0/1 Excluded cells, an empty Pl, a Grid sheet with a title row
#   OverrideDamaged.xls  the same workbook cut short
#   OverrideForeign.xls  a text file with a workbook's name
#   MiniStream.xls     a workbook stream under 4096 bytes, kept in the compound file's mini stream
#   GridNumbers.xls    a Grid1 sheet of six fencers numbered 1 to 5 and 25, with an empty bout cell and
#                      one that holds an empty text
#   SharedStrings.xls  enough texts that the shared-string table runs on over several records, some of them
#                      split in the middle, in one-byte and in two-byte characters
# Needs python3-xlwt (Debian package) only to regenerate them; the tests read the committed files.
# Run: /usr/bin/python3 tests/data/make_override_workbooks.py
import os
import struct

import xlwt
from xlwt.Utils import rowcol_to_cell

HERE = os.path.dirname(os.path.abspath(__file__))


class CachedFormula:
    """A formula cell with its last result stored, as a spreadsheet program writes it.

    xlwt alone stores no result, so readers that do not calculate would see an empty cell."""

    def __init__(self, rowx, colx, xf_idx, text, value):
        self.rowx, self.colx, self.xf_idx = rowx, colx, xf_idx
        self.formula = xlwt.Formula(text)
        self.value = value

    def get_biff_data(self):
        v = self.value
        if isinstance(v, bool):
            result = struct.pack('<BBBBHH', 1, 0, int(v), 0, 0, 0xFFFF)
        elif isinstance(v, (int, float)):
            result = struct.pack('<d', float(v))
        elif v == '':
            result = struct.pack('<BBBBHH', 3, 0, 0, 0, 0, 0xFFFF)
        else:
            result = struct.pack('<BBBBHH', 0, 0, 0, 0, 0, 0xFFFF)
        rpn = self.formula.rpn()
        data = struct.pack('<3H', self.rowx, self.colx, self.xf_idx) + result + struct.pack('<HL', 0, 0) + rpn
        out = struct.pack('<HH', 0x0006, len(data)) + data
        if isinstance(v, str) and v != '':
            text = struct.pack('<HB', len(v), 0) + v.encode('latin-1')
            out += struct.pack('<HH', 0x0207, len(text)) + text
        return out


class Sheet:
    def __init__(self, book, name, columns):
        self.book, self.ws, self.columns = book, book.add_sheet(name), columns
        self.xf = book.add_style(xlwt.Style.default_style)
        for c, title in enumerate(columns):
            self.ws.write(0, c, title)
        self.next_row = 1

    def ref(self, row, column):
        return rowcol_to_cell(row, self.columns.index(column))

    def add(self, **cells):
        """One row; a value given as ('=FORMULA', result) is a formula with its cached result;
        None leaves the cell empty."""
        r = self.next_row
        self.next_row += 1
        for name, value in cells.items():
            c = next(i for i, t in enumerate(self.columns) if t.lower() == name.lower())
            if value is None:
                continue
            if isinstance(value, tuple):
                text, result = value
                text = text.format(**{t.lower(): self.ref(r, t) for t in self.columns})
                self.ws.row(r).insert_cell(c, CachedFormula(r, c, self.xf, text, result))
            else:
                self.ws.write(r, c, value)
        return r


DATA_COLUMNS = ['Pl', 'LName', 'fname', 'MediumTeamName', 'FullTeamName', 'Team', 'Weapon', 'V', 'Bouts',
                'VPct', 'TS', 'TR', 'Ind', 'EXCLUDED', 'ExcludedButCount']


def plain(value):
    return value[1] if isinstance(value, tuple) else value


def fencer(sheet, pl, last, first, team, weapon, v, bouts, ts, tr, excluded, **more):
    numbers = all(isinstance(plain(x), (int, float)) for x in (v, bouts, ts, tr))
    pct = ('{v}/{bouts}', plain(v) / plain(bouts)) if numbers else 0
    ind = ('{ts}-{tr}', plain(ts) - plain(tr)) if numbers else 0
    row = dict(Pl=pl, LName=last, fname=first, MediumTeamName='School %d' % team,
               FullTeamName='University %d' % team, Team=team, Weapon=weapon, V=v, Bouts=bouts,
               VPct=pct, TS=ts, TR=tr, Ind=ind,
               EXCLUDED=excluded, ExcludedButCount=False)
    row.update(more)
    return sheet.add(**row)


def data2(book):
    s = Sheet(book, 'Data2', DATA_COLUMNS)
    fencer(s, 1, 'Arden', 'Ann', 3, 2, 20, 23, 100, 60, False)                     # Boolean false
    fencer(s, 2, 'Birch', 'Bea', 4, 2, 18, 23, 95, 70, 0)                          # 0
    fencer(s, '3T', 'Cole', ('PROPER("cara")', 'Cara'), 5, 2, 15, 23, 90, 80, False)  # text formula
    fencer(s, '3T', 'Dunn', 'Dee', 6, 2, ('8+7', 15), 23, 90, 80, 1)               # 1: kept out
    fencer(s, None, 'Elm', 'Eve', 3, 2, 10, 23, 70, 85, False)                      # empty Pl
    fencer(s, 6, 'Fox', 'Fay', 4, 2, 9, 23, 60, 90, True)                           # Boolean true
    fencer(s, 7, 'Gale', 'Gus', 5, 2, 8, 23, 55, 95, None)                          # empty Excluded
    fencer(s, 8, 'Hart', 'Hal', 6, 2, 2.5, 23, 50, 99, False)                       # bad: V not whole
    fencer(s, 9, 'Ives', 'Ida', 99, 2, 5, 23, 45, 99, False)                        # bad for teams: no school 99
    fencer(s, 10, 'Jory', 'Jo', 3, 2, 4, 23, 'forty', 99, False)                    # bad: TS is text
    fencer(s, 11, 'Kent', 'Kim', 4, 7, 3, 23, 40, 99, False)                        # bad for teams: weapon 7
    fencer(s, 12, 'Lund', 'Lou', 5, 2, -1, 23, 40, 99, False)                       # bad: V below 0
    s.ws.write(s.next_row + 2, DATA_COLUMNS.index('LName'), None)                  # a formatted empty row


def data5(book):
    s = Sheet(book, 'DATA5', DATA_COLUMNS)
    fencer(s, 1, 'Moss', 'Max', 3, 5, 12, 15, 60, 40, False)
    fencer(s, 2, 'Nash', 'Ned', 4, 5, 10, 15, 55, 45, False)


def data3_without_place(book):
    s = Sheet(book, 'Data3', [c for c in DATA_COLUMNS if c != 'Pl'])
    s.add(LName='Oak', fname='Oli', MediumTeamName='School 3', FullTeamName='University 3', Team=3, Weapon=3,
          V=1, Bouts=2, VPct=0.5, TS=8, TR=9, Ind=-1, EXCLUDED=False, ExcludedButCount=False)


GRID_COLUMNS = ['NAME', 'SCHOOL', 'FNum'] + ['C%02d' % k for k in range(1, 26)] + ['V', 'TS', 'TR']


def grid2(book):
    s = Sheet(book, 'Grid2', GRID_COLUMNS)
    s.add(NAME='NAME', SCHOOL='SCHOOL', FNum='FNUM', V='V', TS='TS', TR='TR',
          **{'C%02d' % k: k for k in range(1, 26)})                                  # the title row
    names = ['Ann Arden', 'Bea Birch', 'Cara Cole', 'Dee Dunn', 'Eve Elm']
    for n, name in enumerate(names, start=1):
        bouts = {'C%02d' % k: ('X' if k == n else ('V5' if k > n else 3)) for k in range(1, 6)}
        s.add(NAME=name, SCHOOL='S%d' % n, FNum=n, V=('5-%d' % n, 5 - n), TS=('{v}*5+10', (5 - n) * 5 + 10),
              TR=20, **bouts)
    s.add(NAME=('""', ''), SCHOOL='S6', FNum=6, C01=None, V=0, TS=0, TR=None)       # an empty-text name
    s.add(NAME=None, SCHOOL=None, FNum=7)                                          # a slot without a name
    s.add(NAME='Zed Last', SCHOOL='S25', FNum=25, C25='X', C01='V5', V=1, TS=12, TR=5)


def grid_numbers(book):
    """Six fencers numbered 1 to 5 and 25: the count of numbered rows (6) is not the highest number."""
    s = Sheet(book, 'Grid1', GRID_COLUMNS)
    numbers = [1, 2, 3, 4, 5, 25]
    for n in numbers:
        bouts = {'C%02d' % k: ('X' if k == n else ('V5' if k > n else 3)) for k in numbers}
        if n == 3:
            bouts['C04'] = None                                                    # not fenced: no value
        if n == 4:
            bouts['C03'] = ('""', '')                                               # an empty text
        s.add(NAME='Fencer %d' % n, SCHOOL='S%d' % n, FNum=n, V=5, TS=20, TR=15, **bouts)


def main():
    book = xlwt.Workbook()
    data2(book)
    grid2(book)
    data3_without_place(book)
    data5(book)
    book.add_sheet('Grid5').write(0, 0, 'NAME')
    good = os.path.join(HERE, 'Override2025.xls')
    book.save(good)
    with open(good, 'rb') as f:
        whole = f.read()
    with open(os.path.join(HERE, 'OverrideDamaged.xls'), 'wb') as f:
        f.write(whole[:len(whole) // 2])
    with open(os.path.join(HERE, 'OverrideForeign.xls'), 'w', newline='\r\n') as f:
        f.write('Pl,LName,FName,V\n1,Arden,Ann,20\n')
    numbered = xlwt.Workbook()
    grid_numbers(numbered)
    numbered.save(os.path.join(HERE, 'GridNumbers.xls'))

    strings = xlwt.Workbook()
    sheet = strings.add_sheet('Texts')
    sheet.write(0, 0, 'Text')
    for n, text in enumerate(shared_texts(), start=1):
        sheet.write(n, 0, text)
    strings.save(os.path.join(HERE, 'SharedStrings.xls'))

    small = xlwt.Workbook()
    sheet = small.add_sheet('Tiny')
    for c, (title, value) in enumerate([('LName', 'Arden'), ('V', 12)]):
        sheet.write(0, c, title)
        sheet.write(1, c, value)
    with open(os.path.join(HERE, 'MiniStream.xls'), 'wb') as f:
        f.write(mini_stream_compound_file(small.get_biff_data()))


def mini_stream_compound_file(stream):
    """A compound file (512-byte sectors) whose only stream, Workbook, lies in the mini stream.
    Sector 0 holds the allocation table, 1 the directory, 2 the mini allocation table, 3 on the mini stream."""
    assert len(stream) < 4096
    end, free, fat_sector, none = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
    minis = (len(stream) + 63) // 64
    container = stream.ljust(minis * 64, b'\0')
    sectors = (len(container) + 511) // 512
    container = container.ljust(sectors * 512, b'\0')

    header = bytearray(512)
    header[0:8] = bytes.fromhex('D0CF11E0A1B11AE1')
    struct.pack_into('<HHHHH', header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into('<LLLLLLLL', header, 0x2C, 1, 1, 0, 4096, 2, 1, end, 0)
    struct.pack_into('<L', header, 0x4C, 0)
    for i in range(1, 109):
        struct.pack_into('<L', header, 0x4C + 4 * i, free)

    fat = [fat_sector, end, end] + [4 + i for i in range(sectors - 1)] + [end]
    fat += [free] * (128 - len(fat))
    mini_fat = [i + 1 for i in range(minis - 1)] + [end]
    mini_fat += [free] * (128 - len(mini_fat))

    def entry(name, kind, child, start, size):
        e = bytearray(128)
        if name:
            raw = name.encode('utf-16-le') + b'\0\0'
            e[0:len(raw)] = raw
            struct.pack_into('<HBB', e, 0x40, len(raw), kind, 1)
        struct.pack_into('<LLL', e, 0x44, none, none, child)
        struct.pack_into('<LQ', e, 0x74, start, size)
        return bytes(e)

    directory = (entry('Root Entry', 5, 1, 3, minis * 64) + entry('Workbook', 2, none, 0, len(stream))
                 + entry('', 0, none, 0, 0) * 2)
    return (bytes(header) + struct.pack('<128L', *fat) + directory + struct.pack('<128L', *mini_fat)
            + container)


def shared_texts():
    """The texts of SharedStrings.xls; tst_override_workbook builds the same list."""
    texts = ['Fencer %04d %s' % (n, 'Ł' if n % 3 == 0 else 'e') * (1 + n % 5) for n in range(600)]
    texts.append('x' * 9000)
    texts.append('ż' * 3000)
    return texts


if __name__ == '__main__':
    main()

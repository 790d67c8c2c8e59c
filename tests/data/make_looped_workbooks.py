#!/usr/bin/python3
# Builds the compound files of tests/data/workbook_corpus whose sector chains loop, which the damaged-file
# test of tst_override_workbook opens within a small memory and time budget:
#   LoopedDifat512.xls   512-byte sectors; the extra allocation chain (DIFAT) starts at sector 0 and
#                        names sector 0 again, with a huge allocation-table count (1 KB file)
#   LoopedDifat4096.xls  the same with 4096-byte sectors (8 KB file)
#   LoopedFat4096.xls    4096-byte sectors; all 109 allocation-table sectors are sector 0, whose entries
#                        point back to 0, so every chain loops on sector 0
# Needs nothing beyond python3. Run: /usr/bin/python3 tests/data/make_looped_workbooks.py
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'workbook_corpus')
END = 0xFFFFFFFE


def header(shift, fat_count, difat_start, fat_sectors):
    h = bytearray(512)
    h[0:8] = bytes.fromhex('D0CF11E0A1B11AE1')
    struct.pack_into('<HHHHH', h, 0x18, 0x3E, 3 if shift == 9 else 4, 0xFFFE, shift, 6)
    # fat count, directory start, transaction, mini cutoff, mini fat start, mini fat count,
    # difat start, difat count
    struct.pack_into('<LLLLLLLL', h, 0x2C, fat_count, 0, 0, 4096, END, 0, difat_start, 1)
    for i in range(109):
        struct.pack_into('<L', h, 0x4C + 4 * i, fat_sectors[i] if i < len(fat_sectors) else 0xFFFFFFFF)
    return bytes(h) + bytes((1 << shift) - 512)


def looped_difat(shift):
    # Sector 0 is all zeros: as a DIFAT sector it names sector 0 throughout, its next link included.
    return header(shift, 0x00FFFFFF, 0, [0] * 109) + bytes(1 << shift)


def looped_fat(shift):
    return header(shift, 109, END, [0] * 109) + bytes(1 << shift)


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in [('LoopedDifat512.xls', looped_difat(9)), ('LoopedDifat4096.xls', looped_difat(12)),
                       ('LoopedFat4096.xls', looped_fat(12))]:
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()

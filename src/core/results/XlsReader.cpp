/*
 * Turns an Excel 97-2003 workbook into sheets of typed cells that are looked up by row and column.
 * Workbook::open guards Workbook::read, which loads the whole file, has CompoundFile join the
 * sectors of the workbook stream, and hands those bytes to readSheets. That function walks the
 * stream record by record, keeping track of the substream it is in, and SharedStrings decodes the
 * text table that cells refer to by index. Workbook::read then splits each sheet into column names
 * and data rows. Failures on the way become one of a few reasons, carried in a Failure.
 */
#include "core/results/XlsReader.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

namespace xls {

namespace {

using Bytes = QByteArray;

// Low byte first. The cast to quint8 matters because char may be signed: a byte 0xFF would
// otherwise spread its sign over the high byte. Neither this nor u32 checks the range, so the
// caller must know that the bytes are there.
quint16 u16(const Bytes& b, qsizetype at) {
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
quint32 u32(const Bytes& b, qsizetype at) {
    // Widened before the shift, since a quint16 would be promoted to int and a high half of 0x8000
    // or more would not fit.
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

constexpr quint32 EndOfChain = 0xFFFFFFFE;

// The compound file's sectors and allocation table, enough to read one stream. Every count and chain read
// from the file is bounded by the file's own size, and a sector met twice in one chain is damage: a looped
// chain would otherwise gather the same sectors without end.
class CompoundFile {
public:
    explicit CompoundFile(Bytes file) : m_file(std::move(file)) {}

    // The 512 bytes asked for here also cover readHeader's fixed reads: the last of the 109 table
    // entries ends at 0x4C + 4 * 109 = 512.
    bool hasSignature() const {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        return m_file.size() >= 512 && std::memcmp(m_file.constData(), signature, 8) == 0;
    }

    // False when the header or the allocation table is damaged.
    bool readHeader() {
        if (!hasSignature()) return false;
        const int shift = u16(m_file, 0x1E);
        const int miniShift = u16(m_file, 0x20);
        // Sectors are 512 or 4096 bytes. The mini sector must be 1 << 6 = 64 bytes because
        // stream() works with a literal 64.
        if ((shift != 9 && shift != 12) || miniShift != 6) return false;
        m_sectorSize = 1 << shift;
        m_miniCutoff = u32(m_file, 0x38);
        // The sectors that follow the header; a table can name no more than these.
        m_sectorCount = quint32(qMax<qint64>(0, (m_file.size() - m_sectorSize) / m_sectorSize));
        const quint32 fatCount = u32(m_file, 0x2C);
        // Bounding the count by the file's sectors also bounds the lists built below, whatever the
        // header claims.
        if (fatCount == 0 || fatCount > m_sectorCount) return false;
        // The allocation table's sectors: 109 in the header, the rest in a chain of extra sectors.
        QList<quint32> fatSectors;
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(m_file, 0x4C + 4 * i);
        std::vector<bool> seen(m_sectorCount, false);
        quint32 difat = u32(m_file, 0x44);
        while (quint32(fatSectors.size()) < fatCount) {
            // The range test comes first because it keeps the index into seen valid; the end mark
            // is also out of range, so a chain that ends too early fails here.
            if (difat >= m_sectorCount || seen[difat]) return false;
            seen[difat] = true;
            const Bytes s = sector(difat);
            if (s.isEmpty()) return false;
            // The last four bytes of an extra sector are the number of the next one, so a 512-byte
            // sector gives 127 entries and not 128.
            for (int i = 0; i + 4 < m_sectorSize && quint32(fatSectors.size()) < fatCount; i += 4)
                fatSectors << u32(s, i);
            difat = u32(s, m_sectorSize - 4);
        }
        // The marks are used afresh: the first pass followed the extra sectors, this one watches
        // for a table sector listed twice.
        std::fill(seen.begin(), seen.end(), false);
        // The order of fatSectors must be kept, as an entry's place in m_fat is the sector number
        // it speaks for: with 512-byte sectors, entry 5 of the second table sector belongs to
        // sector 128 + 5 = 133.
        for (const quint32 f : fatSectors) {
            if (f >= m_sectorCount || seen[f]) return false;
            seen[f] = true;
            const Bytes s = sector(f);
            for (int j = 0; j < m_sectorSize; j += 4)
                m_fat << u32(s, j);
        }
        return !m_fat.isEmpty();
    }

    // The named stream's bytes, from the regular or the mini stream. found tells whether the directory
    // names it; nothing when its sectors end before its size or its chain is damaged.
    std::optional<Bytes> stream(const QStringList& names, bool& found) {
        // Needs a readHeader that returned true, for the sector size and the table. The first
        // directory entry that bears one of the names is taken, so the directory's order decides
        // and not the order of names; the comparison is case sensitive.
        found = false;
        auto regular = [this](quint32 s) { return sector(s); };
        const std::optional<Bytes> dir = chain(m_fat, u32(m_file, 0x30), m_sectorSize, regular);
        if (!dir) return std::nullopt;
        quint32 rootStart = EndOfChain, rootSize = 0;
        for (qsizetype at = 0; at + 128 <= dir->size(); at += 128) {
            // The stored length is in bytes and includes the closing null: "Workbook" has 18, and
            // 18 / 2 - 1 = 8 characters. The bounds keep a bad length inside the 64 bytes that
            // precede the length field.
            const int nameChars = qBound(0, u16(*dir, at + 0x40) / 2 - 1, 31);
            QString name;
            for (int i = 0; i < nameChars; ++i)
                name += QChar(u16(*dir, at + 2 * i));
            const int type = quint8((*dir)[at + 0x42]);
            const quint32 start = u32(*dir, at + 0x74);
            const quint32 size = u32(*dir, at + 0x78);
            // The root entry tells where the mini stream lies. It has to be met before a small
            // stream's entry, because that branch uses rootStart at once.
            if (type == 5) {
                rootStart = start;
                rootSize = size;
            }
            if (type != 2 || !names.contains(name)) continue;
            found = true;
            // No stream is larger than the file that holds it.
            if (qint64(size) > m_file.size()) return std::nullopt;
            std::optional<Bytes> bytes;
            // Small streams lie in 64-byte pieces inside the mini stream, which is itself a
            // regular chain. Their start is a mini sector number, to be followed through the mini
            // table and not through m_fat.
            if (size < m_miniCutoff) {
                const std::optional<Bytes> mini = chain(m_fat, rootStart, m_sectorSize, regular);
                const std::optional<Bytes> mf = chain(m_fat, u32(m_file, 0x3C), m_sectorSize, regular);
                if (!mini || !mf) return std::nullopt;
                const Bytes miniStream = mini->left(rootSize);
                QList<quint32> miniFat;
                for (qsizetype j = 0; j + 4 <= mf->size(); j += 4)
                    miniFat << u32(*mf, j);
                auto miniSector = [&miniStream](quint32 s) {
                    const qsizetype from = qsizetype(s) * 64;
                    // An empty piece makes chain() stop, and the size check below then refuses a
                    // stream that came out too short.
                    return from + 64 <= miniStream.size() ? miniStream.mid(from, 64) : Bytes();
                };
                bytes = chain(miniFat, start, 64, miniSector);
            } else {
                bytes = chain(m_fat, start, m_sectorSize, regular);
            }
            // A chain yields whole sectors, so the tail is cut off: a stream of 5000 bytes comes
            // as ten sectors of 512, that is 5120 bytes, and is trimmed to 5000.
            if (!bytes || bytes->size() < qsizetype(size)) return std::nullopt;
            return bytes->left(size);
        }
        return std::nullopt;
    }

private:
    Bytes sector(quint32 s) const {
        // The header takes the place of one sector, so sector 0 starts at 512 with 512-byte
        // sectors and at 4096 with the larger ones. The sum is made in 64 bits because s comes
        // from the file.
        const qint64 from = (qint64(s) + 1) * m_sectorSize;
        if (s >= EndOfChain - 1 || from + m_sectorSize > m_file.size()) return {};
        return m_file.mid(from, m_sectorSize);
    }

    // The chain's sectors joined; it ends at the first number outside the table or a sector that cannot be
    // read, and nothing comes back when it meets a sector a second time.
    template <typename Read>
    static std::optional<Bytes> chain(const QList<quint32>& table, quint32 start, int unit, Read read) {
        Bytes out;
        std::vector<bool> seen(size_t(table.size()), false);
        // The end mark needs no test of its own: it is larger than any table here, so the loop
        // condition ends on it. A start outside the table gives empty bytes, not a failure.
        for (quint32 s = start; s < quint32(table.size()); s = table[s]) {
            if (seen[s]) return std::nullopt;
            seen[s] = true;
            const Bytes part = read(s);
            // What was gathered so far is still returned, so the caller has to compare the length
            // with the one it expects.
            if (part.size() != unit) break;
            out += part;
        }
        return out;
    }

    Bytes m_file;
    // These defaults are replaced by readHeader.
    int m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    quint32 m_miniCutoff = 4096;
    QList<quint32> m_fat;
};

using CellKey = std::pair<int, int>;

constexpr quint16 BofRecord = 0x0809, EofRecord = 0x000A, BoundSheetRecord = 0x0085, SstRecord = 0x00FC,
                  ContinueRecord = 0x003C, FilePassRecord = 0x002F, LabelSstRecord = 0x00FD,
                  LabelRecord = 0x0204, RStringRecord = 0x00D6, NumberRecord = 0x0203, RkRecord = 0x027E,
                  MulRkRecord = 0x00BD, BoolErrRecord = 0x0205, FormulaRecord = 0x0006, StringRecord = 0x0207;

// Characters at a place of a record, as many as the record holds: one byte (Latin-1) or two (UTF-16) each.
QString charsAt(const Bytes& r, qsizetype at, qsizetype count, bool wide) {
    const qsizetype size = wide ? 2 : 1;
    // Cut to what the record holds, so a false length cannot read past it: in a record of 10
    // bytes, 5 wide characters asked for at 7 give (10 - 7) / 2 = 1.
    count = qMax<qsizetype>(0, qMin(count, (r.size() - at) / size));
    if (at < 0 || at > r.size() || count == 0) return {};
    if (!wide) return QString::fromLatin1(r.constData() + at, count);
    QString out(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QChar(u16(r, at + 2 * i));
    return out;
}

// A string with a 16-bit length (LABEL, STRING): BIFF8 adds a byte that says whether characters are wide.
QString longString(const Bytes& r, qsizetype at, bool biff8) {
    if (at + 2 > r.size()) return {};
    const int count = u16(r, at);
    if (!biff8) return charsAt(r, at + 2, count, false);
    if (at + 3 > r.size()) return {};
    return charsAt(r, at + 3, count, quint8(r[at + 2]) & 1);
}

// The shared strings, read across the SST record and its CONTINUE records. A string's characters may go on
// in the next record, which then starts with a fresh byte saying whether they are wide.
class SharedStrings {
public:
    // The SST record must be added first and its CONTINUE records in file order, all before
    // read(), which goes through them once and does not rewind.
    void add(const Bytes& part) { m_parts << part; }

    std::optional<QStringList> read() {
        QStringList out;
        quint32 total = 0, unique = 0;
        if (!u32(total) || !u32(unique)) return std::nullopt;
        // The count needs no bound of its own: each string takes at least three bytes, so a count
        // that is too high runs out of data and fails.
        for (quint32 i = 0; i < unique; ++i) {
            quint16 count = 0;
            quint8 flags = 0;
            quint16 runs = 0;
            quint32 extra = 0;
            if (!u16(count) || !byte(flags)) return std::nullopt;
            // The two optional sizes stand before the characters, but what they measure follows
            // them. Both must be read now to know how much to skip: 2 runs and 10 extra bytes make
            // 2 * 4 + 10 = 18.
            if ((flags & 0x08) && !u16(runs)) return std::nullopt;
            if ((flags & 0x04) && !u32(extra)) return std::nullopt;
            QString text;
            if (!chars(count, flags & 1, text) || !skip(qint64(runs) * 4 + extra)) return std::nullopt;
            out << text;
        }
        return out;
    }

private:
    // Steps over used up and empty parts. After true, m_at points at a readable byte of the
    // current part; false means that the data has ended.
    bool next() {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].size()) {
            ++m_part;
            m_at = 0;
        }
        return m_part < m_parts.size();
    }
    bool byte(quint8& v) {
        if (!next()) return false;
        v = quint8(m_parts[m_part][m_at++]);
        return true;
    }
    bool u16(quint16& v) {
        quint8 a = 0, b = 0;
        if (!byte(a) || !byte(b)) return false;
        v = quint16(a | b << 8);
        return true;
    }
    bool u32(quint32& v) {
        quint16 a = 0, b = 0;
        if (!u16(a) || !u16(b)) return false;
        v = quint32(a) | quint32(b) << 16;
        return true;
    }
    // Crosses from record to record without reading a width byte, unlike chars(), as only
    // interrupted characters are followed by one.
    bool skip(qint64 n) {
        while (n > 0) {
            if (!next()) return false;
            const qint64 step = qMin<qint64>(n, m_parts[m_part].size() - m_at);
            m_at += step;
            n -= step;
        }
        return true;
    }
    bool chars(int count, bool wide, QString& text) {
        while (count > 0) {
            // The boundary must be noticed before next() is called, since next() would move on
            // silently and the width byte would be taken for a character. The width can change
            // here: a string may start with one byte a character and go on with two.
            if (m_part < m_parts.size() && m_at >= m_parts[m_part].size()) {
                quint8 flags = 0;
                if (!next() || !byte(flags)) return false;
                wide = flags & 1;
            }
            if (!next()) return false;
            const Bytes& part = m_parts[m_part];
            const int size = wide ? 2 : 1;
            const int here = int(qMin<qsizetype>(count, (part.size() - m_at) / size));
            // Half a wide character is left at the end of the part. Without this exit the loop
            // would make no progress.
            if (here == 0) return false;
            text += charsAt(part, m_at, here, wide);
            m_at += qsizetype(here) * size;
            count -= here;
        }
        return true;
    }

    QList<Bytes> m_parts;
    // The reading position: the part and the byte within it.
    qsizetype m_part = 0;
    qsizetype m_at = 0;
};

// Bit 1 chooses between a 30-bit signed integer and the upper 30 bits of a double, and bit 0
// divides by 100. So 494 (123 * 4 + 2) is 123 and 495 is 1.23, while 0x3FF00000 becomes the double
// 1.0.
double rkNumber(quint32 rk) {
    double v = 0;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

// An infinity or NaN leaves the cell as constructed, so callers of Cell need not expect one in a
// Number.
Cell numberCell(double v) {
    Cell c;
    if (std::isfinite(v)) {
        c.kind = Cell::Kind::Number;
        c.number = v;
    }
    return c;
}

struct SheetCells {
    QString name;
    QMap<CellKey, Cell> cells;
    // Set when a BOF record is met at the offset announced for the sheet.
    bool entered = false;
};

const QString NotAWorkbook = QStringLiteral("The file is not an Excel 97-2003 workbook.");
const QString Damaged = QStringLiteral("The workbook is damaged.");

// Every sheet's cells from the workbook stream; the reason in error when the stream cannot be read.
std::optional<std::vector<SheetCells>> readSheets(const Bytes& s, QString& error) {
    std::vector<SheetCells> sheets;
    // Filled by the BOUNDSHEET records, which must therefore come before the substreams they
    // announce.
    QMap<quint32, int> sheetAtOffset; // a sheet's BOF position -> its place
    // A stack, because substreams can be nested, a chart within a sheet for example. The inner one
    // is entered as -1, its cells are dropped, and its EOF record brings the sheet back.
    QList<int> open;                  // the substreams entered: a sheet's place, or -1
    SharedStrings sst;
    bool inSst = false;
    std::optional<QStringList> strings;
    bool biff8 = true;
    CellKey pendingString{-1, -1}; // the formula cell whose text follows in a STRING record
    auto fail = [&error](const QString& reason) {
        error = reason;
        return std::nullopt;
    };

    // Each record is a type and a length, two bytes each, followed by its data; pos moves past the
    // whole record before it is handled.
    for (qsizetype pos = 0; pos + 4 <= s.size();) {
        const quint16 type = u16(s, pos);
        const qsizetype length = u16(s, pos + 2);
        if (pos == 0 && type != BofRecord) return fail(NotAWorkbook);
        if (type == 0 && length == 0 && open.isEmpty()) break; // padding after the last substream
        if (pos + 4 + length > s.size()) return fail(Damaged);
        const Bytes r = s.mid(pos + 4, length);
        // Kept because pos is about to move, and BOUNDSHEET offsets name the start of the BOF
        // record.
        const qsizetype at = pos;
        pos += 4 + length;

        // The string table has no end mark, so the first record that is not a CONTINUE closes it.
        // This has to run before the switch, as the cells that refer to strings need them decoded.
        if (inSst && type != ContinueRecord) {
            inSst = false;
            strings = sst.read();
            if (!strings) return fail(Damaged);
        }
        const int sheet = open.isEmpty() ? -1 : open.last();
        // Later records for the same cell replace earlier ones, but an empty value leaves what is
        // there. Outside a known sheet nothing is stored.
        auto put = [&](int row, int column, const Cell& c) {
            if (sheet < 0 || column > 255 || c.isEmpty()) return;
            sheets[sheet].cells.insert(CellKey{row, column}, c);
        };

        switch (type) {
        case BofRecord: {
            // The version of the first BOF record holds for the whole stream and decides how
            // strings are laid out.
            if (at == 0) {
                const quint16 version = length >= 2 ? u16(r, 0) : 0;
                if (version != 0x0600 && version != 0x0500) return fail(NotAWorkbook);
                biff8 = version == 0x0600;
            }
            // The BOF record at 0 opens the workbook's own part. No sheet is announced yet, so it
            // gets -1 like any other substream that is not listed.
            const int entered = sheetAtOffset.value(quint32(at), -1);
            if (entered >= 0) sheets[entered].entered = true;
            open << entered;
            break;
        }
        case EofRecord:
            if (!open.isEmpty()) open.removeLast();
            break;
        case FilePassRecord:
            return fail(QStringLiteral("The workbook is protected by a password."));
        case BoundSheetRecord: {
            if (length < 7) return fail(Damaged);
            const int count = quint8(r[6]);
            const QString name = biff8 ? (length >= 8 ? charsAt(r, 8, count, quint8(r[7]) & 1) : QString())
                                       : charsAt(r, 7, count, false);
            // If two sheets give the same offset the later one takes it, the earlier is never
            // entered, and the check at the end reports damage.
            sheetAtOffset.insert(u32(r, 0), int(sheets.size()));
            sheets.push_back({name, {}, false});
            break;
        }
        case SstRecord:
            sst.add(r);
            inSst = true;
            break;
        case ContinueRecord:
            // A CONTINUE of any other record is passed over.
            if (inSst) sst.add(r);
            break;
        default:
            // Cell records start with row, column and a further two bytes, hence the 6. Other
            // records also come through here, so the type is tested before row and column are
            // used.
            if (sheet < 0 || length < 6) break;
            const int row = u16(r, 0), column = u16(r, 2);
            if (type == LabelSstRecord && length >= 10) {
                const quint32 index = u32(r, 6);
                // Also covers a cell that comes before the string table, when strings is still
                // unset.
                if (!strings || index >= quint32(strings->size())) return fail(Damaged);
                Cell c;
                c.kind = Cell::Kind::Text;
                c.text = strings->at(index);
                put(row, column, c);
            } else if (type == LabelRecord || type == RStringRecord) {
                Cell c;
                c.kind = Cell::Kind::Text;
                c.text = longString(r, 6, biff8);
                put(row, column, c);
            } else if (type == NumberRecord && length >= 14) {
                double v = 0;
                // Copied rather than cast, because the eight bytes need not be aligned for a
                // double.
                std::memcpy(&v, r.constData() + 6, 8);
                put(row, column, numberCell(v));
            } else if (type == RkRecord && length >= 10) {
                put(row, column, numberCell(rkNumber(u32(r, 6))));
            } else if (type == MulRkRecord) {
                // One row, a first column, then six bytes a cell with the number in the last four,
                // and two closing bytes that the limit leaves out. A length of 16 gives two cells:
                // i = 4 and i = 10 pass (10 and 16 against 14)...
                for (qsizetype i = 4, c = column; i + 6 <= length - 2; i += 6, ++c)
                    put(row, int(c), numberCell(rkNumber(u32(r, i + 2))));
            } else if (type == BoolErrRecord && length >= 8) {
                Cell c; // an error value reads as empty
                if (quint8(r[7]) == 0) {
                    c.kind = Cell::Kind::Boolean;
                    c.number = quint8(r[6]) ? 1 : 0;
                }
                put(row, column, c);
            } else if (type == FormulaRecord && length >= 14) {
                // A formula whose text never came must not pass its place on to a later STRING
                // record.
                pendingString = {-1, -1};
                // 0xFFFF in the top two bytes marks a result that is not a number. As a double
                // those bits would be a NaN, so no finite result is mistaken for it.
                if (u16(r, 12) != 0xFFFF) {
                    double v = 0;
                    std::memcpy(&v, r.constData() + 6, 8);
                    put(row, column, numberCell(v));
                    break;
                }
                Cell c;
                switch (quint8(r[6])) {
                // Nothing is stored yet: c stays empty and put() ignores it.
                case 0:
                    pendingString = {row, column};
                    break; // the text follows in a STRING record
                case 1:
                    c.kind = Cell::Kind::Boolean;
                    c.number = quint8(r[8]) ? 1 : 0;
                    break;
                case 3:
                    c.kind = Cell::Kind::Text;
                    break;
                default:
                    break; // an error value reads as empty
                }
                put(row, column, c);
            }
            break;
        }
        // Stands after the switch because the default case leaves early on records under 6 bytes,
        // and a short text makes such a record: "A" in BIFF8 takes 2 + 1 + 1 = 4. Other records
        // may come between the formula and its text, as the pending place is kept.
        if (type == StringRecord && pendingString.first >= 0 && sheet >= 0) {
            Cell c;
            c.kind = Cell::Kind::Text;
            c.text = longString(r, 0, biff8);
            put(pendingString.first, pendingString.second, c);
            pendingString = {-1, -1};
        }
    }
    // A sheet that was announced but not found would otherwise look like an empty one.
    for (const SheetCells& sheet : sheets)
        if (!sheet.entered) return fail(Damaged);
    return sheets;
}

} // namespace

QString Cell::toText() const {
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text;
    case Kind::Boolean:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Number:
        // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 gives "0.3".
        // From 1e15 on the text has an exponent.
        return QString::number(number, 'g', 15);
    }
    return {};
}

// Text counts when all of it, apart from spaces around it, is a number with a decimal point: "
// 12.5 " is 12.5, "12,5" is nothing. Booleans give nothing, and the test for finite values drops
// words such as "inf".
std::optional<double> Cell::anyNumber() const {
    if (kind == Kind::Number) return number;
    if (kind != Kind::Text) return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> Cell::wholeNumber() const {
    const std::optional<double> v = anyNumber();
    // Up to 1e15 a double holds whole numbers exactly and llround cannot overflow. The tolerance
    // takes in results of arithmetic: 2.9999999999 becomes 3, 2.5 gives nothing.
    if (!v || std::fabs(*v) > 1e15 || std::fabs(*v - std::round(*v)) > 1e-9) return std::nullopt;
    return static_cast<long long>(std::llround(*v));
}

int Sheet::column(const QString& name) const {
    // The name is prepared as the index keys were, trimmed and in lower case; -1 when there is no
    // such column. Blank headings are not indexed.
    return m_columnIndex.value(name.trimmed().toLower(), -1);
}

const Cell& Sheet::cell(int row, int column) const {
    // Shared by all misses, so that a reference can be returned for a cell that is not stored. Row
    // 0 is the first row below the headings.
    static const Cell empty;
    const auto it = m_cells.constFind({row, column});
    return it == m_cells.cend() ? empty : *it;
}

Outcome<Workbook> Workbook::open(const QString& path) {
    // Whatever goes wrong while reading (memory included) is the workbook's error, never the program's.
    try {
        return read(path);
    } catch (const std::exception&) {
        return Failure{Damaged};
    }
}

Outcome<Workbook> Workbook::read(const QString& path) {
    auto fail = [](const QString& reason) { return Failure{reason}; };
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The file does not exist or cannot be read."));
    // A workbook of the program's size is a few hundred kilobytes; refuse what cannot be one.
    if (file.size() > 256 * 1024 * 1024) return fail(NotAWorkbook);
    CompoundFile cf(file.readAll());
    // Asked separately from readHeader, which tests it too, so that a foreign file and a damaged
    // workbook get different reasons.
    if (!cf.hasSignature()) return fail(NotAWorkbook);
    if (!cf.readHeader()) return fail(Damaged);
    bool found = false;
    const std::optional<Bytes> stream =
        cf.stream({QStringLiteral("Workbook"), QStringLiteral("Book")}, found);
    // Must be tested before stream, which is empty in both cases; found tells a missing stream
    // from a broken one.
    if (!found) return fail(NotAWorkbook);
    if (!stream) return fail(Damaged);
    QString reason;
    std::optional<std::vector<SheetCells>> sheets = readSheets(*stream, reason);
    if (!sheets) return fail(reason);

    Workbook wb;
    for (SheetCells& cells : *sheets) {
        Sheet sheet;
        sheet.m_name = cells.name;
        int lastColumn = -1;
        // The map is ordered by row and then column, so row 0 comes first and its last key is the
        // rightmost heading.
        for (auto it = cells.cells.cbegin(); it != cells.cells.cend() && it.key().first == 0; ++it)
            lastColumn = it.key().second;
        // Gaps are filled so that the place in m_columns equals the column number: headings in
        // columns 0 and 3 give four entries, two of them blank.
        for (int c = 0; c <= lastColumn; ++c) {
            const QString column = cells.cells.value({0, c}).toText().trimmed();
            sheet.m_columns << column;
            // Of two headings that differ only in case the leftmost is found by name; the other is
            // still listed in m_columns.
            if (!column.isEmpty() && !sheet.m_columnIndex.contains(column.toLower()))
                sheet.m_columnIndex.insert(column.toLower(), c);
        }
        // Row 0 names the columns; the rows below it are the sheet's rows.
        for (auto it = cells.cells.cbegin(); it != cells.cells.cend(); ++it)
            if (it.key().first > 0) sheet.m_cells.insert({it.key().first - 1, it.key().second}, *it);
        // Counts up to the last row with a stored cell, blank rows between included: if only file
        // rows 1 and 5 hold cells, their keys are 0 and 4 and the count is 5.
        sheet.m_rowCount = sheet.m_cells.isEmpty() ? 0 : sheet.m_cells.lastKey().first + 1;
        wb.m_sheets.push_back(std::move(sheet));
    }
    return wb;
}

// Takes the first sheet whose name matches without regard to case, and returns a copy that does
// not depend on the workbook.
Outcome<Sheet> Workbook::sheet(const QString& name) const {
    for (const Sheet& s : m_sheets)
        if (s.m_name.compare(name, Qt::CaseInsensitive) == 0) return s;
    return Failure{QStringLiteral("The workbook has no sheet \"%1\".").arg(name)};
}

} // namespace xls

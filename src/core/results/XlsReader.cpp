#include "core/results/XlsReader.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <limits>

namespace xls {

namespace {

// ---- what FreeXL leaves out ----
// FreeXL reads the stored cells but skips formula records (a formula cell reads as empty) and gives a
// Boolean as the number 1 or 0. Workbooks saved by a spreadsheet program hold most totals as formulas,
// so their cached results and the Boolean marks are read here from the workbook stream itself.

using Bytes = QByteArray;

quint16 u16(const Bytes& b, qsizetype at) {
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
quint32 u32(const Bytes& b, qsizetype at) {
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

constexpr quint32 EndOfChain = 0xFFFFFFFE;

// The compound file's sectors and allocation table, enough to read one stream.
class CompoundFile {
public:
    explicit CompoundFile(Bytes file) : m_file(std::move(file)) {}

    bool readHeader() {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (m_file.size() < 512 || std::memcmp(m_file.constData(), signature, 8) != 0) return false;
        const int shift = u16(m_file, 0x1E);
        const int miniShift = u16(m_file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6) return false;
        m_sectorSize = 1 << shift;
        m_miniCutoff = u32(m_file, 0x38);
        // The allocation table's sectors: 109 in the header, the rest in a chain of extra sectors.
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << u32(m_file, 0x4C + 4 * i);
        quint32 difat = u32(m_file, 0x44);
        for (int guard = 0; difat < EndOfChain - 1 && guard < 4096; ++guard) {
            const Bytes s = sector(difat);
            if (s.isEmpty()) return false;
            for (int i = 0; i + 4 < m_sectorSize; i += 4)
                fatSectors << u32(s, i);
            difat = u32(s, m_sectorSize - 4);
        }
        const quint32 fatCount = u32(m_file, 0x2C);
        for (quint32 i = 0; i < fatCount && i < quint32(fatSectors.size()); ++i) {
            const Bytes s = sector(fatSectors[i]);
            if (s.isEmpty()) return false;
            for (int j = 0; j < m_sectorSize; j += 4)
                m_fat << u32(s, j);
        }
        return !m_fat.isEmpty();
    }

    // The named stream's bytes, from the regular or the mini stream; empty when it is not there.
    Bytes stream(const QStringList& names) {
        const Bytes dir =
            chain(m_fat, u32(m_file, 0x30), m_sectorSize, [this](quint32 s) { return sector(s); });
        quint32 rootStart = EndOfChain, rootSize = 0;
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = qMin<int>(u16(dir, at + 0x40), 64);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at),
                                                    qMax(0, nameBytes / 2 - 1));
            const int type = quint8(dir[at + 0x42]);
            const quint32 start = u32(dir, at + 0x74);
            const quint32 size = u32(dir, at + 0x78);
            if (type == 5) {
                rootStart = start;
                rootSize = size;
            }
            if (type != 2 || !names.contains(name)) continue;
            if (size < m_miniCutoff) {
                const Bytes mini = chain(m_fat, rootStart, m_sectorSize, [this](quint32 s) {
                                       return sector(s);
                                   }).left(rootSize);
                QList<quint32> miniFat;
                const Bytes mf =
                    chain(m_fat, u32(m_file, 0x3C), m_sectorSize, [this](quint32 s) { return sector(s); });
                for (qsizetype j = 0; j + 4 <= mf.size(); j += 4)
                    miniFat << u32(mf, j);
                auto miniSector = [&mini](quint32 s) {
                    const qsizetype from = qsizetype(s) * 64;
                    return from + 64 <= mini.size() ? mini.mid(from, 64) : Bytes();
                };
                return chain(miniFat, start, 64, miniSector).left(size);
            }
            return chain(m_fat, start, m_sectorSize, [this](quint32 s) { return sector(s); }).left(size);
        }
        return {};
    }

private:
    Bytes sector(quint32 s) const {
        const qint64 from = (qint64(s) + 1) * m_sectorSize;
        if (s >= EndOfChain - 1 || from + m_sectorSize > m_file.size()) return {};
        return m_file.mid(from, m_sectorSize);
    }

    template <typename Read>
    static Bytes chain(const QList<quint32>& table, quint32 start, int unit, Read read) {
        Bytes out;
        quint32 s = start;
        for (qsizetype guard = 0; s < quint32(table.size()) && guard <= table.size(); ++guard) {
            const Bytes part = read(s);
            if (part.size() != unit) break;
            out += part;
            s = table[s];
        }
        return out;
    }

    Bytes m_file;
    int m_sectorSize = 512;
    quint32 m_miniCutoff = 4096;
    QList<quint32> m_fat;
};

struct CellKey {
    int row;
    int column;
    friend bool operator<(const CellKey& a, const CellKey& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    }
};
using Overlay = QMap<CellKey, Cell>;

QString biffString(const Bytes& record, qsizetype at, bool biff8) {
    if (at + 2 > record.size()) return {};
    const int count = u16(record, at);
    at += 2;
    if (!biff8) return QString::fromLatin1(record.mid(at, count));
    if (at + 1 > record.size()) return {};
    const bool wide = quint8(record[at]) & 1;
    ++at;
    if (!wide) return QString::fromLatin1(record.mid(at, count));
    const Bytes chars = record.mid(at, qsizetype(count) * 2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(chars.constData()), chars.size() / 2);
}

// Formula results and Boolean marks of every worksheet, by the sheet's place in the workbook.
QList<Overlay> readOverlays(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    CompoundFile cf(file.readAll());
    if (!cf.readHeader()) return {};
    const Bytes s = cf.stream({QStringLiteral("Workbook"), QStringLiteral("Book")});

    QList<Overlay> sheets;
    QMap<quint32, int> sheetAtOffset; // a sheet's BOF position -> its place
    QList<int> open;                  // the substreams entered: a sheet's place, or -1
    bool biff8 = true;
    std::optional<CellKey> pendingString;
    for (qsizetype pos = 0; pos + 4 <= s.size();) {
        const quint16 type = u16(s, pos);
        const qsizetype length = u16(s, pos + 2);
        if (pos + 4 + length > s.size()) break;
        const Bytes r = s.mid(pos + 4, length);
        const int sheet = open.isEmpty() ? -1 : open.last();
        if (type == 0x0809) { // BOF
            if (open.isEmpty() && sheetAtOffset.isEmpty() && length >= 2) biff8 = u16(r, 0) == 0x0600;
            open << sheetAtOffset.value(quint32(pos), -1);
        } else if (type == 0x000A) { // EOF
            if (!open.isEmpty()) open.removeLast();
        } else if (type == 0x0085 && length >= 4) { // BOUNDSHEET
            sheetAtOffset.insert(u32(r, 0), int(sheets.size()));
            sheets << Overlay();
        } else if (sheet >= 0 && type == 0x0006 && length >= 14) { // FORMULA
            const CellKey key{u16(r, 0), u16(r, 2)};
            pendingString.reset();
            Cell c;
            if (u16(r, 12) == 0xFFFF) {
                switch (quint8(r[6])) {
                case 0:
                    pendingString = key;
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
            } else {
                double v;
                std::memcpy(&v, r.constData() + 6, 8);
                if (std::isfinite(v)) {
                    c.kind = Cell::Kind::Number;
                    c.number = v;
                }
            }
            if (!pendingString) sheets[sheet].insert(key, c);
        } else if (sheet >= 0 && type == 0x0207 && pendingString) { // STRING after a text formula
            Cell c;
            c.kind = Cell::Kind::Text;
            c.text = biffString(r, 0, biff8);
            sheets[sheet].insert(*pendingString, c);
            pendingString.reset();
        } else if (sheet >= 0 && type == 0x0205 && length >= 8) { // BOOLERR
            Cell c;
            if (quint8(r[7]) == 0) {
                c.kind = Cell::Kind::Boolean;
                c.number = quint8(r[6]) ? 1 : 0;
            }
            sheets[sheet].insert(CellKey{u16(r, 0), u16(r, 2)}, c);
        }
        pos += 4 + length;
    }
    return sheets;
}

QString freexlReason(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("The file does not exist or cannot be read.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("The file is not an Excel workbook.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("There is not enough memory to read the workbook.");
    default:
        return QStringLiteral("The workbook is damaged (reader error %1).").arg(code);
    }
}

struct HandleCloser {
    void operator()(const void* handle) const {
        if (handle) freexl_close(handle);
    }
};

} // namespace

struct Workbook::Data {
    std::unique_ptr<const void, HandleCloser> handle;
    QList<Overlay> overlays;
};

QString Cell::toText() const {
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text;
    case Kind::Boolean:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Number:
        return QString::number(number, 'g', 15);
    }
    return {};
}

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
    if (!v || std::fabs(*v) > 1e15 || std::fabs(*v - std::round(*v)) > 1e-9) return std::nullopt;
    return static_cast<long long>(std::llround(*v));
}

int Sheet::column(const QString& name) const {
    return m_columnIndex.value(name.trimmed().toLower(), -1);
}

const Cell& Sheet::cell(int row, int column) const {
    static const Cell empty;
    if (row < 0 || row >= rowCount() || column < 0 || column >= int(m_rows[row].size())) return empty;
    return m_rows[row][column];
}

std::optional<Workbook> Workbook::open(const QString& path, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (!QFileInfo(path).isFile()) return fail(freexlReason(FREEXL_FILE_NOT_FOUND));
    const void* raw = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &raw);
    auto data = std::make_shared<Data>();
    data->handle.reset(raw);
    if (rc != FREEXL_OK) return fail(freexlReason(rc));
    unsigned int info = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("The workbook is protected by a password."));
    unsigned int count = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return fail(freexlReason(rc));
    Workbook wb;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(raw, quint16(i), &name) != FREEXL_OK || !name)
            return fail(freexlReason(rc));
        wb.m_sheetNames << QString::fromUtf8(name);
    }
    data->overlays = readOverlays(path);
    wb.m_data = std::move(data);
    return wb;
}

std::optional<Sheet> Workbook::sheet(const QString& name, QString* error) const {
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_sheetNames.size() && index < 0; ++i)
        if (m_sheetNames[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (index < 0) return fail(QStringLiteral("The workbook has no sheet \"%1\".").arg(name));
    const void* h = m_data->handle.get();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(h, quint16(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
        return fail(QStringLiteral("The sheet \"%1\" cannot be read.").arg(name));
    const Overlay overlay = index < m_data->overlays.size() ? m_data->overlays[index] : Overlay();
    // Formula cells may lie beyond the cells FreeXL counted.
    for (auto it = overlay.cbegin(); it != overlay.cend(); ++it) {
        rows = qMax(rows, unsigned(it.key().row + 1));
        columns = qMax<unsigned short>(columns, quint16(it.key().column + 1));
    }

    std::vector<std::vector<Cell>> all;
    for (unsigned int r = 0; r < rows; ++r) {
        std::vector<Cell> line(columns);
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            Cell& cell = line[c];
            const auto over = overlay.constFind(CellKey{int(r), int(c)});
            if (over != overlay.cend()) {
                cell = *over;
            } else {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.kind = Cell::Kind::Number;
                    cell.number = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.kind = Cell::Kind::Number;
                    cell.number = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell.kind = Cell::Kind::Text;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
            any = any || !cell.isEmpty();
        }
        all.push_back(any ? std::move(line) : std::vector<Cell>());
    }
    while (!all.empty() && all.back().empty())
        all.pop_back();

    Sheet sheet;
    sheet.m_name = m_sheetNames[index];
    if (!all.empty()) {
        for (unsigned short c = 0; c < columns; ++c) {
            const QString column = c < all[0].size() ? all[0][c].toText().trimmed() : QString();
            sheet.m_columns << column;
            if (!column.isEmpty() && !sheet.m_columnIndex.contains(column.toLower()))
                sheet.m_columnIndex.insert(column.toLower(), c);
        }
        sheet.m_rows.assign(std::make_move_iterator(all.begin() + 1), std::make_move_iterator(all.end()));
    }
    return sheet;
}

} // namespace xls

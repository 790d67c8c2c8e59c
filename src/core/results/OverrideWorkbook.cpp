/*
 * Reads the override workbook's Data and Grid sheets into rows and reports what could not be used.
 * Each reader first resolves its column names through findColumns, then checks the rows one at a
 * time. loadWorkbookInto joins the standings and team readers for the marked weapons and puts a
 * weapon in overrideList after both have succeeded, which is what makes its workbook rows count.
 * It also records the file's size and time, against which WorkbookChanged later compares.
 */
#include "core/results/OverrideWorkbook.h"

#include <QDateTime>
#include <QFileInfo>
#include <exception>

namespace {

// Bounds the counts read from the sheets, and with a minus sign the lowest indicator accepted.
constexpr int MaxCount = 32767;

QString dataSheet(int weapon) {
    return QStringLiteral("Data%1").arg(weapon);
}
QString gridSheet(int weapon) {
    return QStringLiteral("Grid%1").arg(weapon);
}

// The sheet and the indices of the named columns; the notice's error says what is missing.
struct Columns {
    std::optional<xls::Sheet> sheet;
    std::vector<int> index;
};

// The indices come back in the order of names, which lets each reader address columns through an
// enum in that same order. Callers must test sheet before using index.
Columns findColumns(const xls::Workbook& workbook, const QString& sheetName, const QStringList& names,
                    WorkbookNotice& notice) {
    Columns out;
    notice.sheet = sheetName;
    Outcome<xls::Sheet> found = workbook.sheet(sheetName);
    if (!found) {
        notice.error = found.reason();
        return out;
    }
    out.sheet = std::move(found).value();
    QStringList missing;
    for (const QString& name : names) {
        out.index.push_back(out.sheet->column(name));
        if (out.index.back() < 0) missing << name;
    }
    if (!missing.isEmpty()) {
        notice.error =
            QStringLiteral("The sheet \"%1\" has no column %2.").arg(sheetName, missing.join(", "));
        // An empty sheet is the failure signal, so the -1 entries left in index are never used to
        // read a cell.
        out.sheet.reset();
    }
    return out;
}

// The range is checked on the wide value before it is narrowed to int, so 40000 or a number far
// beyond int gives no value instead of a wrapped one.
std::optional<int> count(const xls::Cell& c, int low = 0, int high = MaxCount) {
    const std::optional<long long> v = c.wholeNumber();
    if (!v || *v < low || *v > high) return std::nullopt;
    return int(*v);
}

// Not the opposite of readsTrue: a text such as "yes" satisfies neither. Callers choose the test
// by what an unclear cell should mean.
bool readsFalse(const xls::Cell& c) {
    if (c.kind == xls::Cell::Kind::Boolean || c.kind == xls::Cell::Kind::Number) return c.number == 0;
    const QString t = c.text.trimmed();
    return c.kind == xls::Cell::Kind::Text && (t.compare("false", Qt::CaseInsensitive) == 0 || t == "0");
}

// A number cell counts as true for anything but 0, so -1 works both as a number and as a text.
bool readsTrue(const xls::Cell& c) {
    if (c.kind == xls::Cell::Kind::Boolean || c.kind == xls::Cell::Kind::Number) return c.number != 0;
    const QString t = c.text.trimmed();
    return c.kind == xls::Cell::Kind::Text &&
           (t.compare("true", Qt::CaseInsensitive) == 0 || t == "1" || t == "-1");
}

// Rows with nothing in the columns a reader reads are passed over, not counted: sheets often run on
// below their last fencer.
bool nothingToRead(const xls::Sheet& sheet, int row, const std::vector<int>& columns) {
    for (int c : columns)
        if (!sheet.cell(row, c).isEmpty()) return false;
    return true;
}

// Readers count rows from 0 below the column names, so row 0 is reported as 2. The count is taken
// from the set, so noting a row twice does not raise it.
void leaveOut(WorkbookNotice& notice, int row) {
    notice.leftOutRows.insert(row + 2);
    notice.rowsLeftOut = int(notice.leftOutRows.size());
}

// Weapons 1 and 4 marked give "14". Each weapon is one digit, which allows the list to be walked
// character by character; the array's seventh element is not looked at.
QString markedWeapons(const std::array<bool, 7>& weaponOverride) {
    QString list;
    for (int w = 0; w <= 5; ++w)
        if (weaponOverride[w]) list += QString::number(w);
    return list;
}

} // namespace

QString OverrideWorkbookPath(const QString& databasePath) {
    // Without a separator cut stays -1, so the folder is empty and the whole path is the name. The
    // split keeps the replacements below away from folder names: a folder called ZEVA stays as it
    // is.
    qsizetype cut = databasePath.lastIndexOf('/');
#ifdef Q_OS_WIN
    cut = qMax(cut, databasePath.lastIndexOf('\\'));
#endif
    const QString folder = databasePath.left(cut + 1);
    QString name = databasePath.mid(cut + 1);
    name.replace(QStringLiteral("ZEVA"), QStringLiteral("Override"), Qt::CaseInsensitive);
    name.replace(QStringLiteral(".mdb"), QStringLiteral(".xls"), Qt::CaseInsensitive);
    return folder + name;
}

QString OverrideList(const QString& databasePath, const std::array<bool, 7>& weaponOverride) {
    const QString list = markedWeapons(weaponOverride);
    if (list.isEmpty()) return list;
    // The opened workbook is dropped at once; what counts here is whether opening succeeded.
    return xls::Workbook::open(OverrideWorkbookPath(databasePath)) ? list : QString();
}

QString WorkbookNotice::text() const {
    // The cases run from the widest to the narrowest: no sheet name means the whole workbook
    // failed, an error means the sheet failed, and what remains is a count of rows.
    if (sheet.isEmpty())
        return QStringLiteral("The override workbook could not be read: %1 The standings are computed from "
                              "the database.")
            .arg(error);
    if (!error.isEmpty()) return QStringLiteral("Sheet %1 of the override workbook: %2").arg(sheet, error);
    if (rowsLeftOut == 1)
        return QStringLiteral("Sheet %1 of the override workbook: 1 row was left out.").arg(sheet);
    return QStringLiteral("Sheet %1 of the override workbook: %2 rows were left out.")
        .arg(sheet)
        .arg(rowsLeftOut);
}

WorkbookRows<standings::WorkbookStandingRow> ReadWorkbookStandings(const xls::Workbook& workbook,
                                                                   int weapon) {
    WorkbookRows<standings::WorkbookStandingRow> out;
    // The order must match the names passed to findColumns, since cell() uses these values as
    // positions in cols.index. A column added to one has to be added at the same place in the
    // other.
    enum { V, VPct, Bouts, Ind, TS, TR, LName, FName, Excluded, ExcludedButCount, MediumTeamName, Pl };
    const Columns cols = findColumns(workbook, dataSheet(weapon),
                                     {"V", "VPct", "Bouts", "Ind", "TS", "TR", "LName", "FName", "Excluded",
                                      "ExcludedButCount", "MediumTeamName", "Pl"},
                                     out.notice);
    if (!cols.sheet) return out;
    const xls::Sheet& sheet = *cols.sheet;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (nothingToRead(sheet, r, cols.index)) continue;
        auto cell = [&](int column) -> const xls::Cell& { return sheet.cell(r, cols.index[column]); };
        const std::optional<int> v = count(cell(V)), bouts = count(cell(Bouts)), ts = count(cell(TS)),
                                 tr = count(cell(TR));
        // The empty cell is handled before parsing, so that a blank reads as 0 while an unreadable
        // text still gives no value and leaves the row out.
        const std::optional<double> pct = cell(VPct).isEmpty() ? 0.0 : cell(VPct).anyNumber();
        const std::optional<int> ind = cell(Ind).isEmpty() ? 0 : count(cell(Ind), -MaxCount, MaxCount);
        // The whole row is judged before anything is stored, so no partly filled row reaches the
        // standings. The tests for a missing value stand before the dereferences they protect.
        if (!v || !bouts || !ts || !tr || !pct || *pct < 0 || *pct > 1 || !ind) {
            leaveOut(out.notice, r);
            continue;
        }
        standings::WorkbookStandingRow row;
        row.v = *v;
        row.vPct = *pct;
        row.bouts = *bouts;
        row.ind = *ind;
        row.ts = *ts;
        row.tr = *tr;
        row.lName = cell(LName).toText();
        row.fName = cell(FName).toText();
        // The two marks lean opposite ways: an unclear Excluded cell excludes the fencer, whereas
        // ExcludedButCount must plainly read true. A cell holding "yes" is therefore excluded in
        // the first column and not set in the second.
        row.excluded = !readsFalse(cell(Excluded));
        row.excludedButCount = readsTrue(cell(ExcludedButCount));
        row.mediumTeamName = cell(MediumTeamName).toText();
        row.pl = cell(Pl).toText();
        out.rows.push_back(row);
    }
    return out;
}

WorkbookRows<standings::WorkbookTeamRow> ReadWorkbookTeamRows(const xls::Workbook& workbook, int weapon,
                                                              const std::set<int>& validTeams) {
    WorkbookRows<standings::WorkbookTeamRow> out;
    // Again in the order of the names below.
    enum { Team, Weapon, V, FullTeamName };
    const Columns cols =
        findColumns(workbook, dataSheet(weapon), {"Team", "Weapon", "V", "FullTeamName"}, out.notice);
    if (!cols.sheet) return out;
    const xls::Sheet& sheet = *cols.sheet;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (nothingToRead(sheet, r, cols.index)) continue;
        auto cell = [&](int column) -> const xls::Cell& { return sheet.cell(r, cols.index[column]); };
        const std::optional<int> team = count(cell(Team), 0, 255), w = count(cell(Weapon), 0, 5),
                                 v = count(cell(V));
        // The missing team is tested before its number is looked up in validTeams, which relies on
        // the short circuit.
        if (!team || !validTeams.contains(*team) || !w || !v) {
            leaveOut(out.notice, r);
            continue;
        }
        out.rows.push_back({*team, *w, *v, cell(FullTeamName).toText()});
    }
    return out;
}

OverrideGrid ReadWorkbookGrid(const xls::Workbook& workbook, int weapon) {
    OverrideGrid out;
    QStringList names{"NAME", "SCHOOL", "FNUM"};
    // The number is padded to two digits, giving C01, C02 and so on to C25.
    for (int k = 1; k <= 25; ++k)
        names << QStringLiteral("C%1").arg(k, 2, 10, QChar('0'));
    names << "V"
          << "TS"
          << "TR";
    const Columns cols = findColumns(workbook, gridSheet(weapon), names, out.notice);
    if (!cols.sheet) return out;
    const xls::Sheet& sheet = *cols.sheet;
    // Mirrors names: three leading columns, then C01 at 3 to C25 at 27, so V is 28, TS 29 and TR
    // 30.
    enum { Name, School, FNum, C01, V = C01 + 25, TS, TR };
    for (int r = 0; r < sheet.rowCount(); ++r) {
        auto cell = [&](int column) -> const xls::Cell& { return sheet.cell(r, cols.index[column]); };
        const xls::Cell& name = cell(Name);
        if (name.kind == xls::Cell::Kind::Text && name.text == QLatin1String("NAME")) continue;
        // Counted before the test for an empty name, so a row with a number but no name raises
        // headingCount although it is not drawn.
        if (!cell(FNum).isEmpty()) ++out.headingCount;
        if (name.isEmpty()) continue;
        OverrideGridRow row;
        row.name = name.toText();
        row.school = cell(School).toText();
        row.fnum = cell(FNum).toText();
        // A number outside 1 to 25, or a text, leaves 0 here, while fnum still shows what the
        // sheet holds.
        row.number = count(cell(FNum), 1, 25).value_or(0);
        for (int k = 0; k < 25; ++k)
            if (const xls::Cell& bout = cell(C01 + k); !bout.isEmpty()) row.bouts[k] = bout.toText();
        row.v = cell(V).toText();
        row.ts = cell(TS).toText();
        row.tr = cell(TR).toText();
        const std::optional<long long> ts = cell(TS).wholeNumber(), tr = cell(TR).wholeNumber();
        // TS 40 and TR 45 give -5; if either is not a whole number the indicator has no value,
        // which differs from 0.
        if (ts && tr) row.indicator = int(*ts - *tr);
        out.rows.push_back(row);
    }
    return out;
}

std::vector<WorkbookNotice> loadWorkbookInto(standings::Options& options, const QString& databasePath,
                                             const std::set<int>& validTeams) {
    if (markedWeapons(options.weaponOverride).isEmpty()) {
        options.overrideList.clear();
        return {};
    }
    // The file's state before it is read: a change while it is read shows at the next check.
    const QString path = OverrideWorkbookPath(databasePath);
    const QFileInfo info(path);
    options.workbookPath = path;
    // A size of -1 cannot belong to a real file, so a workbook that appears or goes away later
    // always differs from this record.
    options.workbookSize = info.exists() ? info.size() : -1;
    options.workbookModified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
    try {
        const Outcome<xls::Workbook> workbook = xls::Workbook::open(path);
        std::vector<WorkbookNotice> notices =
            loadWorkbookInto(options, workbook ? &workbook.value() : nullptr, validTeams);
        // A workbook that is there but cannot be read is told once; a missing one is not.
        if (!workbook && info.isFile())
            notices.insert(notices.begin(), WorkbookNotice{{}, 0, {}, workbook.reason()});
        return notices;
    } catch (const std::exception&) {
        // Whatever fails in reading it, the workbook is the one at fault: the database figures stand.
        options.overrideList.clear();
        // The failure may come after some weapons were already filled, so list and rows are
        // cleared together and no weapon is left half loaded.
        options.workbookStandings.clear();
        options.workbookTeams.clear();
        return {WorkbookNotice{{}, 0, {}, QStringLiteral("The workbook is damaged.")}};
    }
}

bool WorkbookChanged(const standings::Options& options) {
    // An empty path means no load has recorded a file, so there is nothing to compare with.
    if (options.workbookPath.isEmpty()) return false;
    const QFileInfo info(options.workbookPath);
    const qint64 size = info.exists() ? info.size() : -1;
    const qint64 modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
    return size != options.workbookSize || modified != options.workbookModified;
}

std::vector<WorkbookNotice> loadWorkbookInto(standings::Options& options, const xls::Workbook* workbook,
                                             const std::set<int>& validTeams) {
    std::vector<WorkbookNotice> notices;
    const QString list = markedWeapons(options.weaponOverride);
    // The list is emptied first and rebuilt digit by digit. Rows from an earlier load may remain
    // in the maps, but isWorkbookWeapon ignores them while the digit is absent.
    options.overrideList.clear();
    if (list.isEmpty() || !workbook) return notices;
    for (const QChar digit : list) {
        const int w = digit.digitValue();
        auto standingRows = ReadWorkbookStandings(*workbook, w);
        auto teamRows = ReadWorkbookTeamRows(*workbook, w, validTeams);
        // Both readers use the same sheet but need different columns. If one fails, the weapon is
        // dropped for individuals and teams alike, so the two never draw on different sources.
        // When both fail, the standings reader's notice is the one given.
        if (!standingRows.ok() || !teamRows.ok()) {
            notices.push_back(!standingRows.ok() ? standingRows.notice : teamRows.notice);
            continue;
        }
        // One sheet, one notice: a row left out by either reader counts once.
        WorkbookNotice notice = standingRows.notice;
        // If one reader left out rows 4 and 7 and the other 7 and 9, the union holds three rows,
        // not four.
        notice.leftOutRows.insert(teamRows.notice.leftOutRows.begin(), teamRows.notice.leftOutRows.end());
        notice.rowsLeftOut = int(notice.leftOutRows.size());
        if (notice.rowsLeftOut > 0) notices.push_back(notice);
        // The digits come from an ascending list, so overrideList stays ascending as well.
        options.overrideList += digit;
        options.workbookStandings[w] = std::move(standingRows.rows);
        options.workbookTeams[w] = std::move(teamRows.rows);
    }
    return notices;
}

/*
 * Builds the printable sheets of one weapon from the database: group assignments, bout schedule,
 * announcer sheet and day strip grid. Each builder runs one query, returns nullopt when it yields
 * no rows, puts the rows in order, then walks them once and opens a new block, round or strip
 * wherever the key changes, so the ordering has to come before the walk. The first two hand their
 * rows to LayoutBlocks, whose result makes its cells on request; the other two place their cells
 * themselves. Sheet rows and columns count from 1, and rounds, stored from 0, are shown one
 * higher.
 */
#include "core/printing/ScheduleSheets.h"

#include "core/database/Schema.h"
#include "core/printing/HeaderCode.h"

#include <algorithm>
#include <limits>
#include <map>

namespace schedules {

// Reads the number a strip name starts with, after any spaces: "12B" gives 12. A name without
// leading digits gives 0 and so sorts ahead of strip 1.
qint64 StripSortValue(const QString& name) {
    int i = 0;
    while (i < name.size() && name[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    for (; i < name.size() && name[i] >= QLatin1Char('0') && name[i] <= QLatin1Char('9'); ++i) {
        // Stops before the next digit could overflow, as the limit leaves room for times ten plus
        // nine. The digits read so far stand as the value.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10) break; // longer than any strip name
        value = value * 10 + (name[i].unicode() - '0');
    }
    return value;
}

// The number decides first, so strip "9" comes before "10", which plain text order would reverse.
// Equal numbers fall back to the name and equal names to the strip set, so two different strip
// sets never compare equal and their order is fixed.
bool operator<(const StripKey& a, const StripKey& b) {
    if (a.value != b.value) return a.value < b.value;
    if (const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive); c != 0) return c < 0;
    return a.stripSet < b.stripSet;
}

namespace {

// Compares by character value and not by locale, so the order is the same on every machine, but
// accented letters come after z.
int compareText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// The strip name of a round: the first name serves rounds 0 to 3, the second rounds 4 to 6.
const char* const RoundStripName =
    "ifnull(CASE WHEN Schedule.Round < 4 THEN StripNumbers.StripName ELSE StripNumbers.StripName2 END, '')";

// Shared by the group, schedule and announcer sheets; the day grid writes its own header in
// smaller type. Only the year and the weapon name are escaped, because the codes around them have
// to stay codes.
QString titleCode(const QString& year, const QString& weaponName) {
    return QStringLiteral("/c/fb1/fz\"24\"") + print::escapeHeaderText(year) +
           QStringLiteral(" ZEVA Championships/n/c/fz\"48\"") + print::escapeHeaderText(weaponName);
}

} // namespace

// Used for the group assignments, which name no strips. The other three sheets take
// StripNoteFooterCode, which puts the note about changed strips above the same two lines.
QString GroupingsFooterCode(const QString& legalNotice) {
    return QStringLiteral("/c/fn\"Times New Roman\"/fz\"18\"/fi1/fb1ZEVA Fencing Championship Scoring "
                          "System/n/fz\"14\"/c") +
           print::escapeHeaderText(legalNotice);
}

QString StripNoteFooterCode(const QString& legalNotice) {
    return QStringLiteral(
               "/c/fn\"Times New Roman\"/fz\"12\"/fb1Strip numbers may be changed by the bout "
               "committee. Please listen for announcements./n/n/c/fn\"Times New Roman\"/fz\"18\"/fi1"
               "ZEVA Fencing Championship Scoring System/n/fz\"14\"/c") +
           print::escapeHeaderText(legalNotice);
}

// ---- block layout ----

BlockLayout LayoutBlocks(const std::vector<BlockEntry>& entries) {
    BlockLayout out;
    // While lines are added, r is the row of the next line. m is the lowest row used on either
    // side, c the first column of the current side, and t the row of the very first heading, kept
    // so that the right side can start level with it.
    int r = 0;
    int m = -1;
    int c = 1;
    int t = 0;
    QString previousKey;
    bool first = true;
    for (const BlockEntry& e : entries) {
        // Only neighbouring entries are compared, so the caller has to keep equal keys together; a
        // key that comes back later opens a second block. The flag covers a first entry with an
        // empty key, which would otherwise match the empty previousKey and reach out.blocks.back()
        // with no block there.
        if (first || e.key != previousKey) {
            first = false;
            const int n = int(out.blocks.size()) + 1;
            if (n == 1) t = r + 1;
            // The fifth block moves to column 4 and back to the top row. Nothing moves it again,
            // so the sixth and later blocks stack below it on the right, however many there are.
            if (n == 5) {
                c = 4;
                r = t - 1;
            }
            SheetBlock block;
            block.heading = e.heading;
            block.column = c;
            // Leaves one blank row between blocks. With three lines in the first block, its
            // heading is in row 1 and its lines in rows 2 to 4, which leaves r at 5; the next
            // heading goes to row 6 and its lines start at row 7.
            block.headingRow = r + 1;
            out.blocks.push_back(block);
            m = std::max(m, r + 1);
            r += 2;
            previousKey = e.key;
        }
        out.blocks.back().lines.push_back({e.left, e.right});
        m = std::max(m, r);
        ++r;
    }
    // The longer side sets the height. Without entries m is still -1, and the sheet has 0 rows.
    out.rowCount = std::max(m, 0);
    return out;
}

// Gives two cells a row for each block. The empty cell beside the heading is there only to carry
// the border across both columns. Lines start right below the heading, the same rows LayoutBlocks
// counted, so a change to the spacing there has to be matched here.
std::vector<SheetCell> BlockLayout::cells() const {
    std::vector<SheetCell> cells;
    for (const SheetBlock& b : blocks) {
        SheetCell heading;
        heading.row = b.headingRow;
        heading.column = b.column;
        heading.text = b.heading;
        heading.bold = true;
        heading.align = CellAlign::Left;
        heading.bottomBorder = true;
        cells.push_back(heading);
        SheetCell underline;
        underline.row = b.headingRow;
        underline.column = b.column + 1;
        underline.bottomBorder = true;
        cells.push_back(underline);
        int row = b.headingRow + 1;
        for (const auto& line : b.lines) {
            for (int i = 0; i < 2; ++i) {
                SheetCell cell;
                cell.row = row;
                cell.column = b.column + i;
                cell.text = line[size_t(i)];
                cells.push_back(cell);
            }
            ++row;
        }
    }
    return cells;
}

// ---- group assignments and schedule ----

std::optional<AssignmentSheet> GroupAssignments(db::Connection& db, const WeaponRef& weapon,
                                                const SheetContext& context) {
    // The inner joins drop a fencer whose team, group or subgroup has no row of its own. Sorting
    // by group first keeps each group's fencers together, as LayoutBlocks needs. The group number
    // is the block key and the name only its heading, so two groups of the same name stay apart.
    auto q = db.query("SELECT Groups.\"Group\", Groups.GroupName, " + FirstLastNameSql("Roster") +
                          " AS Name, Teams.Abbreviation FROM Teams "
                          "INNER JOIN Roster ON Teams.Team = Roster.Team "
                          "INNER JOIN Groups ON Groups.\"Group\" = Roster.\"Group\" "
                          "INNER JOIN Subgroups ON Subgroups.Subgroup = Roster.Subgroup "
                          "WHERE Groups.\"Group\" <> 99 AND Roster.Weapon = ? "
                          "ORDER BY Groups.\"Group\", Subgroups.Subgroup, Roster.FencerNumber",
                      {weapon.weapon});
    std::vector<BlockEntry> entries;
    while (q.next())
        entries.push_back({q.text(0), q.text(1), q.text(3), q.text(2)});
    if (entries.empty()) return std::nullopt;
    AssignmentSheet sheet;
    sheet.kind = AssignmentSheet::Groupings;
    sheet.weapon = weapon;
    sheet.layout = LayoutBlocks(entries);
    sheet.text.header = titleCode(context.championshipYear, weapon.name) +
                        QStringLiteral("/n/n/c/fz\"36\"Group Assignments/n/n");
    sheet.text.footer = GroupingsFooterCode(context.legalNotice);
    sheet.text.jobName = QStringLiteral("ZEVA Groupings - ") + weapon.name;
    return sheet;
}

std::optional<AssignmentSheet> ScheduleSheet(db::Connection& db, const WeaponRef& weapon,
                                             const SheetContext& context) {
    struct Matchup {
        int round;
        StripKey strip;
        QString left, right;
    };
    // Rows that pair a group with itself are left out, here and in the two queries below. A weapon
    // with only such rows therefore counts as having no schedule.
    auto q = db.query(QStringLiteral("SELECT Schedule.Round, Schedule.Stripset, %1, Groups.GroupName, "
                                     "G1.GroupName FROM StripNumbers "
                                     "INNER JOIN Schedule ON StripNumbers.StripSet = Schedule.Stripset "
                                     "INNER JOIN Groups ON Schedule.Group1 = Groups.\"Group\" "
                                     "INNER JOIN Groups AS G1 ON Schedule.Group2 = G1.\"Group\" "
                                     "WHERE StripNumbers.Weapon = ? AND Schedule.Group1 <> Schedule.Group2 "
                                     "ORDER BY Schedule.Round, Schedule.Stripset")
                          .arg(QLatin1String(RoundStripName)),
                      {weapon.weapon});
    std::vector<Matchup> rows;
    while (q.next())
        rows.push_back({q.integer(0), StripKey(q.text(2), q.integer(1)), q.text(3), q.text(4)});
    if (rows.empty()) return std::nullopt;
    // SQL can order by strip set only, while the sheet is read by strip name, and the name of a
    // set can change from round 4 on. The rows are therefore sorted again with the StripKey order;
    // round stays first so that each round remains one block.
    std::stable_sort(rows.begin(), rows.end(), [](const Matchup& a, const Matchup& b) {
        if (a.round != b.round) return a.round < b.round;
        return a.strip < b.strip;
    });
    std::vector<BlockEntry> entries;
    // Each round is a block. When rounds 0 to 6 all have bouts, "Round 1" to "Round 4" fill the
    // left side and "Round 5" opens the right.
    for (const Matchup& m : rows)
        entries.push_back({QString::number(m.round), QStringLiteral("Round %1").arg(m.round + 1),
                           QStringLiteral("Strip %1. ").arg(m.strip.name),
                           QStringLiteral(" %1 vs. %2").arg(m.left, m.right)});
    AssignmentSheet sheet;
    sheet.kind = AssignmentSheet::Schedule;
    sheet.weapon = weapon;
    sheet.layout = LayoutBlocks(entries);
    sheet.text.header =
        titleCode(context.championshipYear, weapon.name) + QStringLiteral("/n/n/c/fz\"36\"Schedule/n/n");
    sheet.text.footer = StripNoteFooterCode(context.legalNotice);
    sheet.text.jobName = QStringLiteral("ZEVA Schedule - ") + weapon.name;
    return sheet;
}

// ---- announcer sheets ----

QString AnnouncerSchool(int weapon, const QString& upperMediumName) {
    static const QString joint = QStringLiteral("Velmorin/Quessan").toUpper();
    // The match is exact, so the name has to arrive in upper case, as the announcer query's rows
    // do. For weapon 1 the joint name is cut to its first half; for weapon 3 it stays whole.
    if (weapon >= 0 && weapon <= 2 && upperMediumName == joint) return QStringLiteral("Velmorin").toUpper();
    return upperMediumName;
}

namespace {

// The numbers go into the SQL text itself, since one bound parameter cannot stand for a whole IN
// list. Both ends of the day are included.
QString roundList(int day) {
    QStringList rounds;
    for (int r = FirstRoundOfDay(day); r <= LastRoundOfDay(day); ++r)
        rounds << QString::number(r);
    return rounds.join(QLatin1Char(','));
}

} // namespace

std::optional<AnnouncerSheet> AnnouncerSheetFor(db::Connection& db, const WeaponRef& weapon, int day,
                                                const SheetContext& context) {
    struct Line {
        int round;
        StripKey strip;
        QString school, lName, fName, name;
        int fencer;
        bool omit;
    };
    // Gives one row per fencer and bout, for the fencers of both groups on the strip. The last
    // column marks those who are excluded, excluded but counted, or injured; they are fetched all
    // the same, so that their strip still gets its heading.
    auto q = db.query(
        QStringLiteral("SELECT Schedule.Round, Schedule.Stripset, %1, ifnull(Teams.MediumTeamName, ''), "
                       "ifnull(Roster.LName, ''), ifnull(Roster.FName, ''), "
                       "%3, Roster.FencerNumber, "
                       "(Roster.Excluded <> 0 OR Roster.ExcludedButCount <> 0 OR Roster.Injury <> 0) "
                       "FROM Schedule INNER JOIN StripNumbers ON Schedule.Stripset = StripNumbers.StripSet "
                       "INNER JOIN Roster ON Roster.Weapon = StripNumbers.Weapon "
                       "INNER JOIN Teams ON Teams.Team = Roster.Team "
                       "WHERE Roster.Weapon = ? AND Schedule.Round IN (%2) "
                       "AND Schedule.Group1 <> Schedule.Group2 "
                       "AND (Roster.\"Group\" = Schedule.Group1 OR Roster.\"Group\" = Schedule.Group2)")
            .arg(QLatin1String(RoundStripName), roundList(day), FirstLastNameSql("Roster")),
        {weapon.weapon});
    std::vector<Line> lines;
    while (q.next())
        lines.push_back({q.integer(0), StripKey(q.text(2), q.integer(1)), q.text(3).toUpper(), q.text(4),
                         q.text(5), q.text(6), q.integer(7), q.yesNo(8)});
    if (lines.empty()) return std::nullopt;
    // Strips are compared both ways because StripKey offers only "less than"; neither being less
    // means the same strip, and the school decides. The fencer number comes last, so namesakes
    // keep a fixed order.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.round != b.round) return a.round < b.round;
        if (a.strip < b.strip) return true;
        if (b.strip < a.strip) return false;
        if (const int c = a.school.compare(b.school); c != 0) return c < 0;
        if (const int c = compareText(a.lName, b.lName); c != 0) return c < 0;
        if (const int c = compareText(a.fName, b.fName); c != 0) return c < 0;
        return a.fencer < b.fencer;
    });

    AnnouncerSheet sheet;
    sheet.weapon = weapon;
    sheet.day = day;
    // r is the row for the next fencer. The first round heading takes row 1 and its strip row 3,
    // with fencers from row 4. After two fencers r is 6, so the next strip stands in row 7 below a
    // blank row, and its fencers start at row 8.
    int r = 0;
    int previousRound = -1;
    int previousStripSet = -1;
    for (const Line& l : lines) {
        if (l.round != previousRound) {
            r += 2;
            SheetCell heading;
            heading.row = r - 1;
            heading.column = 2;
            heading.text = QStringLiteral("ROUND %1").arg(l.round + 1);
            heading.bold = true;
            heading.pointSize = 14;
            sheet.cells.push_back(heading);
            // The first round's heading is listed too, so the list starts with row 1.
            sheet.pageBreakRows.push_back(r - 1);
            previousRound = l.round;
            previousStripSet = -1; // a new round always names its first strip
        }
        if (l.strip.stripSet != previousStripSet) {
            r += 2;
            SheetCell strip;
            strip.row = r - 1;
            strip.column = 2;
            strip.text = QStringLiteral("STRIP ") + l.strip.name;
            strip.underline = true;
            sheet.cells.push_back(strip);
            previousStripSet = l.strip.stripSet;
        }
        // A marked fencer takes no row, so the names close up without a gap.
        if (!l.omit) {
            SheetCell school;
            school.row = r;
            school.column = 2;
            school.text = QStringLiteral("  ") + AnnouncerSchool(weapon.weapon, l.school);
            sheet.cells.push_back(school);
            SheetCell name;
            name.row = r;
            name.column = 3;
            name.text = l.name;
            sheet.cells.push_back(name);
            ++r;
        }
    }
    sheet.rowCount = r - 1;
    sheet.text.header = titleCode(context.championshipYear, weapon.name) +
                        QStringLiteral("/n/c/fz\"28\"Strip Assignments/n/n");
    sheet.text.footer = StripNoteFooterCode(context.legalNotice);
    // Each day has its own job, so that no printout replaces another of the same weapon.
    sheet.text.jobName = QStringLiteral("ZEVA Announcer Day %1 - ").arg(day) + weapon.name;
    return sheet;
}

// ---- day strip-assignment grid ----

std::optional<DayGrid> DayStripGrid(db::Connection& db, const WeaponRef& weapon, int day,
                                    const SheetContext& context) {
    struct Line {
        int round;
        StripKey strip;
        int ordering;
        QString abbreviation, lName, fName;
        int fencer;
    };
    // The arg calls run one after another, each filling the lowest marker left, so RoundStripName
    // must not contain a percent marker of its own. There is no test for excluded or injured
    // fencers, so they are listed in this grid. The last column puts the fencers of Group1 above
    // those of Group2 on each strip.
    auto q = db.query(
        QStringLiteral("SELECT Schedule.Round, Schedule.Stripset, %1, ifnull(Teams.Abbreviation, ''), "
                       "ifnull(Roster.LName, ''), ifnull(Roster.FName, ''), Roster.FencerNumber, "
                       "CASE WHEN Roster.\"Group\" = Schedule.Group1 THEN 1 ELSE 2 END "
                       "FROM Teams INNER JOIN Roster ON Teams.Team = Roster.Team "
                       "INNER JOIN StripNumbers ON Roster.Weapon = StripNumbers.Weapon "
                       "INNER JOIN Schedule ON Schedule.Stripset = StripNumbers.StripSet "
                       "WHERE (Roster.\"Group\" = Schedule.Group1 OR Roster.\"Group\" = Schedule.Group2) "
                       "AND Schedule.Group1 <> Schedule.Group2 AND Roster.Weapon = ? "
                       "AND Schedule.Round BETWEEN %2 AND %3")
            .arg(QLatin1String(RoundStripName))
            .arg(FirstRoundOfDay(day))
            .arg(LastRoundOfDay(day)),
        {weapon.weapon});
    std::vector<Line> lines;
    while (q.next())
        lines.push_back({q.integer(0), StripKey(q.text(2), q.integer(1)), q.integer(7), q.text(3), q.text(4),
                         q.text(5), q.integer(6)});
    if (lines.empty()) return std::nullopt;
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.round != b.round) return a.round < b.round;
        if (a.strip < b.strip) return true;
        if (b.strip < a.strip) return false;
        if (a.ordering != b.ordering) return a.ordering < b.ordering;
        if (const int c = compareText(a.abbreviation, b.abbreviation); c != 0) return c < 0;
        if (const int c = compareText(a.lName, b.lName); c != 0) return c < 0;
        if (const int c = compareText(a.fName, b.fName); c != 0) return c < 0;
        return a.fencer < b.fencer;
    });

    // A strip set keeps one column on the page, so a round missing a strip shifts no other strip.
    std::map<int, StripKey> stripOfSet;
    // The lines are sorted by round and emplace keeps the first entry, so a set is headed by the
    // strip name of its earliest round that day.
    for (const Line& l : lines)
        stripOfSet.emplace(l.strip.stripSet, l.strip);
    std::vector<StripKey> strips;
    for (const auto& [set, key] : stripOfSet)
        strips.push_back(key);
    std::sort(strips.begin(), strips.end());
    // Looks up by strip set and not by name, as the name may differ between rounds. Every set in
    // lines was put into strips above, so the 0 is not reached from the loop below.
    auto stripColumn = [&strips](int stripSet) {
        for (size_t k = 0; k < strips.size(); ++k)
            if (strips[k].stripSet == stripSet) return int(k) + 1;
        return 0;
    };

    DayGrid grid;
    grid.weapon = weapon;
    grid.day = day;
    for (size_t k = 0; k < strips.size(); ++k) {
        SheetCell heading;
        heading.row = 1;
        // Strip k, counted from 1, has its abbreviations in column 2k - 1 and its names in column
        // 2k, and the heading stands over the names. The third strip thus uses columns 5 and 6.
        heading.column = 2 * (int(k) + 1);
        heading.text = QStringLiteral("STRIP ") + strips[k].name;
        heading.bold = true;
        heading.pointSize = 11;
        grid.cells.push_back(heading);
    }

    int r = 2;
    int blockTop = 0;
    int blockEnd = 0; // the row below the longest strip of the round
    int previousRound = -1;
    int previousStripSet = -1;
    for (const Line& l : lines) {
        if (l.round != previousRound) {
            // Starts below the longest strip, not the last one. If a round's fencers begin in row
            // 3 and its strips hold 6 and 4, blockEnd is 9 and the next round heading goes to row
            // 11.
            if (previousRound != -1) r = blockEnd + 2;
            previousRound = l.round;
            previousStripSet = -1;
            SheetCell heading;
            heading.row = r;
            heading.column = 1;
            heading.text = QStringLiteral("ROUND %1").arg(l.round + 1);
            heading.bold = true;
            heading.underline = true;
            heading.pointSize = 10;
            heading.align = CellAlign::Left;
            grid.cells.push_back(heading);
            grid.roundHeadingRows.push_back(r);
            ++r;
            blockTop = r;
            blockEnd = r;
        }
        if (l.strip.stripSet != previousStripSet) {
            previousStripSet = l.strip.stripSet;
            // Strips stand side by side, so each new one goes back to the first fencer row of the
            // round. This works because the sort keeps all fencers of a strip together within a
            // round.
            r = blockTop;
        }
        const int k = stripColumn(l.strip.stripSet);
        SheetCell abbreviation;
        abbreviation.row = r;
        abbreviation.column = 2 * k - 1;
        abbreviation.text = l.abbreviation;
        grid.cells.push_back(abbreviation);
        SheetCell name;
        name.row = r;
        name.column = 2 * k;
        name.text = l.lName + QStringLiteral(", ") + l.fName;
        grid.cells.push_back(name);
        ++r;
        blockEnd = std::max(blockEnd, r);
    }
    grid.rowCount = blockEnd;
    grid.text.header = QStringLiteral("/c/fn\"Times New Roman\"/fb1/fz\"16\"") +
                       print::escapeHeaderText(context.championshipYear) +
                       QStringLiteral(" ZEVA Championships/n/c/fz\"12\"Strip Assignments/n/c") +
                       print::escapeHeaderText(weapon.name) + QStringLiteral("/n/n");
    grid.text.footer = StripNoteFooterCode(context.legalNotice);
    // Each day has its own job, so that no printout replaces another of the same weapon.
    grid.text.jobName = QStringLiteral("ZEVA Ref Assign Day %1 - ").arg(day) + weapon.name;
    return grid;
}

} // namespace schedules

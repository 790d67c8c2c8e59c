/*
 * Builds a championship database from SQL text: small helpers compose column, constraint and index
 * clauses, one script makes the tables, another makes the views, and a seeding pass fills the
 * fixed rows. The same scripts also serve as the reference for checking an existing file, because
 * the expected table, view and column names are derived from them rather than listed by hand.
 * Creation has to run tables, then views, then seed rows, with parent rows inserted before the
 * rows that refer to them. Yes/No values are stored as 0 and -1 throughout, and the sums in the
 * team-points views depend on that.
 */
#include "core/database/Schema.h"

#include "core/database/Db.h"
#include "core/database/SeedSchools.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// Column helpers keep the constraints uniform: Byte 0..255, Integer 16-bit, Yes/No -1/0, Text(n).
QString byteCol(const char* name, bool key = false) {
    // SQLite does not enforce a range from the declared type, so the CHECK does that work. A CHECK
    // whose result is null passes, so a non-key column accepts null as well as 0 to 255; a key
    // column needs NOT NULL to refuse it.
    return QStringLiteral("%1 BYTE%2 CHECK (%1 BETWEEN 0 AND 255)")
        .arg(QLatin1String(name), key ? " NOT NULL" : "");
}
QString intCol(const char* name, const char* def = nullptr) {
    return QStringLiteral("%1 SMALLINT%2 CHECK (%1 BETWEEN -32768 AND 32767)")
        .arg(QLatin1String(name), def ? QStringLiteral(" DEFAULT %1").arg(QLatin1String(def)) : QString());
}
QString yesNoCol(const char* name) {
    return QStringLiteral("%1 YESNO NOT NULL DEFAULT 0 CHECK (%1 IN (0,-1))").arg(QLatin1String(name));
}
// allowEmpty: the column accepts the empty text; without it the CHECK refuses ''.
QString textCol(const char* name, int width, bool allowEmpty, bool key = false) {
    // The successive arg calls fill the lowest remaining marker each time, so width lands in both
    // %2 places. For example ("BoutName", 25, false) gives: BoutName VARCHAR(25) CHECK
    // (length(BoutName) <= 25 AND BoutName <> ''). Null still passes unless key is set.
    return QStringLiteral("%1 VARCHAR(%2)%3 CHECK (length(%1) <= %2%4)")
        .arg(QLatin1String(name))
        .arg(width)
        .arg(key ? " NOT NULL" : "")
        .arg(allowEmpty ? QString() : QStringLiteral(" AND %1 <> ''").arg(QLatin1String(name)));
}

// SQL wants the columns before the table constraints, so callers list pk and fk parts last.
QString table(const char* name, const QStringList& parts) {
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n);\n").arg(QLatin1String(name), parts.join(",\n  "));
}
QString pk(const char* cols) {
    return QStringLiteral("CONSTRAINT PrimaryKey PRIMARY KEY (%1)").arg(QLatin1String(cols));
}
// Cascading covers a changed parent key but not a deleted parent row, which keeps the default
// action. SQLite applies these references just on connections where foreign key enforcement is
// switched on.
QString fk(const char* name, const char* cols, const char* parent, const char* parentCols, bool cascade) {
    return QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)%5")
        .arg(QLatin1String(name), QLatin1String(cols), QLatin1String(parent), QLatin1String(parentCols),
             cascade ? QStringLiteral(" ON UPDATE CASCADE") : QString());
}
// Index names share one namespace across the whole database, so the table name is put in front.
// Without it, ByWeapon on ResultsScratchpad and ByWeapon on Roster would collide.
QString index(const char* tableName, const char* name, const char* cols, bool unique = false) {
    return QStringLiteral("CREATE %1INDEX %2_%3 ON %2 (%4);\n")
        .arg(unique ? "UNIQUE " : "", QLatin1String(tableName), QLatin1String(name), QLatin1String(cols));
}

// The order of the tables here is also the order in which SchemaTableNames and the gap report list
// them. The column name Group is an SQL keyword and has to be quoted wherever it appears.
QString tablesScript() {
    QString s;
    s += table("VersionInfo", {textCol("DatabaseVersion", 15, false, true), yesNoCol("BronzeBout"),
                               byteCol("WDRule"), pk("DatabaseVersion")});
    s += table("BoutOrder", {byteCol("Weapon", true), byteCol("\"Group\"", true), byteCol("Subgroup", true),
                             byteCol("BtOrder", true), byteCol("OpponentGroup"), byteCol("OpponentSubgroup"),
                             pk("Weapon, \"Group\", Subgroup, BtOrder")});
    s += table("FencerNumbers", {byteCol("FencerNumber", true), pk("FencerNumber")});
    // A reference may name a table created further down, as here with Weapons and FinalFourBouts:
    // SQLite looks up the parent when rows change, not when the child table is created.
    s += table("FinalFour", {byteCol("Weapon", true), byteCol("Bout", true), byteCol("TopFencer"),
                             byteCol("BottomFencer"), byteCol("Winner"), textCol("Score", 10, true),
                             pk("Weapon, Bout"), fk("WeaponsFinalFour", "Weapon", "Weapons", "Weapon", true),
                             fk("FinalFourBoutsFinalFour", "Bout", "FinalFourBouts", "Bout", true)});
    s += table("FinalFourBouts", {byteCol("Bout", true), textCol("BoutName", 25, false), pk("Bout")});
    s += table("Groups", {byteCol("\"Group\"", true), textCol("GroupName", 15, false), pk("\"Group\"")});
    s += table("Referees", {byteCol("RefNum", true), textCol("LName", 50, false), textCol("FName", 50, false),
                            byteCol("Weapon"), pk("RefNum")});
    s +=
        table("RefAssign", {byteCol("Weapon", true), byteCol("Group1", true), byteCol("Group2", true),
                            byteCol("Ref1"), byteCol("Ref2"), byteCol("Ref3"), pk("Weapon, Group1, Group2")});
    s += table("Regions", {byteCol("Region", true), textCol("RegionName", 30, false), pk("Region")});
    // A bout is held from both sides, as one row per fencer with the other as Opponent. Both
    // references therefore lead to Roster and include Weapon, since a fencer number identifies
    // someone just within a weapon.
    s +=
        table("Results", {byteCol("Weapon", true), byteCol("FencerNumber", true), byteCol("Opponent", true),
                          yesNoCol("Victory"), byteCol("Touches"), pk("Weapon, FencerNumber, Opponent"),
                          fk("RosterResults", "Weapon, FencerNumber", "Roster", "Weapon, FencerNumber", true),
                          fk("Roster1Results", "Weapon, Opponent", "Roster", "Weapon, FencerNumber", true),
                          fk("WeaponsResults", "Weapon", "Weapons", "Weapon", true)});
    s += index("Results", "ByOppFencer", "Weapon, Opponent");
    // The same three columns as the primary key, but with the opponent ahead of the fencer, which
    // suits lookups from the opponent's side.
    s += index("Results", "ByOpponentBout", "Weapon, Opponent, FencerNumber", true);
    s += index("Results", "ByPriFencer", "Weapon, FencerNumber");
    // There is no primary key, so the table itself does not stop a fencer from appearing twice.
    // The Name width of 101 holds two 50-character roster names and the blank between them: 50 + 1
    // + 50.
    s += table("ResultsScratchpad",
               {"Weapon BYTE DEFAULT 0 CHECK (Weapon BETWEEN 0 AND 255)",
                "FencerNumber BYTE DEFAULT 0 CHECK (FencerNumber BETWEEN 0 AND 255)",
                textCol("Name", 101, false), textCol("MediumTeamName", 20, false),
                "V BYTE DEFAULT 0 CHECK (V BETWEEN 0 AND 255)", "Pct SINGLE DEFAULT 0", intCol("Ind", "0"),
                "TS BYTE DEFAULT 0 CHECK (TS BETWEEN 0 AND 255)",
                "TR BYTE DEFAULT 0 CHECK (TR BETWEEN 0 AND 255)", "RankOrder DOUBLE DEFAULT 0"});
    s += index("ResultsScratchpad", "ByFencerNumber", "FencerNumber");
    s += index("ResultsScratchpad", "ByRankOrder", "RankOrder");
    s += index("ResultsScratchpad", "ByWeapon", "Weapon");
    // FencerNumbersRoster does not cascade, unlike TeamsRoster: with enforcement on, a number in
    // use cannot be changed in FencerNumbers, while a changed team number carries over to its
    // fencers. Team may be null, and such a fencer drops out of views that join Teams.
    s += table("Roster",
               {byteCol("Weapon", true), byteCol("FencerNumber", true), byteCol("Team"),
                textCol("LName", 50, true), textCol("FName", 50, true), textCol("HTMLName", 150, false),
                textCol("AddlText", 30, true), textCol("ScoresheetText", 30, true), byteCol("\"Group\""),
                byteCol("Subgroup"), yesNoCol("Excluded"), yesNoCol("ExcludedButCount"), yesNoCol("Injury"),
                yesNoCol("Advanced"), pk("Weapon, FencerNumber"),
                fk("FencerNumbersRoster", "FencerNumber", "FencerNumbers", "FencerNumber", false),
                fk("TeamsRoster", "Team", "Teams", "Team", true)});
    s += index("Roster", "Advanced", "Advanced");
    s += index("Roster", "ByFencerNumber", "FencerNumber");
    s += index("Roster", "ByGroup", "\"Group\"");
    s += index("Roster", "BySubgroup", "Subgroup");
    s += index("Roster", "ByTeam", "Team");
    s += index("Roster", "ByWeapon", "Weapon, \"Group\", Subgroup");
    s += index("Roster", "Excluded", "Excluded");
    s += index("Roster", "Injury", "Injury");
    s += index("Roster", "RosterWeapon", "Weapon");
    s += table("Schedule", {byteCol("Round", true), byteCol("Group1", true), byteCol("Group2", true),
                            byteCol("Stripset"), pk("Round, Group1, Group2")});
    s += index("Schedule", "ByRoundStrip", "Round, Stripset");
    s += table("StripNumbers",
               {byteCol("Weapon", true), byteCol("StripSet", true), textCol("StripName", 10, true),
                textCol("StripName2", 10, true), pk("Weapon, StripSet"),
                fk("WeaponsStripNumbers", "Weapon", "Weapons", "Weapon", true)});
    s += table("Subgroups", {byteCol("Subgroup", true), pk("Subgroup")});
    s += table("Suborder", {byteCol("Subround", true), byteCol("Bout", true), byteCol("Subgroup1"),
                            byteCol("Subgroup2"), pk("Subround, Bout")});
    s += table("Teams",
               {byteCol("Team", true), textCol("FullTeamName", 50, true), textCol("MediumTeamName", 20, true),
                textCol("Abbreviation", 5, true), byteCol("Extras"), byteCol("MExtras"), byteCol("WExtras"),
                byteCol("Region"), pk("Team"), fk("RegionTeams", "Region", "Regions", "Region", true)});
    s += table("TeamScratchpad", {textCol("FullTeamName", 50, false), byteCol("Team"), intCol("Points"),
                                  byteCol("ME"), byteCol("MF"), byteCol("MS"), byteCol("WE"), byteCol("WF"),
                                  byteCol("WS"), byteCol("Extras")});
    s += table("Weapons", {byteCol("Weapon", true), textCol("Abbreviation", 6, false),
                           textCol("WeaponName", 25, false), yesNoCol("Override"), pk("Weapon")});
    return s;
}

// The joins shared by the team-points views: a school's fencer's row joined with the opponent's row.
const char* const TeamPointsFrom =
    "FROM Teams "
    "INNER JOIN Roster ON Teams.Team = Roster.Team "
    "INNER JOIN Weapons ON Roster.Weapon = Weapons.Weapon "
    "INNER JOIN Results ON Roster.Weapon = Results.Weapon AND Roster.FencerNumber = Results.FencerNumber "
    "INNER JOIN Results AS RE1 ON Results.Opponent = RE1.FencerNumber AND Results.FencerNumber = "
    "RE1.Opponent "
    "AND Results.Weapon = RE1.Weapon "
    "INNER JOIN Roster AS RO1 ON RE1.FencerNumber = RO1.FencerNumber AND RE1.Weapon = RO1.Weapon ";

// Turns the weapon rows of source into one row per team with a column per weapon. The filter
// Weapon < 10 leaves out the seeded row 101, 'Team'. A weapon with no source rows still yields a
// row, whose team name and number are null.
QString crosstab(const char* name, const char* source) {
    QString cols;
    // These literals must equal the abbreviations insertSeedRows builds for weapons 0 to 5; a
    // mismatch leaves the column null. With no ELSE, a team without rows in a weapon gets null
    // there, not 0.
    for (const char* a : {"MS", "MF", "ME", "WS", "WF", "WE"})
        cols += QStringLiteral(", SUM(CASE WHEN Weapons.Abbreviation = '%1' THEN VT.V END) AS %1")
                    .arg(QLatin1String(a));
    // The left join from Weapons keeps all six columns even for a weapon without victories.
    return QStringLiteral("CREATE VIEW %1 AS SELECT VT.FullTeamName, VT.Team%2 FROM Weapons LEFT JOIN %3 VT "
                          "ON VT.Abbreviation = Weapons.Abbreviation WHERE Weapons.Weapon < 10 "
                          "GROUP BY VT.FullTeamName, VT.Team")
        .arg(QLatin1String(name), cols, QLatin1String(source));
}

QString viewsScript() {
    QString s;
    // Splits each Suborder pairing into two rows, one per subgroup, and shifts the second by 3 so
    // the bout numbers stay apart. The seeded pairing (subround 0, bout 0, subgroups 0 and 3)
    // becomes (0, 0, 0) and (0, 3, 3).
    s += "CREATE VIEW vSchedule AS SELECT Suborder.Subround AS Subround, Suborder.Bout AS Bout, "
         "Suborder.Subgroup1 AS Subgroup FROM Suborder UNION "
         "SELECT Suborder.Subround, Suborder.Bout+3, Suborder.Subgroup2 FROM Suborder;\n";
    // Rank is one more than the number of rows in the same weapon with a strictly higher
    // RankOrder, so ties share a rank and the next one is skipped: 9, 7, 7, 5 rank as 1, 2, 2, 4.
    s += "CREATE VIEW ResultsRanked AS SELECT ResultsScratchpad.Weapon AS Weapon, "
         "ResultsScratchpad.FencerNumber AS FencerNumber, ResultsScratchpad.Name AS Name, "
         "ResultsScratchpad.MediumTeamName AS MediumTeamName, ResultsScratchpad.V AS V, "
         "ResultsScratchpad.Pct AS Pct, ResultsScratchpad.Ind AS Ind, ResultsScratchpad.TS AS TS, "
         "ResultsScratchpad.TR AS TR, ResultsScratchpad.RankOrder AS RankOrder, "
         "(SELECT COUNT(RR1.FencerNumber)+1 FROM ResultsScratchpad RR1 WHERE ResultsScratchpad.Weapon = "
         "RR1.Weapon "
         "AND ResultsScratchpad.RankOrder < RR1.RankOrder) AS Rank "
         "FROM ResultsScratchpad ORDER BY ResultsScratchpad.Weapon, ResultsScratchpad.RankOrder DESC;\n";
    // NumberEntries counts the team's roster rows over all weapons. The outer trim removes the
    // joining blank when one of the two names is missing, which FirstLastNameSql does not do.
    s += "CREATE VIEW vRosterReport AS SELECT Teams.FullTeamName AS FullTeamName, Roster.LName AS LName, "
         "Roster.FName AS FName, "
         "(SELECT COUNT(RO1.Team) FROM Roster RO1 WHERE RO1.Team = Roster.Team) AS NumberEntries, "
         "trim(trim(ifnull(Roster.FName,'')) || ' ' || trim(ifnull(Roster.LName,''))) AS FencerName "
         "FROM Teams INNER JOIN Roster ON Teams.Team = Roster.Team "
         "ORDER BY Teams.FullTeamName COLLATE NOCASE, Roster.LName COLLATE NOCASE, Roster.FName COLLATE "
         "NOCASE;\n";
    // A fencer's group may stand on either side of a pairing, so both are tested. Stored rounds
    // count from 0 and the shown name from 1: rounds 0 to 3 read StripName, later ones StripName2.
    // DISTINCT folds round 0, where the seed data gives a group two schedule rows on the same
    // strip.
    s += "CREATE VIEW vLocator AS SELECT DISTINCT Roster.Weapon AS Weapon, Roster.FencerNumber AS "
         "FencerNumber, "
         "'Round #' || (Schedule.Round + 1) AS RoundName, "
         "'Strip ' || ifnull(CASE WHEN Schedule.Round < 4 THEN StripNumbers.StripName "
         "ELSE StripNumbers.StripName2 END, '') AS StripName "
         "FROM Schedule INNER JOIN (Roster INNER JOIN StripNumbers ON Roster.Weapon = StripNumbers.Weapon) "
         "ON Schedule.Stripset = StripNumbers.StripSet "
         "WHERE Roster.\"Group\" = Schedule.Group1 OR Roster.\"Group\" = Schedule.Group2 "
         "ORDER BY Roster.Weapon, Roster.FencerNumber, 'Round #' || (Schedule.Round + 1);\n";
    {
        QString cols;
        // The quoted text must match the RoundName that vLocator builds. Stored rounds 0 to 6
        // become columns 1 to 7; a round beyond that would need a higher limit here. MIN ignores
        // the nulls of the other rounds and so picks out the one strip name.
        for (int r = 1; r <= 7; ++r)
            cols += QStringLiteral(
                        ", MIN(CASE WHEN vLocator.RoundName = 'Round #%1' THEN vLocator.StripName END) "
                        "AS \"Round #%1\"")
                        .arg(r);
        s += QStringLiteral("CREATE VIEW vLocatorCT AS SELECT vLocator.Weapon AS Weapon, "
                            "vLocator.FencerNumber AS FencerNumber%1 FROM vLocator "
                            "GROUP BY vLocator.Weapon, vLocator.FencerNumber;\n")
                 .arg(cols);
    }
    // The statements come without a semicolon because the upgrade runs them one at a time; a
    // script needs the separator.
    for (const QString& v : TeamPointsViews())
        s += v + ";\n";
    return s;
}

// With foreign keys enforced the order matters: Weapons comes before StripNumbers, and Regions
// before Teams. The Teams insert leaves the three extras columns null, and
// CreateChampionshipSchema sets them afterwards.
void insertSeedRows(db::Connection& c) {
    c.exec("INSERT INTO VersionInfo (DatabaseVersion, BronzeBout, WDRule) VALUES (?, ?, ?)",
           {SchemaVersion(), db::yesNo(false), 2});
    static const char* const blades[3][2] = {{"Saber", "S"}, {"Foil", "F"}, {"Epée", "E"}};
    // The remainder by 3 picks the blade and the upper half is the women's: w = 4 gives blade 1,
    // so "Women's Foil" with abbreviation "WF". The crosstab views and the strip numbering below
    // rely on this layout.
    for (int w = 0; w <= 5; ++w) {
        const QString sex = w > 2 ? "Women" : "Men";
        c.exec("INSERT INTO Weapons (Weapon, WeaponName, Abbreviation, Override) VALUES (?, ?, ?, ?)",
               {w, QStringLiteral("%1's %2").arg(sex, QString::fromUtf8(blades[w % 3][0])),
                QString(sex[0]) + QLatin1String(blades[w % 3][1]), db::yesNo(false)});
    }
    c.exec("INSERT INTO Weapons (Weapon, WeaponName, Abbreviation) VALUES (101, 'Team', 'TEAM')");
    for (int w = 0; w <= 5; ++w)
        for (int s = 0; s <= 3; ++s) {
            // The men's and women's events of a blade share four strips. Weapon 4 with strip set 2
            // gives (4 % 3) * 4 + 2 + 1 = 7, the same as weapon 1, and the names run from 1 to 12.
            const QString name = QString::number((w % 3) * 4 + s + 1);
            c.exec("INSERT INTO StripNumbers (Weapon, StripSet, StripName, StripName2) VALUES (?, ?, ?, ?)",
                   {w, s, name, name});
        }
    for (int g = 0; g <= 7; ++g)
        c.exec("INSERT INTO Groups (\"Group\", GroupName) VALUES (?, ?)",
               {g, QStringLiteral("Group ") + QChar(65 + g)});
    c.exec("INSERT INTO Groups (\"Group\", GroupName) VALUES (99, 'Unassigned')");
    for (int s = 0; s <= 2; ++s)
        c.exec("INSERT INTO Subgroups (Subgroup) VALUES (?)", {s});
    for (int f = 0; f <= 23; ++f)
        c.exec("INSERT INTO FencerNumbers (FencerNumber) VALUES (?)", {f});
    c.exec("INSERT INTO FinalFourBouts (Bout, BoutName) VALUES (0, 'Semifinal A'), (1, 'Semifinal B'), "
           "(10, 'Gold Medal Bout'), (11, 'Bronze Medal Bout')");
    // Subround, bout and the two subgroups. Over the nine rows each of 0 to 2 meets each of 3 to 5
    // once, and within a subround all six appear once, so no subgroup is booked twice.
    static const int suborder[9][4] = {{0, 0, 0, 3}, {0, 1, 2, 4}, {0, 2, 1, 5}, {1, 0, 2, 3}, {1, 1, 0, 5},
                                       {1, 2, 1, 4}, {2, 0, 2, 5}, {2, 1, 1, 3}, {2, 2, 0, 4}};
    for (const auto& r : suborder)
        c.exec("INSERT INTO Suborder (Subround, Bout, Subgroup1, Subgroup2) VALUES (?, ?, ?, ?)",
               {r[0], r[1], r[2], r[3]});
    // Each group also meets itself in round 0, on strip set g / 2. That is the strip set of its
    // first pairing below: group 5 gets 5 / 2 = 2, and {4, 5} stands at position 2.
    for (int g = 0; g <= 7; ++g)
        c.exec("INSERT INTO Schedule (Round, Group1, Group2, Stripset) VALUES (0, ?, ?, ?)", {g, g, g / 2});
    // Seven rounds of four pairings in which each two of the eight groups meet exactly once and no
    // group appears twice in a round. The position in a round is the strip set. The smaller group
    // is not always first, as {7, 6} shows, so a lookup has to try both orders.
    static const int pairings[7][4][2] = {{{0, 1}, {2, 3}, {4, 5}, {7, 6}}, {{0, 4}, {5, 7}, {6, 3}, {2, 1}},
                                          {{1, 4}, {5, 6}, {7, 2}, {3, 0}}, {{7, 0}, {4, 6}, {2, 5}, {1, 3}},
                                          {{1, 7}, {6, 2}, {3, 4}, {5, 0}}, {{0, 6}, {7, 3}, {2, 4}, {5, 1}},
                                          {{6, 1}, {4, 7}, {3, 5}, {0, 2}}};
    for (int r = 0; r < 7; ++r)
        for (int s = 0; s < 4; ++s)
            c.exec("INSERT INTO Schedule (Round, Group1, Group2, Stripset) VALUES (?, ?, ?, ?)",
                   {r, pairings[r][s][0], pairings[r][s][1], s});
    c.exec("INSERT INTO Regions (Region, RegionName) VALUES (0, '*NO REGION*'), (1, 'Coast/South'), "
           "(2, 'Central'), (3, 'Northern'), (4, 'Western')");
    // Team numbers follow the order of the list from 0. The byte check on Team limits them to 255,
    // and school.region has to be one of the regions inserted above.
    int team = 0;
    for (const SeedSchool& school : SeedSchools()) {
        c.exec("INSERT INTO Teams (Team, FullTeamName, MediumTeamName, Abbreviation, Region) VALUES (?, ?, "
               "?, ?, ?)",
               {team++, QString::fromUtf8(school.full), QString::fromUtf8(school.medium),
                QString::fromUtf8(school.abbreviation), school.region});
    }
}

} // namespace

// The two plain views come first and the crosstabs that read them follow. Victory is -1 for a win,
// so -SUM(Results.Victory) is the number of wins. The upgrade steps build on these texts too, so a
// change here also alters what they create.
QStringList TeamPointsViews() {
    QStringList views;
    const QString head = "SELECT Weapons.Abbreviation AS Abbreviation, Teams.FullTeamName AS FullTeamName, "
                         "Teams.Team AS Team, ";
    const QString group = "GROUP BY Weapons.Abbreviation, Teams.FullTeamName, Teams.Team";
    views << "CREATE VIEW vTeamPoints AS " + head + "-SUM(Results.Victory) AS V " + TeamPointsFrom +
                 "WHERE Roster.Excluded = 0 AND RO1.Excluded = 0 " + group;
    // Both amounts count, also when they are equal: UNION ALL, not UNION.
    views << "CREATE VIEW vTeamPoints2 AS " + head + "-SUM(Results.Victory) AS V " + TeamPointsFrom +
                 "WHERE Roster.Excluded = 0 AND RO1.Excluded = 0 AND RO1.Injury = 0 AND Roster.Injury = 0 " +
                 group + " UNION ALL " + head + "-SUM(Results.Victory) - 2 AS V " + TeamPointsFrom +
                 "WHERE Roster.Excluded = 0 AND RO1.Excluded = 0 AND Roster.Injury = -1 " + group +
                 " HAVING -SUM(Results.Victory) > 2";
    views << crosstab("vTeamPointsCT", "vTeamPoints");
    views << crosstab("vTeamPointsCT2", "vTeamPoints2");
    return views;
}

namespace {
// Collects names in script order. The pattern takes unquoted word characters straight after the
// keyword, so a quoted name or an added IF NOT EXISTS would break the lists built from it.
QStringList createdNames(const QString& script, const QString& kind) {
    QStringList names;
    const QRegularExpression created(QStringLiteral("CREATE %1 (\\w+)").arg(kind));
    for (auto it = created.globalMatch(script); it.hasNext();)
        names << it.next().captured(1);
    return names;
}
} // namespace

QStringList SchemaTableNames() {
    static const QStringList names = createdNames(tablesScript(), QStringLiteral("TABLE"));
    return names;
}

QStringList SchemaViewNames() {
    static const QStringList names = createdNames(viewsScript(), QStringLiteral("VIEW"));
    return names;
}

namespace {
// The columns of each table as the creation script makes them, in the order made: read once from a database
// built in memory by the script itself, so the list cannot drift from it.
const std::vector<std::pair<QString, QStringList>>& schemaColumns() {
    // Built on the first call and kept. If the lambda throws, the static stays uninitialised and
    // the next call tries again.
    static const std::vector<std::pair<QString, QStringList>> columns = [] {
        sqlite3* mem = nullptr;
        if (sqlite3_open(":memory:", &mem) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed;
            // closing a null handle does nothing.
            sqlite3_close(mem);
            throw db::Error("cannot build the schema in memory");
        }
        std::vector<std::pair<QString, QStringList>> tables;
        sqlite3_stmt* q = nullptr;
        // The second call runs just if the script succeeded, so q stays null after a failure, and
        // finalizing a null statement is harmless.
        const bool built =
            sqlite3_exec(mem, tablesScript().toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(
                mem,
                "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                "WHERE m.type = 'table' ORDER BY m.rowid, p.cid",
                -1, &q, nullptr) == SQLITE_OK;
        while (built && sqlite3_step(q) == SQLITE_ROW) {
            const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            // Ordering by m.rowid keeps the columns of a table together, so comparing with the
            // last entry is enough to notice a new table.
            if (tables.empty() || tables.back().first != table) tables.emplace_back(table, QStringList());
            tables.back().second << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        }
        // The statement goes before the connection, since sqlite3_close refuses to close one with
        // an unfinalized statement. Both are released before the check that may throw.
        sqlite3_finalize(q);
        sqlite3_close(mem);
        if (!built || tables.empty()) throw db::Error("cannot build the schema in memory");
        return tables;
    }();
    return columns;
}
} // namespace

// SQLite ignores case in these names, so comparison is done in lower case while the report keeps
// the schema's spelling. Just names are compared: differing types, checks or view texts go
// unnoticed, and so do missing indexes.
SchemaGaps MissingFromSchema(db::Connection& conn) {
    QSet<QString> views;
    QHash<QString, QSet<QString>> tables; // lower-case table name -> its lower-case column names
    db::Statement q = conn.query("SELECT m.type, lower(m.name), lower(p.name) FROM sqlite_master AS m "
                                 "LEFT JOIN pragma_table_info(iif(m.type = 'table', m.name, NULL)) AS p "
                                 "WHERE m.type IN ('table', 'view')");
    while (q.next()) {
        if (q.text(0) == QLatin1String("view")) {
            views.insert(q.text(1));
            continue;
        }
        // The lookup creates the entry, so a table counts as present even before a column is added
        // to it.
        QSet<QString>& columns = tables[q.text(1)];
        if (!q.isNull(2)) columns.insert(q.text(2));
    }
    SchemaGaps gaps;
    for (const QString& name : SchemaTableNames())
        if (!tables.contains(name.toLower())) gaps.objects << name;
    for (const QString& name : SchemaViewNames())
        if (!views.contains(name.toLower())) gaps.objects << name;
    for (const auto& [table, columns] : schemaColumns()) {
        const auto found = tables.constFind(table.toLower());
        if (found == tables.cend()) continue; // a missing table is named as such
        for (const QString& column : columns)
            if (!found->contains(column.toLower())) gaps.columns << table + QLatin1Char('.') + column;
    }
    return gaps;
}

// The roster argument goes into the SQL as it stands, so it has to be a table name or alias. A
// null name counts as empty, and the joining blank stays: two empty names give a single blank.
QString FirstLastNameSql(const QString& roster) {
    return QStringLiteral("trim(ifnull(%1.FName, '')) || ' ' || trim(ifnull(%1.LName, ''))").arg(roster);
}

// QString::trimmed would also remove tabs and line ends, and the result would then differ from
// SQLite's. For text of blanks alone, a reaches b, the second loop does not run and the result is
// empty.
QString TrimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// The joining blank is kept even beside an empty name, because the result has to equal the SQL
// form: "  A " and "B" give "A B", while an empty first name gives " B".
QString FirstLastName(const QString& first, const QString& last) {
    return TrimBlanks(first) + QLatin1Char(' ') + TrimBlanks(last);
}

// The upgrade loop stops at this value, so raising it needs a new step in Upgrade.cpp that writes
// the new version, with the old one added to UpgradableVersions.
QString SchemaVersion() {
    return QStringLiteral("5.0");
}

// Expects a database without these tables, as the scripts have no IF NOT EXISTS. It opens no
// transaction itself, so a caller that wants all or nothing has to wrap the call in one.
void CreateChampionshipSchema(db::Connection& c) {
    c.execScript(tablesScript());
    c.execScript(viewsScript());
    insertSeedRows(c);
    // Every starting school has zero extra victories.
    c.exec("UPDATE Teams SET Extras=0, MExtras=0, WExtras=0");
}

/*
 * Turns standings into printable documents: team tables, individual result sheets with a medal
 * bracket, and the bout table grid. Figures are first written into scratch tables (TeamScratchpad,
 * ResultsScratchpad), then read back by queries that work out the places and feed a banded layout
 * whose controls are found by name. The scratch tables are shared state, so the order matters:
 * refill, then the individual report, which takes a weapon's finalists out of ResultsScratchpad,
 * then the bout table, which counts on that removal. RunResultsPrint drives this for the
 * operator's choice, laying out every job inside one transaction before it hands the first one to
 * the print callback.
 */
#include "core/printing/ResultsReports.h"

#include "core/app/ZEVAMain.h"
#include "core/printing/Logo.h"
#include "core/results/StandingsEngine.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace print {

namespace {

const QColor HeaderBand(0xE0, 0xE0, 0xE0);
// In twips, on all four sides: of the 12240 wide paper 11340 remain, enough for the controls,
// which reach to about 10660.
constexpr int ReportMargin = 450;
const QString FencerExcluded = QStringLiteral("FENCER EXCLUDED");

PageSetup reportPage() {
    PageSetup p;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = ReportMargin;
    return p;
}

// The title, logo and page footer every results report shares.
void addTitle(Section& header) {
    // The title box starts at 4320 and the logo's box ends at 7488, so the two overlap; the title
    // therefore starts out hidden.
    header
        .label("lTournamentYear", QRect(4320, 0, 6330, 570), "<YEAR> ZEVA Championships",
               times(21.75, true, false), Align::Center)
        .visible = false;
    header.image("imgLogo", QRect(3168, 0, 4320, 1005), builtInLogo());
}

// The two reports differ only in the width of the file name box: from 8064 it ends at 10659 with
// 2595 and at 10650 with 2586.
void addPageFooter(Section& footer, int filenameWidth) {
    footer.name = QStringLiteral("PageFooter");
    footer.height = 735;
    footer.label("Label1", QRect(0, 0, 10656, 375), "ZEVA Fencing Championship Scoring System",
                 times(15.75, true, true), Align::Center);
    footer.label("lCopyright", QRect(0, 340, 10656, 390), QString(), times(12, true, true), Align::Center);
    footer.label("lblFilename", QRect(8064, 432, filenameWidth, 285), QString(),
                 FontSpec{QStringLiteral("Small Fonts"), 6, false, true}, Align::Right);
}

// The running steps of both reports: title and logo, then letterhead or footer.
void applyCommonSteps(ReportLayout& layout, const ResultsReportSettings& s, int letterheadTop) {
    // The captions are set through control() without a null check, so a layout passed in here must
    // contain "lCopyright" and "lblFilename", as addPageFooter creates them. With a letterhead the
    // footer is hidden and its captions stay empty; the top margin grows from 450 to
    // `letterheadTop` to keep the rows off the letterhead.
    setTitleAndLogo(layout, s.year, s.logo);
    if (s.letterhead) {
        layout.pageFooter.visible = false;
        layout.page.marginTop = letterheadTop;
    } else {
        layout.control("lCopyright")->caption = s.legalNotice;
        layout.control("lblFilename")->caption = s.footerFileName;
    }
}

// Hides a control and also moves it to the top of its section, since the callers then reduce the
// section's height and a hidden control would otherwise keep a position below the new bottom edge.
// A null control is passed over.
void hideAtTop(Control* c) {
    if (!c) return;
    c->visible = false;
    c->rect.moveTop(0);
}

// An empty text is stored as SQL NULL instead of as an empty string.
QVariant nullIfEmpty(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

// Reduces a path to its file name: "C:\data\Meet.mdb" gives "Meet". The later of the two kinds of
// slash counts, so mixed paths work too; without any slash both searches give -1 and mid(0) keeps
// the whole name. Extensions other than .mdb stay.
QString FooterFileName(const QString& databasePath) {
    QString name = databasePath;
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(slash + 1);
    if (name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) name.chop(4);
    return name;
}

// ---- team tables ----

QString TeamResultsCaption(int kind) {
    // Kind 1 is men, 2 is women, and every other value means both together; TeamScratchpadRefill
    // reads the kind the same way.
    if (kind == 1) return QStringLiteral("Men's Teams");
    if (kind == 2) return QStringLiteral("Women's Teams");
    return QStringLiteral("Teams");
}

// Rebuilds TeamScratchpad for one kind of team table and returns whether the Extras were added to
// the points, which tells TeamResults whether to show that column. Database weapons are written as
// whole rows first, workbook weapons are then added column by column, and the totals come last
// because they need all columns.
bool TeamScratchpadRefill(db::Connection& conn, int kind, const standings::Options& o) {
    static const char* const Column[6] = {"MS", "MF", "ME", "WS", "WF", "WE"};
    // Weapon numbers index Column: men's weapons are 0 to 2 and women's 3 to 5. Kind 1 gives 0 to
    // 2, kind 2 gives 3 to 5, and kind 0 gives 0 to 5.
    const int first = kind == 2 ? 3 : 0, last = kind == 1 ? 2 : 5;
    std::vector<int> fromDb, fromWorkbook;
    for (int w = first; w <= last; ++w) {
        // The same weapons the screen's team table takes from the workbook.
        const bool workbook = o.overrideList.contains(QString::number(w)) && o.workbookTeams.count(w) > 0;
        (workbook ? fromWorkbook : fromDb).push_back(w);
    }

    // Inside a print run the run's transaction holds every refill.
    std::optional<db::Transaction> tx;
    // Opens a transaction only when the caller has none, and only that one is committed at the
    // end; a caller's transaction stays open for the caller to finish.
    if (!conn.inTransaction()) tx.emplace(conn);
    conn.exec("DELETE FROM TeamScratchpad");
    const std::map<int, standings::SchoolPoints> points = standings::ReadSchoolPoints(conn, fromDb, o.wdRule);
    for (const auto& [team, p] : points) {
        // A school without a full name gets no row here: the name is what the report prints and
        // what the Extras are looked up by.
        if (p.fullTeamName.isEmpty()) continue;
        db::Params params{p.fullTeamName, team};
        // The six values must follow the column order of the INSERT below, which is also the
        // weapon order. A weapon outside the kind, or one without points, goes in as NULL and not
        // as 0.
        for (int w = 0; w < 6; ++w) {
            const bool inKind = w >= first && w <= last;
            params.push_back(inKind && p.weapon[size_t(w)] ? QVariant(*p.weapon[size_t(w)]) : QVariant());
        }
        conn.exec("INSERT INTO TeamScratchpad (FullTeamName, Team, MS, MF, ME, WS, WF, WE) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  params);
    }
    for (int w : fromWorkbook) {
        const QString col = QLatin1String(Column[w]);
        // A column name cannot be bound as a parameter, so it is put into the SQL text, taken from
        // the fixed Column table. The column starts from NULL so that the additions below begin at
        // nothing.
        conn.exec(QStringLiteral("UPDATE TeamScratchpad SET %1 = NULL").arg(col));
        for (const standings::WorkbookTeamRow& row : o.workbookTeams.at(w)) {
            // A team with workbook points may have no row yet, as the rows so far come from the
            // database weapons. It is then added from Teams with its other weapon columns left
            // NULL.
            if (!conn.scalar("SELECT 1 FROM TeamScratchpad WHERE Team = ?", {row.team}).isValid()) {
                // A number the school list does not know adds no row.
                if (conn.exec("INSERT INTO TeamScratchpad (FullTeamName, Team) SELECT FullTeamName, Team "
                              "FROM Teams WHERE Team = ?",
                              {row.team}) == 0)
                    continue;
            }
            // Adds instead of overwriting, so several workbook rows of one team sum up: 3 and then
            // 4 give 7. The ifnull is needed because NULL + 3 would stay NULL.
            conn.exec(
                QStringLiteral("UPDATE TeamScratchpad SET %1 = ifnull(%1, 0) + ? WHERE Team = ?").arg(col),
                {row.v, row.team});
        }
        // A weapon whose column sums to 0 goes back to NULL for every team, so it is stored like a
        // weapon without results.
        if (conn.scalar(QStringLiteral("SELECT ifnull(SUM(%1), 0) FROM TeamScratchpad").arg(col)).toInt() ==
            0)
            conn.exec(QStringLiteral("UPDATE TeamScratchpad SET %1 = NULL").arg(col));
    }
    const char* extras = kind == 1 ? "MExtras" : kind == 2 ? "WExtras" : "Extras";
    // The Extras are matched by the full team name, not by the team number; a team whose name is
    // not in Teams gets NULL.
    conn.exec(QStringLiteral("UPDATE TeamScratchpad SET Extras = (SELECT Teams.%1 FROM Teams "
                             "WHERE Teams.FullTeamName = TeamScratchpad.FullTeamName)")
                  .arg(QLatin1String(extras)));
    // Each column needs its own ifnull: a single NULL weapon would otherwise make the whole sum
    // NULL. The Extras are left out until it is known whether they count.
    conn.exec("UPDATE TeamScratchpad SET Points = ifnull(MS, 0) + ifnull(MF, 0) + ifnull(ME, 0) + "
              "ifnull(WS, 0) + ifnull(WF, 0) + ifnull(WE, 0)");
    // Extras count only under rule 1 and when at least one is not zero. Summing absolute values
    // keeps +2 and -2 from cancelling out to "no extras".
    const bool showExtras =
        o.wdRule == 1 && conn.scalar("SELECT ifnull(SUM(abs(Extras)), 0) FROM TeamScratchpad").toInt() > 0;
    if (showExtras) conn.exec("UPDATE TeamScratchpad SET Points = Points + ifnull(Extras, 0)");
    if (tx) tx->commit();
    return showExtras;
}

// Builds the layout with placeholder captions, which TeamResults replaces by looking the controls
// up by name. The column names given to field() must match those of the query there, so renaming a
// control or a column means changing both places.
ReportLayout TeamResultsLayout() {
    ReportLayout r;
    r.name = QStringLiteral("TeamResults");
    r.page = reportPage();

    r.reportHeader.name = QStringLiteral("ReportHeader");
    r.reportHeader.height = 2250;
    addTitle(r.reportHeader);
    r.reportHeader.label("lDateTime", QRect(0, 1872, 10650, 375), "Label10", arial(14.25, true),
                         Align::Center);
    r.reportHeader.label("lWeapon", QRect(2163, 1008, 6330, 870), "Weapon", arial(36, true), Align::Center);

    Section& ph = r.pageHeader;
    ph.name = QStringLiteral("PageHeader");
    ph.height = 435;
    ph.shape("shBackgroundHdr", QRect(0, 144, 10650, 285), HeaderBand);
    const FontSpec head = arial(12, true);
    ph.label("lPlaceHdr", QRect(0, 144, 720, 285), "Place", head, Align::Right);
    ph.label("lNameHdr", QRect(864, 144, 3600, 285), "Name", head);
    ph.label("Label5", QRect(5184, 144, 873, 285), "Points", head, Align::Right);
    // The first name of each pair is just a control name and does not tell the column: "lTSHdr"
    // heads WE. What counts is the order of the captions, which must be that of `fields` in the
    // detail section.
    const std::pair<const char*, const char*> weapons[6] = {{"Label2", "ME"}, {"Label3", "MF"},
                                                            {"Label4", "MS"}, {"lTSHdr", "WE"},
                                                            {"lTRHdr", "WF"}, {"lIndHdr", "WS"}};
    // The columns stand 670 twips apart, so the sixth starts at 6192 + 5 * 670 = 9542 and ends at
    // 10067, just short of the extras heading at 10080. The detail fields use the same formula to
    // stay under their headings.
    for (int i = 0; i < 6; ++i)
        ph.label(weapons[i].first, QRect(6192 + 670 * i, 144, 525, 285), weapons[i].second, head,
                 Align::Right);
    ph.label("lblXtraHdr", QRect(10080, 144, 525, 285), "Xtr", head, Align::Right);

    Section& d = r.detail;
    d.name = QStringLiteral("TeamResults_Detail");
    d.height = 285;
    const FontSpec f = arial(12);
    d.field("Text1", QRect(0, 0, 714, 285), "Place", f, Align::Right);
    d.field("Text2", QRect(864, 0, 4320, 280), "FullTeamName", f);
    d.field("Text3", QRect(5328, 0, 729, 285), "Points", f, Align::Right);
    const char* fields[6] = {"ME", "MF", "MS", "WE", "WF", "WS"};
    for (int i = 0; i < 6; ++i)
        d.field(QStringLiteral("Text%1").arg(4 + i), QRect(6192 + 670 * i, 0, 525, 285), fields[i], f,
                Align::Right);
    d.field("txtXtr", QRect(10130, 0, 525, 285), "Extras", f, Align::Right);

    addPageFooter(r.pageFooter, 2595);
    r.reportFooter.name = QStringLiteral("ReportFooter");
    return r;
}

Document TeamResults(db::Connection& conn, int kind, const standings::Options& options,
                     const ResultsReportSettings& s) {
    // The refill has to come first: the query below reads what it wrote, and its result decides
    // whether the extras column is shown.
    const bool showExtras = TeamScratchpadRefill(conn, kind, options);
    ReportLayout layout = TeamResultsLayout();
    applyCommonSteps(layout, s, 1900);
    layout.control("lWeapon")->caption = TeamResultsCaption(kind);
    // The date is written in English whatever the system's locale is.
    layout.control("lDateTime")->caption =
        s.finalStandings
            ? QStringLiteral("Final Standings")
            : QLocale(QLocale::English).toString(s.now, QStringLiteral("MMMM d, yyyy   h:mm ap"));
    // Without extras the heading, its field and the part of the grey band behind them go: the band
    // shrinks from 10650 to 10080, where the extras heading begins.
    if (!showExtras) {
        layout.control("lblXtraHdr")->visible = false;
        layout.control("shBackgroundHdr")->rect.setWidth(10080);
        layout.control("txtXtr")->visible = false;
    }
    // The place is the number of teams with more points, plus one, so equal teams share a place
    // and the next one is skipped: 10, 8, 8, 5 points give places 1, 2, 2, 4. In the subquery the
    // bare Points belongs to the inner table and TSP.Points to the row being placed. Rows are
    // sorted by column 3, the points, and equal ones by name.
    const ReportData data = ReportData::fromQuery(
        conn,
        "SELECT FullTeamName, (SELECT COUNT(FullTeamName) FROM TeamScratchpad WHERE TSP.Points < Points) "
        "+ 1 AS Place, Points, ME, MF, MS, WE, WF, WS, Extras FROM TeamScratchpad TSP "
        "ORDER BY 3 DESC, 1 COLLATE NOCASE");
    return runBandedReport(
        layout, data,
        RunOptions{QStringLiteral("ZEVA Team Results - ") + TeamResultsCaption(kind), s.now.date()});
}

// ---- individual results ----

void ResultsScratchpadRefill(db::Connection& conn, const standings::Options& o) {
    // Refills the individual results of all six weapons, so one call serves every weapon of a
    // print run. The RankOrder it writes is larger for a better place, for workbook and database
    // rows alike, because the report's query counts the larger values to find a place.
    std::optional<db::Transaction> tx;
    if (!conn.inTransaction()) tx.emplace(conn);
    conn.exec("DELETE FROM ResultsScratchpad");
    db::Statement insert = conn.prepare("INSERT INTO ResultsScratchpad (Weapon, FencerNumber, Name, "
                                        "MediumTeamName, V, Pct, Ind, TS, TR, RankOrder) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto add = [&](const db::Params& values) {
        // The statement is reused for every row; SQLite takes new bindings only after a statement
        // that has run is reset.
        insert.reset();
        insert.bindAll(values);
        insert.exec();
    };
    // Rows go in in the standings' order, so the report's rows that share a place keep it.
    for (int w = 0; w < 6; ++w) {
        if (standings::isWorkbookWeapon(o, w)) {
            // A copy is sorted, as the options are const; the stable sort leaves rows that compare
            // equal in the workbook's order.
            std::vector<standings::WorkbookStandingRow> rows = o.workbookStandings.at(w);
            std::stable_sort(rows.begin(), rows.end(), standings::WorkbookBefore);
            // Workbook rows carry fencer number 0, so they cannot be found by fencer later. Their
            // RankOrder turns the place around: place 1 gives 999, place 3 gives 997, and shared
            // places give equal values.
            for (const standings::WorkbookStandingRow& row : rows)
                add({w, 0, row.fName + QLatin1Char(' ') + row.lName, nullIfEmpty(row.mediumTeamName), row.v,
                     row.vPct, row.ind, row.ts, row.tr, 1000.0 - standings::PlaceNumber(row.pl)});
            continue;
        }
        // The standings' own count of bouts: the same exclusion and injury rules.
        const auto tallies = standings::KeptTallies(conn, w, o.wdRule);
        std::vector<standings::FencerTally> ranked = tallies->fencers;
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto& a, const auto& b) { return standings::RankedBefore(a, b, true); });
        for (const standings::FencerTally& t : ranked) {
            const int v = t.v, bouts = t.bouts, ts = t.ts, tr = t.tr;
            // Rounds to three decimals: 11 victories in 15 bouts give floor(733.33 + 0.5) / 1000 =
            // 0.733. A fencer without bouts is divided by 10000 instead of by zero, which gives 0
            // for no victories.
            const double pct = std::floor(1000.0 * v / (bouts > 0 ? bouts : 10000) + 0.5) / 1000.0;
            // Packs the ranking into one number: victories, then percentage in thousandths, then
            // indicator, then touches scored. For 11 victories, 0.733, 60 scored and 40 received
            // it is 110,733,020,060. The steps stay in order as long as touches scored and the
            // spread of indicators are below 1000. The percentage is rounded again because 0.733
            // has no exact binary form; as a whole number it makes equal results compare equal.
            const double rankOrder =
                1e10 * v + 1e6 * std::floor(1000.0 * pct + 0.5) + 1000.0 * (ts - tr) + ts;
            add({w, t.fencer->fencerNumber, t.fencer->fName + QLatin1Char(' ') + t.fencer->lName,
                 nullIfEmpty(t.school->mediumTeamName), v, pct, ts - tr, ts, tr, rankOrder});
        }
    }
    if (tx) tx->commit();
}

namespace {
// What IndividualResults hides when there is no bronze bout. The names must match those in
// IndividualResultsLayout; a control missing from this list would stay on the page.
const char* const BronzeControls[] = {"lSemiLoser1", "lSemiLoser2", "lBronzeWinner", "lBronzeScore",
                                      "lblBronze",   "linBronze1",  "linBronze2",    "linBronze3",
                                      "linBronze4",  "linBronze5"};

// "Label10" is a placeholder: IndividualResults gives each of these labels its text or hides it,
// so a label added here needs the same treatment there.
void bracketLabel(Section& s, const char* name, int left, int top, int width, double size, Align a,
                  bool bold = false, int height = 285) {
    s.label(name, QRect(left, top, width, height), "Label10", arial(size, bold), a);
}
// Without a height the line is horizontal. A rising line runs from the lower left to the upper
// right corner of the same box: Line4 goes from (3741, 2866) to (4176, 2656).
void bracketLine(Section& s, const char* name, int left, int top, int width, int height = 0,
                 bool rising = false) {
    if (rising)
        s.line(name, QPoint(left, top + height), QPoint(left + width, top));
    else
        s.line(name, QPoint(left, top), QPoint(left + width, top + height));
}
void seedBox(Section& s, const char* name, int top, const char* caption) {
    Control& c = s.label(name, QRect(576, top, 240, 285), caption, arial(9.75), Align::Center);
    c.boxed = true;
    c.fill = Qt::white;
}
} // namespace

// Builds the bracket, the finalists' rows and the list for the fullest case: a final four with a
// bronze bout. IndividualResults then hides what does not apply and reduces the section heights,
// so this layout has to contain every control it might address.
ReportLayout IndividualResultsLayout() {
    ReportLayout r;
    r.name = QStringLiteral("IndividualResults");
    r.page = reportPage();

    Section& h = r.reportHeader;
    h.name = QStringLiteral("ReportHeader");
    // Has room for the bronze half of the bracket, whose lowest label ends at 4695.
    h.height = 4725;
    addTitle(h);
    h.label("lWeapon", QRect(2163, 1008, 6330, 876), "Weapon", arial(36, true), Align::Center);
    h.label("lRoundComplete", QRect(3, 1872, 10650, 375), "Round Complete", arial(14.25, true),
            Align::Center);

    // The bracket pairs seed 1 with 4 above and seed 3 with 2 below. Each pair's lines meet at a
    // semifinal winner, and the two winners' lines meet at the gold medal on the right.
    seedBox(h, "Label10", 2160, "1");
    bracketLabel(h, "lSeed1", 932, 2202, 2820, 11.25, Align::Left);
    bracketLine(h, "Line1", 576, 2440, 3165);
    seedBox(h, "Label12", 2592, "4");
    bracketLabel(h, "lSeed4", 932, 2632, 2820, 11.25, Align::Left);
    bracketLine(h, "Line2", 576, 2872, 3165);
    bracketLine(h, "Line3", 3741, 2440, 435, 210);
    bracketLine(h, "Line4", 3741, 2656, 435, 210, true);
    bracketLabel(h, "lSemiWinner1", 4176, 2412, 2160, 11.25, Align::Center);
    bracketLine(h, "Line5", 4176, 2656, 2160);
    bracketLabel(h, "lSemiScore1", 4176, 2652, 2160, 11.25, Align::Center);
    seedBox(h, "Label13", 3024, "3");
    bracketLabel(h, "lSeed3", 932, 3062, 2820, 11.25, Align::Left);
    bracketLine(h, "Line6", 576, 3304, 3165);
    seedBox(h, "Label15", 3456, "2");
    bracketLabel(h, "lSeed2", 932, 3492, 2820, 11.25, Align::Left);
    bracketLine(h, "Line7", 576, 3736, 3165);
    bracketLine(h, "Line8", 3741, 3304, 435, 225);
    bracketLine(h, "Line9", 3741, 3520, 435, 210, true);
    bracketLabel(h, "lSemiWinner2", 4176, 3282, 2160, 11.25, Align::Center);
    bracketLine(h, "Line10", 4176, 3520, 2160);
    bracketLabel(h, "lSemiScore2", 4176, 3522, 2160, 11.25, Align::Center);
    bracketLine(h, "Line11", 6336, 2656, 570, 435);
    bracketLine(h, "Line12", 6336, 3088, 585, 435, true);
    h.label("Label2", QRect(6912, 2448, 3450, 285), "GOLD MEDAL:", arial(9.75, true), Align::Center);
    bracketLabel(h, "lGoldWinner", 6912, 2822, 3450, 11.25, Align::Center, true, 300);
    bracketLine(h, "Line13", 6912, 3088, 3450);
    bracketLabel(h, "lGoldScore", 6912, 3092, 3450, 11.25, Align::Center);
    h.label("lblBronze", QRect(6912, 3744, 3450, 285), "BRONZE MEDAL:", arial(9.75, true), Align::Center);
    bracketLabel(h, "lSemiLoser1", 4176, 3844, 2160, 11.25, Align::Center);
    bracketLine(h, "linBronze1", 4176, 4096, 2160);
    bracketLabel(h, "lSemiLoser2", 4176, 4410, 2160, 11.25, Align::Center);
    bracketLine(h, "linBronze2", 4176, 4672, 2160);
    bracketLine(h, "linBronze3", 6336, 4096, 585, 285);
    bracketLine(h, "linBronze4", 6336, 4384, 585, 300, true);
    bracketLabel(h, "lBronzeWinner", 6912, 4124, 3450, 11.25, Align::Center, true, 300);
    bracketLine(h, "linBronze5", 6912, 4384, 3450);
    bracketLabel(h, "lBronzeScore", 6912, 4384, 3450, 11.25, Align::Center);

    Section& ph = r.pageHeader;
    ph.name = QStringLiteral("PageHeader");
    // Holds the headings and, below them, the four finalists' rows, the last of which ends at
    // 1561. HideReportLabels cuts it back when those rows are not used.
    ph.height = 1665;
    ph.shape("shBackgroundHdr", QRect(0, 144, 10650, 285), HeaderBand);
    struct Col {
        const char* hdr;
        const char* caption;
        const char* row;
        int left, width;
        Align align;
    };
    // One entry describes a whole column: its heading control, the caption, the prefix of the
    // finalists' controls, and the position both share. Headings must end in "Hdr", as
    // HideReportLabels tells them from the rows by that.
    const Col cols[] = {{"lPlaceHdr", "Place", "lPlace", 0, 720, Align::Right},
                        {"lNameHdr", "Name", "lName", 864, 3600, Align::Left},
                        {"lSchoolHdr", "School", "lSchool", 4608, 2445, Align::Left},
                        {"lVHdr", "V", "lV", 7200, 435, Align::Right},
                        {"lPctHdr", "Pct.", "lPct", 7776, 720, Align::Right},
                        {"lTSHdr", "TS", "lTS", 8640, 585, Align::Right},
                        {"lTRHdr", "TR", "lTR", 9360, 585, Align::Right},
                        {"lIndHdr", "Ind", "lInd", 10080, 585, Align::Right}};
    const int rowTops[4] = {432, 716, 996, 1276};
    for (const Col& c : cols)
        ph.label(c.hdr, QRect(c.left, 144, c.width, 285), c.caption, arial(12, true), c.align);
    // The controls are named by prefix and row, such as "lName2", and IndividualResults puts the
    // names together the same way. Only the place is filled in now, so a finalist whose totals are
    // not found keeps a place number and an otherwise blank row.
    for (int k = 1; k <= 4; ++k)
        for (const Col& c : cols)
            ph.label(QStringLiteral("%1%2").arg(QLatin1String(c.row)).arg(k),
                     QRect(c.left, rowTops[k - 1], c.width, 285),
                     QLatin1String(c.row) == QLatin1String("lPlace") ? QString::number(k) : QString(),
                     arial(12), c.align);

    Section& d = r.detail;
    d.name = QStringLiteral("IndividualResults_Detail");
    d.height = 285;
    const FontSpec f = arial(12);
    // The field names are the columns of the query in IndividualResults: PctV and Indic are the
    // formatted texts made there, not the scratch table's Pct and Ind.
    d.field("Text1", QRect(144, 0, 576, 280), "Place", f, Align::Right);
    d.field("Text2", QRect(864, 0, 3600, 280), "Name", f);
    d.field("Text4", QRect(4608, 0, 2448, 285), "MediumTeamName", f);
    d.field("Text3", QRect(7200, 0, 435, 285), "V", f, Align::Right);
    d.field("Text5", QRect(7776, 0, 735, 285), "PctV", f, Align::Right);
    d.field("Text6", QRect(8640, 0, 585, 285), "TS", f, Align::Right);
    d.field("Text7", QRect(9360, 0, 585, 285), "TR", f, Align::Right);
    d.field("Text8", QRect(10080, 0, 570, 285), "Indic", f, Align::Right);

    addPageFooter(r.pageFooter, 2586);
    r.reportFooter.name = QStringLiteral("ReportFooter");
    return r;
}

// Hides the finalists' rows and leaves the headings with their band, whose name also ends in
// "Hdr". The band ends at 429, within the reduced height of 576.
void HideReportLabels(ReportLayout& layout) {
    for (Control& c : layout.pageHeader.controls)
        if (!c.name.endsWith(QLatin1String("Hdr"))) hideAtTop(&c);
    layout.pageHeader.height = 576;
}

// Lays out one weapon's report from the rows ResultsScratchpadRefill has written. With a final
// four from the database it deletes the finalists' rows, so a second call for the same weapon
// needs a new refill first; without one their totals would not be found.
IndividualStep IndividualResults(db::Connection& conn, int w, const standings::Options& o,
                                 const ResultsReportSettings& s) {
    IndividualStep step;
    // The heading says where the rows come from: a weapon marked for override whose workbook could not
    // be read prints the database's figures under the database's round status, as the screen shows.
    const bool fromWorkbook = standings::isWorkbookWeapon(o, w);
    if (fromWorkbook)
        step.reportTitle =
            s.finalStandings ? QStringLiteral("Final Standings") : QStringLiteral("Pool Standings");
    else
        step.reportTitle = standings::RoundStatus(conn, w);
    const standings::FinalFourState ff = standings::LoadFinalFour(conn, w, o.bronzeBout);
    // Fencer number 99 marks an empty place, so a first seed of 99 means there is no final four.
    step.hasFinalFour = ff.finalSeeds[1].fencerNumber != 99;

    // The finalists' totals before their rows leave the scratch table.
    struct Totals {
        bool found = false;
        bool excludedButCount = false;
        QString name, school, v, pct, ts, tr, ind;
    };
    // Indexed by place 1 to 4 like the final four's own arrays; element 0 is unused.
    std::array<Totals, 5> finalists{};
    if (step.hasFinalFour) {
        step.reportTitle = ff.finalFourInProgress ? QStringLiteral("Final Four In Progress")
                                                  : QStringLiteral("Final Standings");
        // Workbook rows have no fencer numbers to look up, so the workbook's finalists stay in the
        // list with the places the workbook gives them.
        if (!fromWorkbook) {
            for (int k = 1; k <= 4; ++k) {
                const int fencer = ff.finalPlaces[size_t(k)].fencerNumber;
                if (fencer == 99) continue;
                // The LEFT JOIN keeps a finalist whose team is not in Teams, with no school name.
                // A finalist without a scratch or roster row gives no result and stays marked as
                // not found.
                db::Statement q = conn.query(
                    "SELECT S.V, S.Pct, S.TS, S.TR, S.Ind, R.FName, R.LName, R.ExcludedButCount, "
                    "T.MediumTeamName FROM ResultsScratchpad S INNER JOIN Roster R ON R.Weapon = S.Weapon "
                    "AND R.FencerNumber = S.FencerNumber LEFT JOIN Teams T ON T.Team = R.Team "
                    "WHERE S.Weapon = ? AND S.FencerNumber = ?",
                    {w, fencer});
                if (!q.next()) continue;
                Totals& t = finalists[size_t(k)];
                t.found = true;
                t.excludedButCount = q.yesNo("ExcludedButCount");
                t.name = q.text("FName") + QLatin1Char(' ') + q.text("LName");
                t.school = q.text("MediumTeamName");
                t.v = QString::number(q.integer("V"));
                t.pct = QString::number(q.real("Pct"), 'f', 3);
                t.ts = QString::number(q.integer("TS"));
                t.tr = QString::number(q.integer("TR"));
                t.ind = standings::IndText(q.integer("Ind"));
            }
            // Takes out every fencer marked as advanced, so that the list below holds the others
            // only. This must follow the loop above, which reads the finalists' totals from the
            // same rows.
            conn.exec("DELETE FROM ResultsScratchpad WHERE Weapon = ? AND FencerNumber IN "
                      "(SELECT FencerNumber FROM Roster WHERE Weapon = ? AND Advanced <> 0)",
                      {w, w});
        }
    }

    ReportLayout layout = IndividualResultsLayout();
    applyCommonSteps(layout, s, 1700);
    const QString weaponName = w >= 0 && w < 6 ? o.weaponNames[size_t(w)] : QString();
    layout.control("lWeapon")->caption = weaponName;
    layout.control("lRoundComplete")->caption = step.reportTitle;
    // With the bronze half hidden, the lowest label left is lSemiScore2, which ends at 3807,
    // within 4000.
    if (!o.bronzeBout) {
        for (const char* name : BronzeControls)
            hideAtTop(layout.control(name));
        layout.reportHeader.height = 4000;
    }
    if (step.hasFinalFour) {
        auto set = [&](const char* name, const QString& text) { layout.control(name)->caption = text; };
        set("lSeed1", ff.finalSeeds[1].fullName);
        set("lSeed2", ff.finalSeeds[2].fullName);
        set("lSeed3", ff.finalSeeds[3].fullName);
        set("lSeed4", ff.finalSeeds[4].fullName);
        set("lSemiWinner1", ff.finalBracket[1].lName);
        set("lSemiScore1", ff.finalBracket[1].score);
        set("lSemiWinner2", ff.finalBracket[2].lName);
        set("lSemiScore2", ff.finalBracket[2].score);
        set("lSemiLoser1", ff.finalBracket[3].lName);
        set("lSemiLoser2", ff.finalBracket[4].lName);
        set("lGoldWinner", ff.finalPlaces[1].fullName);
        set("lGoldScore", ff.finalPlaces[1].score);
        set("lBronzeWinner", ff.finalPlaces[3].fullName);
        set("lBronzeScore", ff.finalPlaces[3].score);
        set("lPlace3", o.bronzeBout ? QStringLiteral("3") : QStringLiteral("3T"));
        set("lPlace4", o.bronzeBout ? QStringLiteral("4") : QStringLiteral("3T"));
        if (fromWorkbook) {
            HideReportLabels(layout);
        } else {
            for (int k = 1; k <= 4; ++k) {
                const Totals& t = finalists[size_t(k)];
                auto row = [&](const char* prefix, const QString& text) {
                    layout.control(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(k))->caption = text;
                };
                if (!t.found) continue;
                // An excluded finalist whose bouts still count keeps the place, but the notice
                // stands in for the name and the school and figures stay blank.
                if (t.excludedButCount) {
                    row("lName", FencerExcluded);
                    continue;
                }
                row("lName", t.name);
                row("lSchool", t.school);
                row("lV", t.v);
                row("lPct", t.pct);
                row("lTS", t.ts);
                row("lTR", t.tr);
                row("lInd", t.ind);
            }
        }
    } else {
        // Without a final four only the title, logo, weapon and status remain. The status line
        // ends at 2247, well inside the new height.
        for (Control& c : layout.reportHeader.controls)
            if (c.name != QLatin1String("lTournamentYear") && c.name != QLatin1String("lWeapon") &&
                c.name != QLatin1String("lRoundComplete") && c.name != QLatin1String("imgLogo"))
                hideAtTop(&c);
        layout.reportHeader.height = 3300;
        HideReportLabels(layout);
    }

    // The four finalists are no longer in the table, so the places of the rest start at 5. The
    // blank after the 4 is needed, as "%1AS" in the query has none of its own.
    const QString plus = step.hasFinalFour && !fromWorkbook ? QStringLiteral("+ 4 ") : QString();
    // Column 2 is the place, counted as one more than the rows with a larger RankOrder. The
    // indicator gets a plus sign from zero up, so 12 prints as "+12" and -3 as "-3". arg()
    // replaces just the %1: the percent sign in '%.3f' has no digit after it and is left alone.
    const ReportData data = ReportData::fromQuery(
        conn,
        // ResultsRanked's places; rows that share one in the order the refill wrote them (the standings').
        QStringLiteral("SELECT Weapon, (SELECT COUNT(RR1.FencerNumber) + 1 FROM ResultsScratchpad RR1 "
                       "WHERE RR1.Weapon = S.Weapon AND S.RankOrder < RR1.RankOrder) %1AS Place, "
                       "FencerNumber, Name, MediumTeamName, V, printf('%.3f', Pct) AS PctV, "
                       "iif(Ind >= 0, '+', '') || Ind AS Indic, TS, TR "
                       "FROM ResultsScratchpad S WHERE Weapon = ? ORDER BY 2, S.rowid")
            .arg(plus),
        {w});
    step.doc = runBandedReport(
        layout, data, RunOptions{QStringLiteral("ZEVA Individual Results - ") + weaponName, s.now.date()});
    return step;
}

// ---- the bout table ----

Grid BoutTableGrid(const bouttable::BoutTable& table) {
    using namespace bouttable;
    // Turns the bout table into a printable grid. The table counts columns from 1 and the grid
    // from 0, hence the c - 1 wherever the grid is addressed.
    Grid g(Rows + 1, Columns); // row 0 the headings; grid column c-1 holds the table's column c
    constexpr int Unit = 120;  // twips per character unit of the grid
    auto width = [](double units) { return int(std::lround(units * Unit)); };
    for (int c = 1; c <= Columns; ++c) {
        // The tests are independent, so a later match replaces the default: 2.5 units are 300
        // twips, the name's 18.12 are 2174. The fencer number stays in the grid but has no width.
        double units = 2.5;
        if (c == NameColumn) units = 18.12;
        if (c == FencerNumberColumn) units = 0;
        if (c == SchoolColumn) units = 10.87;
        if (c == 29) units = 0.35;
        if (c == TSColumn || c == TRColumn) units = 3.5;
        if (c == IndColumn) units = 3.62;
        g.columnWidths[size_t(c - 1)] = width(units);
    }
    g.rowHeights[size_t(Rows)] = 0; // row 25 is never shown
    const QColor light(0xD8, 0xD8, 0xD8), dark(0x80, 0x80, 0x80);
    for (int r = 0; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c) {
            GridCell& cell = g.cell(r, c - 1);
            cell.text = r == 0 ? Headings()[size_t(c)] : table.at(r, c);
            cell.align = c == NameColumn                        ? Align::Left
                         : (c == IndColumn || c == PlaceColumn) ? Align::Right
                                                                : Align::Center;
            if (r == 0) {
                cell.hasFont = true;
                cell.font = g.font;
                cell.font.bold = true;
                // Headings are centred even over the right-aligned columns, and the continue keeps
                // the shading below off the heading row.
                cell.align = c == NameColumn ? Align::Left : Align::Center;
                continue;
            }
            if (c == NumberColumn || c == 29) cell.background = light;
            // Darkens the diagonal, where a fencer would meet himself: row 1 in the first bout
            // column, row 3 two columns further. It is set last, so it would win over the light
            // shading.
            if (r <= 24 && c == FirstBoutColumn + r - 1) cell.background = dark;
        }
    return g;
}

// Lays out the bout table of one weapon on a single landscape page. It has to run after
// IndividualResults for that weapon, which removes the finalists the place offset below allows
// for.
Document DoGrid(db::Connection& conn, int weapon, const QString& reportTitle, const standings::Options& o,
                const ResultsReportSettings& s) {
    // The places outside the final four as the scratch table ranks them (plus the four finalists).
    standings::IndividualStandings places;
    // The same test as the individual step, which took the finalists out of the scratch table.
    const bool hasFinalFour =
        standings::LoadFinalFour(conn, weapon, o.bronzeBout).finalSeeds[1].fencerNumber != 99;
    db::Statement q = conn.query("SELECT FencerNumber, Rank FROM ResultsRanked WHERE Weapon = ?", {weapon});
    while (q.next()) {
        standings::IndividualRow row;
        row.fencerNumber = QString::number(q.integer(0));
        // The ranks count from 1 among the fencers left in the scratch table, so with a final four
        // the first of them gets place 5.
        row.place = QString::number(q.integer(1) + (hasFinalFour ? 4 : 0));
        places.rows.push_back(row);
    }
    const bouttable::BoutTable table = bouttable::FillGrid(conn, weapon, false, places, o.bronzeBout);
    const QString name = weapon >= 0 && weapon < 7 ? WeaponsOf(conn).names[size_t(weapon)] : QString();
    GridPrintOptions opt;
    opt.jobName = QStringLiteral("ZEVA Results - ") + name;
    opt.header = boutTableHeaderCode(s.year, name, reportTitle);
    opt.footer = systemFooterCode(s.legalNotice);
    opt.page.orientation = QPageLayout::Landscape;
    opt.fitToPage = true;
    return layoutGrid(BoutTableGrid(table), opt);
}

// ---- the run ----

QString WorkbookNotPrintedText(const standings::PrintChoice& choice, const standings::Options& o) {
    // When only grids are printed there are no individual reports the notice could be about. An
    // empty text means there is nothing to tell.
    if (choice.gridOnly) return QString();
    QStringList names;
    // Names just the weapons that are marked for override and still do not count as workbook
    // weapons, which are the ones IndividualResults prints from the database.
    for (int w : choice.weaponList())
        if (w >= 0 && w < 6 && o.weaponOverride[size_t(w)] && !standings::isWorkbookWeapon(o, w))
            names << o.weaponNames[size_t(w)];
    if (names.isEmpty()) return QString();
    return "The override workbook could not be read: the individual results of " + names.join(", ") +
           " are printed from the database.";
}

namespace {

struct LaidOutRun {
    std::vector<Document> jobs;
    QString reportTitle; // the last weapon's
};

// Every job of the run laid out, in print order, with the scratch tables refilled in one transaction
// (one disk sync, not one per statement) that is committed before the function returns; the standings
// do not read those tables, so their kept rows stay.
LaidOutRun layOutRun(db::Connection& conn, const standings::PrintChoice& choice, const standings::Options& o,
                     const ResultsReportSettings& s) {
    LaidOutRun run;
    db::WriteScope scratch(conn, standings::ScratchTablesScope);
    const standings::EngineRun engineRun;
    // Opened before the refills, which see it and open none of their own. Nothing is committed
    // until every job has been laid out.
    db::Transaction tx(conn);
    // All three kinds share one scratch table, so each report is laid out in full before the next
    // refill replaces its rows.
    for (int kind = 0; kind < 3; ++kind)
        if (choice.teams[size_t(kind)]) run.jobs.push_back(TeamResults(conn, kind, o, s));
    const std::vector<int> weapons = choice.weaponList();
    if (!weapons.empty()) ResultsScratchpadRefill(conn, o);
    for (int w : weapons) {
        // Runs even when only the grid is wanted: it provides the title for DoGrid and takes the
        // finalists out of the scratch table. Its document is then simply not added to the jobs.
        IndividualStep step = IndividualResults(conn, w, o, s);
        run.reportTitle = step.reportTitle;
        if (!choice.gridOnly) run.jobs.push_back(std::move(step.doc));
        // The grid is filled from the database, so a weapon marked for override gets none, even if
        // its workbook could not be read.
        if (choice.grid && !o.weaponOverride[size_t(w)])
            run.jobs.push_back(DoGrid(conn, w, run.reportTitle, o, s));
    }
    tx.commit();
    return run;
}

} // namespace

// Prints the jobs in order and stops at the first one the callback refuses, naming it in the
// failure; the jobs before it have already been handed over. On success it returns the title of
// the last weapon, which is empty when only team tables were chosen.
Outcome<QString> RunResultsPrint(db::Connection& conn, const standings::PrintChoice& choice,
                                 const standings::Options& o, const ResultsReportSettings& s,
                                 const std::function<bool(const Document&)>& print) {
    // The print target may wait for the operator (where the PDFs went, a failure): by then nothing is
    // held on the file.
    const LaidOutRun run = layOutRun(conn, choice, o, s);
    for (const Document& doc : run.jobs)
        if (!print(doc))
            return Failure{QStringLiteral("The printout \"%1\" was not printed.").arg(doc.jobName)};
    return run.reportTitle;
}

} // namespace print

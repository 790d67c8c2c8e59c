// The standings engine: one order for screen, paper and seeding, and what it keeps between writes.
#include "TestSupport.h"
#include "core/app/OpenChampionship.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"
#include "core/entry/DualSave.h"
#include "core/entry/FinalFour.h"
#include "core/entry/PoolGrid.h"
#include "core/printing/ResultsReports.h"
#include "core/publish/ExportRun.h"
#include "core/publish/ResultHtml.h"
#include "core/publish/StandingsProviders.h"
#include "core/results/StandingsEngine.h"
#include "core/setup/InjuryRule.h"
#include "core/setup/Roster.h"
#include "core/setup/SetupTables.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace standings;

namespace {
// Fetches the connection from the context at each use, so after another championship is opened the
// helpers work on that one, and conn().path() gives the new path.
db::Connection& conn() {
    return Ctx().dbConn;
}
using testing_support::setFlag;
// Here the rule has no default: each caller states the injury rule it computes with.
Options options(int wdRule) {
    Options o = optionsFromContext(conn());
    o.wdRule = wdRule;
    return o;
}

// The fencer numbers of the screen's rows (finalists left out), by name for a workbook weapon.
QStringList screenOrder(const IndividualStandings& s) {
    // Workbook rows have no fencer number, so the name stands in for it. The printed order uses
    // the same key, which makes the two lists comparable.
    QStringList out;
    for (const auto& r : s.rows)
        if (r.advanced != QLatin1String("True")) out << (s.fromWorkbook ? r.name : r.fencerNumber);
    return out;
}

// The printed individual results' rows in print order, as fencer numbers (names for a workbook weapon).
QStringList printedOrder(int w, const Options& o, const QMap<QString, QString>& numberOfName) {
    // The scratch tables are refilled with the same options just before the report is built, so
    // the printout cannot show rows left from an earlier call with another rule or weapon source.
    print::ResultsScratchpadRefill(conn(), o);
    print::ResultsReportSettings settings;
    settings.now = QDateTime(QDate(2025, 3, 1), QTime(10, 0));
    const print::IndividualStep step = print::IndividualResults(conn(), w, o, settings);
    // Goes through all texts of the document and keeps those that are exactly a known name;
    // headings and figures drop out. A name printed twice would appear twice and make the
    // comparison fail, so the names in the map must not occur elsewhere on the page.
    QStringList out;
    for (const QString& t : step.doc.texts())
        if (numberOfName.contains(t)) out << numberOfName.value(t);
    return out;
}

// The key is first name, blank, last name, the form in which the printout shows a fencer. Two
// fencers with the same full name would share one entry, and the later one would win.
QMap<QString, QString> numbersOfNames(int w) {
    QMap<QString, QString> m;
    db::Statement q =
        conn().query("SELECT FName || ' ' || LName, FencerNumber FROM Roster WHERE Weapon = ?", {w});
    while (q.next())
        m[q.text(0)] = QString::number(q.integer(1));
    return m;
}

// Victories and percentage are passed separately and not checked against the fixed 4 bouts, so a
// caller has to keep them consistent, as with 2 and 0.5. The indicator is derived from the
// touches.
WorkbookStandingRow sheetRow(const char* first, const char* last, const char* pl, int v, double pct, int ts,
                             int tr, bool excluded = false) {
    WorkbookStandingRow r;
    r.fName = first;
    r.lName = last;
    r.pl = pl;
    r.v = v;
    r.vPct = pct;
    r.bouts = 4;
    r.ts = ts;
    r.tr = tr;
    r.ind = ts - tr;
    r.excluded = excluded;
    r.mediumTeamName = "S1";
    return r;
}

// Everything the three readers show of the whole championship, as text: every weapon's standings and
// the team tables (the screen), the result page with grids (the files) and the printed results.
QString everything() {
    // Built in a lambda called on the spot so that the options can be const: the workbook
    // belonging to the open file is loaded into them first, and the screen, the files and the
    // printout then all work from the same set.
    const Options o = [] {
        Options x = optionsFromContext(conn());
        loadWorkbookInto(x, conn().path(), {});
        return x;
    }();
    QStringList out;
    for (int w = 0; w < 6; ++w) {
        const IndividualStandings s = ShowIndividual(conn(), w, o);
        out << s.roundStatus << s.finalFour.finalFourSummary;
        for (const auto& r : s.rows)
            out << QStringList{r.place, r.name, r.school, r.vb, r.pctText(), r.ind}.join('|');
    }
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& r : ShowTeams(conn(), kind, o).rows)
            out << QStringList{r.place, r.school, r.total, r.left, QString::number(r.xtra)}.join('|');
    // The page gets its standings from providers built on the same connection and options, so a
    // difference between screen and file would come from the code and not from the input.
    publish::ExportContext context = publish::ExportContextFromCtx();
    const publish::ResultPage page = publish::BuildResultPage(
        conn(), {"HTMLG", 0, false}, context, publish::StandingsProviders(conn(), o, conn().path()));
    out << publish::ResultHtmlLines(page);
    print::ResultsReportSettings settings;
    // The print time is fixed because the results of separate calls are compared for equality; a
    // running clock would make two equal championships differ.
    settings.now = QDateTime(QDate(2025, 3, 1), QTime(10, 0));
    standings::PrintChoice choice;
    choice.teams = {true, true, true};
    choice.weapons = {true, true, true, true, true, true};
    choice.grid = true;
    (void)print::RunResultsPrint(conn(), choice, o, settings, [&](const print::Document& d) {
        // Collects the texts of each document handed over, in order, so the sequence of the
        // printed pages is part of the result too.
        out << d.texts();
        return true;
    });
    return out.join('\n');
}

// The process's open descriptors on the file (its links under /proc/self/fd).
int descriptorsOn(const QString& path) {
    // The links under /proc point at resolved paths, so the file's path must be resolved as well,
    // or a temporary folder reached through a link would never match. The file has to exist, since
    // canonicalFilePath is empty otherwise.
    const QString file = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Compares whole paths, so a side file next to the database does not count. Without /proc, as
    // on other systems than Linux, the list is empty and the result is 0.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == file) ++n;
    return n;
}
} // namespace

// Each case starts from a fresh drawn championship with the read counters at zero. The tests rely
// on two things: the counters tell how often the engine went to the database, and forget() drops
// what it keeps, so the next call is a cold read to compare with.
class tst_standings_engine : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        conn().exec("UPDATE Teams SET MediumTeamName = 'S' || Team");
        // Comes last, so that reads made while the championship is set up do not count towards the
        // test.
        ResetReadCounts();
    }
    void cleanup() {
        // The connection is closed before the temporary folder goes, so the file is not deleted
        // while it is still open. Qt Test calls this after a failed case as well, which keeps one
        // case from leaving its championship to the next.
        conn().close();
        m_dir.reset();
    }

    // The screen, the printed results and the seeding proposal list the fencers in one order.
    void oneOrder_data() {
        QTest::addColumn<int>("wdRule");
        QTest::addColumn<bool>("exclusions");
        QTest::addColumn<bool>("workbook");
        QTest::newRow("ties, rule 0") << 0 << false << false;
        QTest::newRow("exclusions, rule 0") << 0 << true << false;
        QTest::newRow("injured, rule 2") << 2 << true << false;
        QTest::newRow("injured, rule 3") << 3 << true << false;
        QTest::newRow("injured, rule 6") << 6 << true << false;
        QTest::newRow("workbook weapon") << 0 << false << true;
    }
    // The screen's order is the reference. The printout is compared with it in all cases, the
    // seeding for a weapon computed from the database.
    void oneOrder() {
        QFETCH(int, wdRule);
        QFETCH(bool, exclusions);
        QFETCH(bool, workbook);
        using testing_support::storeBout;
        // A circle of three with equal figures, a pair tied on everything, names that differ in case.
        storeBout(0, 0, 1, 5, 3);
        storeBout(0, 1, 2, 5, 3);
        storeBout(0, 2, 0, 5, 3);
        // Fencers 9 and 11 both win 5:4, and 10 and 12 both lose 4:5, so in each pair the name
        // decides: Last9 before zeta, Alpha before Last10.
        storeBout(0, 9, 10, 5, 4);
        storeBout(0, 11, 12, 5, 4);
        storeBout(0, 3, 6, 5, 0);
        storeBout(0, 3, 7, 5, 0);
        storeBout(0, 8, 3, 5, 0);
        // Without the exclusions this bout counts and puts fencer 0 at 1/3, behind the other two
        // of the circle. With them fencer 13 is out, and the three are level at 1/2.
        storeBout(0, 13, 0, 5, 0);
        storeBout(0, 14, 15, 5, 2);
        storeBout(0, 5, 4, 5, 1);
        // Gives fencer 4 a bout that counts whatever the rule does with his bout against 5, who is
        // injured in the rows with exclusions.
        storeBout(0, 4, 16, 5, 1);
        conn().exec("UPDATE Roster SET LName = 'zeta' WHERE Weapon = 0 AND FencerNumber = 11");
        conn().exec("UPDATE Roster SET LName = 'Alpha' WHERE Weapon = 0 AND FencerNumber = 12");
        if (exclusions) {
            setFlag(0, 13, "Excluded");
            setFlag(0, 14, "ExcludedButCount");
            setFlag(0, 5, "Injury");
        }
        Options o = options(wdRule);
        if (workbook) {
            o.weaponOverride[0] = true;
            o.overrideList = "0";
            // The places are out of order, and three rows share 2T: Elm has +2, while Birch and
            // Abel are equal in every figure, so the readers must break that tie alike. Dunn is
            // excluded.
            o.workbookStandings[0] = {
                sheetRow("Cy", "Cole", "3", 1, 0.25, 5, 9),  sheetRow("Bo", "Birch", "2T", 2, 0.5, 9, 9),
                sheetRow("Al", "Arden", "1", 4, 1.0, 20, 4), sheetRow("Ax", "Abel", "2T", 2, 0.5, 9, 9),
                sheetRow("Ed", "Elm", "2T", 2, 0.5, 10, 8),  sheetRow("Di", "Dunn", "", 0, 0, 0, 20, true)};
        }
        const IndividualStandings s = ShowIndividual(conn(), 0, o);
        const QStringList screen = screenOrder(s);
        // Two empty lists would compare equal, so a minimum is required first. The workbook case
        // reaches exactly 5: six rows less the excluded one.
        QVERIFY(screen.size() >= 5);
        QMap<QString, QString> names = numbersOfNames(0);
        // The names of the workbook are not in the roster, so each is added as its own key,
        // matching what screenOrder returns for such a weapon.
        if (workbook)
            for (const auto& r : s.rows)
                names[r.name] = r.name;
        QCOMPARE(printedOrder(0, o, names), screen);
        // An override weapon's seeding lists its roster alphabetically; a database weapon's follows the
        // standings.
        if (!workbook) {
            QStringList seeding;
            // Gets the rule directly and not through the options, so the same wdRule must be
            // passed here as was put into o, or the orders could differ for a good reason.
            for (const auto& r : finalfour::LoadStandings(conn(), 0, wdRule, false))
                seeding << QString::number(r.fencerNumber);
            QCOMPARE(seeding, screen);
        }
    }

    // What the engine handed out stays as it was while it is held, whatever another program commits
    // and the engine reads again meanwhile; a save of results patches a copy, not the rows held.
    void heldRowsStayAsHandedOut_data() {
        QTest::addColumn<QString>("write");
        QTest::newRow("another connection") << "other";
        QTest::newRow("a dual save") << "dual";
    }
    // Keeps the shared pointers and, beside them, copies by value. A pointer alone would show a
    // change made in place as if it had always been there; the copies record the state before the
    // write.
    void heldRowsStayAsHandedOut() {
        QFETCH(QString, write);
        testing_support::fenceRounds(0, 1);
        const Options o = options(0);
        const std::shared_ptr<const WeaponData> held = TheEngine().weapon(conn(), 0);
        const std::shared_ptr<const SharedData> heldShared = TheEngine().shared(conn());
        const std::shared_ptr<const Tallies> heldTallies = KeptTallies(conn(), 0, 0);
        const WeaponData rows = *held;
        const SharedData shared = *heldShared;
        const std::vector<FencerTally> tallies = heldTallies->fencers;
        if (write == QLatin1String("other")) {
            // A second connection to the same file stands for another program: its commit does not
            // pass through the program's own save functions. It changes both the results and the
            // school names, so the weapon's data and the shared data both go out of date.
            db::Connection other;
            other.open(conn().path());
            other.exec("UPDATE Results SET Touches = 1 WHERE Weapon = 0");
            other.exec("UPDATE Teams SET MediumTeamName = 'X' || Team");
        } else {
            const auto pair = testing_support::scheduledPairs(0, 0).front();
            DualMatchupSave bouts{};
            // A bout that fenceRounds already stored, saved again with the second fencer winning
            // 5:1. The braces on the declaration clear the other entries of the matchup.
            bouts[0] = {true, pair.first, pair.second, 1, 5, false, true};
            SaveDualResults(conn(), 0, bouts);
        }
        const std::shared_ptr<const WeaponData> fresh = TheEngine().weapon(conn(), 0);
        // These two calls make the engine compute from the new rows, which is when it could
        // overwrite or release something still held here.
        ShowIndividual(conn(), 0, o);
        KeptTallies(conn(), 0, 0);
        // Shows that the write really arrived. Without a new serial and different results, the
        // checks on the held rows would pass even if nothing had happened.
        QVERIFY(fresh->serial != rows.serial);
        QVERIFY(fresh->results != rows.results);
        QCOMPARE(held->serial, rows.serial);
        QVERIFY(*held == rows);
        QVERIFY(*heldShared == shared);
        // Checked before the loop, which uses one index for both lists.
        QCOMPARE(heldTallies->fencers.size(), tallies.size());
        for (size_t i = 0; i < tallies.size(); ++i) {
            const FencerTally& t = heldTallies->fencers[i];
            QCOMPARE(t.fencer, tallies[i].fencer);
            // A tally refers to its fencer and school by pointer. The pointer must be the same as
            // before, and what it points to must still equal the copy, so rows replaced or patched
            // underneath a held tally would be noticed.
            QVERIFY(*t.fencer == *rows.fencer(t.fencer->fencerNumber));
            QCOMPARE(t.school->mediumTeamName, shared.school(t.fencer->team)->mediumTeamName);
            QCOMPARE(std::tuple(t.v, t.bouts, t.ts, t.tr),
                     std::tuple(tallies[i].v, tallies[i].bouts, tallies[i].ts, tallies[i].tr));
        }
    }

    // A championship closed for another (File > New, File > Open) leaves nothing open on its file,
    // also after every reader of the standings ran on it.
    void closedFileIsClosed_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("a new file") << false;
        QTest::newRow("another file opened") << true;
    }
    // Counts the open descriptors of the process, so a connection or statement that some reader
    // left open is found even if no object in the test refers to it.
    void closedFileIsClosed() {
        QFETCH(bool, open);
        // Taken as a copy now, because conn().path() names the second file after the switch.
        const QString first = conn().path();
        const QString second = m_dir->filePath("ZEVA2026.mdb");
        if (open) {
            // Creating the second file also opens it, so the first has to be opened again before
            // the readers run. Afterwards the second exists on disk, as opening it later requires.
            testing_support::createAndOpen(second);
            QVERIFY(OpenChampionship(first));
        }
        testing_support::fenceRounds(0, 2);
        everything();
        finalfour::LoadStandings(conn(), 0, 0, false);
        // Proves that the count works while the file is open; otherwise the 0 expected after the
        // switch would mean nothing.
        QVERIFY(descriptorsOn(first) > 0);
        if (open)
            QVERIFY(OpenChampionship(second));
        else
            testing_support::createAndOpen(second);
        QCOMPARE(conn().path(), second);
        QCOMPARE(descriptorsOn(first), 0);
        // Exactly one: the new championship is open on the program's connection and nowhere else.
        QCOMPARE(descriptorsOn(second), 1);
    }

    // A computation reads each weapon once; what it read is kept until a write.
    void readsOnceAndKeeps() {
        // init() draws weapon 0, so the other five are seeded here to give all six something to
        // read.
        for (int w = 1; w < 6; ++w)
            testing_support::seedDrawnWeapon(w);
        testing_support::fenceRounds(0, 6);
        testing_support::fenceRounds(3, 2);
        // First the kept data goes, then the counters return to zero, so the first pass starts
        // cold and the count covers the computations alone.
        TheEngine().forget();
        ResetReadCounts();
        const Options o = options(2);
        // In three passes each weapon is asked for at least three times, and weapon 0 twice more
        // per pass for its grid. A count of 1 is possible only if the rows are kept between the
        // calls.
        for (int pass = 0; pass < 3; ++pass) {
            for (int w = 0; w < 6; ++w)
                ShowIndividual(conn(), w, o);
            for (int kind = 0; kind < 3; ++kind)
                ShowTeams(conn(), kind, o);
            bouttable::FillGrid(conn(), 0, true, ShowIndividual(conn(), 0, o), false);
        }
        for (int w = 0; w < 6; ++w)
            QCOMPARE(WeaponReads(w), 1);
        QCOMPARE(SharedReads(), 1);
        // A printout writes its scratch tables only: nothing is read again.
        standings::PrintChoice choice;
        // Weapons 0 and 3 are the two that were fenced, so their printouts have bouts in the grid.
        choice.weapons = {true, false, false, true, false, false};
        choice.grid = true;
        QVERIFY(print::RunResultsPrint(conn(), choice, o, {}, [](const print::Document&) { return true; }));
        ShowIndividual(conn(), 0, o);
        QCOMPARE(WeaponReads(0), 1);
        QCOMPARE(SharedReads(), 1);
    }

    // A save of results patches the kept rows of its weapon: they are the rows a cold read gives, in
    // its order, and what is computed from them is computed again.
    void patchedRowsAreReadRows_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("dual: a bout turned round") << "turn";
        QTest::newRow("dual: a bout cleared") << "clear";
        QTest::newRow("dual: a new bout") << "new";
        QTest::newRow("dual: one bout twice") << "twice";
        QTest::newRow("pool: a bout turned round") << "pool";
        QTest::newRow("pool: a new bout") << "poolNew";
    }
    // The kept rows after a save are set against those of a cold read, both in their order and in
    // the standings computed from them.
    void patchedRowsAreReadRows() {
        QFETCH(QString, save);
        testing_support::seedDrawnWeapon(1);
        testing_support::fenceRounds(1, 1);
        const auto fenced = testing_support::scheduledPairs(1, 0).front();
        // Round index 3 has not been fenced, as fenceRounds stored one round, so this pair has no
        // rows yet.
        const auto open = testing_support::scheduledPairs(1, 3).front();
        const Options o = options(0);
        // The rows must be in memory before the save; otherwise there would be nothing to patch,
        // and the next call would simply read them.
        ShowIndividual(conn(), 1, o);
        const quint64 serial = TheEngine().weapon(conn(), 1)->serial;
        ResetReadCounts();
        if (save == QLatin1String("pool") || save == QLatin1String("poolNew")) {
            const auto p = save == QLatin1String("pool") ? fenced : open;
            PoolSaveRows rows;
            // A bout takes two rows, one from each fencer's side, so both are deleted and both
            // written: 2 touches and a defeat for the first, 5 and a victory for the second. For
            // the new bout the deletes match no row, which must do no harm to the kept ones.
            rows.deletes = {{p.first, p.second}, {p.second, p.first}};
            rows.inserts = {{p.first, p.second, false, 2}, {p.second, p.first, true, 5}};
            SavePoolResults(conn(), 1, rows);
        } else {
            DualMatchupSave bouts{};
            const auto p = save == QLatin1String("new") ? open : fenced;
            const bool decided = save != QLatin1String("clear");
            // The last value tells whether the bout is decided. When it is false, as in the
            // "clear" case, the bout's rows go instead of being replaced.
            bouts[0] = {true, p.first, p.second, 1, 5, false, decided};
            // The same pair again from the other side with a contrary result, 5:4 for the first
            // fencer after 1:5. The patch must settle on the same outcome as the database does.
            if (save == QLatin1String("twice")) bouts[1] = {true, p.second, p.first, 4, 5, false, true};
            if (save == QLatin1String("new"))
                bouts[1] = {true, fenced.first, fenced.second, 5, 0, true, false};
            SaveDualResults(conn(), 1, bouts);
        }
        const WeaponData patched = *TheEngine().weapon(conn(), 1);
        // No read since the reset: what the engine returns comes from the patch. The new serial
        // below is what tells a stale computation from a current one.
        QCOMPARE(WeaponReads(1), 0);
        QVERIFY(patched.serial != serial);
        // Computed before forget(), so from the patched rows. The same call further down works
        // from the rows read cold, and the two results must match.
        const IndividualStandings after = ShowIndividual(conn(), 1, o);
        TheEngine().forget();
        const WeaponData cold = *TheEngine().weapon(conn(), 1);
        QCOMPARE(WeaponReads(1), 1);
        // Writes the rows as text in their stored order, so a row patched into the wrong position
        // is a difference too. Missing touches become "-", which keeps them apart from 0.
        auto rowsOf = [](const WeaponData& w) {
            QStringList out;
            for (const ResultData& r : w.results)
                out << QStringLiteral("%1:%2:%3:%4")
                           .arg(r.fencerNumber)
                           .arg(r.opponent)
                           .arg(r.victory)
                           .arg(r.touches ? QString::number(*r.touches) : QStringLiteral("-"));
            return out;
        };
        QCOMPARE(rowsOf(patched), rowsOf(cold));
        // The index must follow the rows as well: with the right rows and an old index, a lookup
        // would still end at the wrong bout.
        QVERIFY(patched.resultIndex == cold.resultIndex);
        const IndividualStandings fresh = ShowIndividual(conn(), 1, o);
        QCOMPARE(after.rows.size(), fresh.rows.size());
        for (size_t i = 0; i < fresh.rows.size(); ++i)
            QCOMPARE(after.rows[i].place + after.rows[i].name + after.rows[i].vb,
                     fresh.rows[i].place + fresh.rows[i].name + fresh.rows[i].vb);
    }

    // After every kind of write, the standings, the result page and the printout show what a cold
    // computation shows, and not what they showed before; a save of one weapon reads no other weapon
    // again, and a save of results reads none: the kept rows follow the rows it wrote.
    void everyWriteIsSeen_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("weaponReadAgain"); // -1: every weapon; 6: none
        QTest::newRow("dual save") << "dual" << 6;
        QTest::newRow("pool save") << "pool" << 6;
        QTest::newRow("final-four seeding") << "seeding" << 0;
        QTest::newRow("final-four bracket") << "bracket" << 0;
        QTest::newRow("exclusion in the roster") << "exclusion" << -1;
        QTest::newRow("extras under rule 1") << "extras" << -1;
        QTest::newRow("injury rule") << "rule" << -1;
        QTest::newRow("school name") << "school" << -1;
        QTest::newRow("weapon name") << "weapon" << -1;
        QTest::newRow("another connection") << "other" << -1;
    }
    // The pattern in each case is the same: fill the engine, reset the counters, do one write,
    // then check that the output changed, which weapons were read again and that a cold
    // computation gives the same text.
    void everyWriteIsSeen() {
        QFETCH(QString, write);
        QFETCH(int, weaponReadAgain);
        for (int w = 1; w < 3; ++w)
            testing_support::seedDrawnWeapon(w);
        testing_support::fenceRounds(0, 6);
        testing_support::fenceRounds(1, 1);
        testing_support::fenceRounds(2, 1);
        // Set before the first snapshot, so that the change of rule is not itself the difference
        // found. The extras need rule 1 to show up in the output.
        SaveInjuryRule(conn(), write == QLatin1String("extras") ? 1 : 0);
        const QString before = everything();
        ResetReadCounts();
        const auto pair = testing_support::scheduledPairs(1, 0).front();
        if (write == QLatin1String("dual")) {
            // The bout turned round: the other fencer wins it.
            DualMatchupSave bouts{};
            bouts[0] = {true, pair.first, pair.second, 1, 5, false, true};
            SaveDualResults(conn(), 1, bouts);
        } else if (write == QLatin1String("pool")) {
            const auto p = testing_support::scheduledPairs(2, 0).front();
            PoolSaveRows rows;
            rows.deletes = {{p.first, p.second}, {p.second, p.first}};
            rows.inserts = {{p.first, p.second, false, 2}, {p.second, p.first, true, 5}};
            SavePoolResults(conn(), 2, rows);
        } else if (write == QLatin1String("seeding")) {
            finalfour::SaveSeeding(conn(), 0, {0, 1, 2, 3});
        } else if (write == QLatin1String("bracket")) {
            // The update below needs a bracket to work on. The second round of everything() then
            // takes in the seeding and fills the engine again, so the reset counters cover the
            // bracket alone.
            finalfour::SaveSeeding(conn(), 0, {0, 1, 2, 3});
            everything();
            ResetReadCounts();
            // A semifinal decided as the final-four window saves it: inside the weapon's write scope.
            db::WriteScope scope(conn(), 0);
            // The scope object lives until the end of this branch, so the update lies wholly
            // inside it. It names weapon 0, and accordingly only that weapon may be read again.
            conn().exec(
                "UPDATE FinalFour SET Winner = TopFencer, Score = '15-3' WHERE Weapon = 0 AND Bout = 0");
        } else if (write == QLatin1String("exclusion")) {
            std::vector<RosterRow> rows = LoadRoster(0);
            for (RosterRow& r : rows)
                if (r.fencerNumber == 4) {
                    r.exclusion = ExclInPool;
                    // The row is marked as changed by hand, along with the new exclusion, before
                    // the whole list is passed to the save.
                    r.changed = true;
                }
            SaveRosterRows(0, rows);
        } else if (write == QLatin1String("extras")) {
            WriteExtras(conn(), 0, 5, 40);
        } else if (write == QLatin1String("rule")) {
            // A rule has an effect only where a fencer is injured, so one is flagged first. The
            // engine is then emptied and filled again, which leaves the saved rule as the one
            // write being counted.
            setFlag(0, 2, "Injury");
            TheEngine().forget();
            everything();
            ResetReadCounts();
            SaveInjuryRule(conn(), 6);
        } else if (write == QLatin1String("school")) {
            // The result is dereferenced without a check, so school 3 must exist in the drawn
            // championship. Both names are changed, since the readers may show the short or the
            // long one.
            schools::School s = *schools::Read(conn(), 3);
            s.medium = "Renamed";
            s.full = "Renamed University";
            schools::Save(conn(), 3, s);
        } else if (write == QLatin1String("weapon")) {
            conn().exec("UPDATE Weapons SET WeaponName = 'Renamed Saber' WHERE Weapon = 0");
            ReloadChampionshipWeapons(); // as every write of the table through the program does
        } else if (write == QLatin1String("other")) {
            db::Connection other;
            other.open(conn().path());
            // Only weapon 2 is changed, yet the data row expects every weapon to be read again: a
            // commit by another connection does not tell which weapon it touched.
            other.exec("UPDATE Results SET Touches = 1 WHERE Weapon = 2");
        }
        const QString after = everything();
        // A write without visible effect would let the comparison with the cold result pass even
        // for an engine that missed it.
        QVERIFY(after != before);
        // The condition takes in both parts before the question mark: -1 expects one read for all
        // three weapons, 0 for weapon 0 alone, and 6 matches none of them. One read is also the
        // upper limit, although everything() asks for each weapon several times.
        for (int w = 0; w < 3; ++w)
            QCOMPARE(WeaponReads(w), weaponReadAgain < 0 || weaponReadAgain == w ? 1 : 0);
        // From here on nothing is kept, so the second text comes wholly from the database.
        // Equality means that no reader worked with a stale row.
        TheEngine().forget();
        QCOMPARE(after, everything());
    }
};

QTEST_MAIN(tst_standings_engine) // the printouts measure their texts
#include "tst_standings_engine.moc"

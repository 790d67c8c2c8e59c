// The schedule window's print commands through the print target: on a machine without a printer each
// sheet is a PDF beside the database that reads right against the draw and the strip names; on a
// printer each sheet is one job in its own orientation.
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/ScheduleSheets.h"
#include "core/setup/BoutOrder.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/PrintSetup.h"
#include "gui/printing/PrintTarget.h"
#include "gui/printing/frmChooseOne.h"
#include "gui/printing/frmPrintSchedule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>

using namespace testing_support;

namespace {

// Whether pdfinfo's page size is wider than high; false when it names none.
bool landscapePage(const QString& info) {
    // Page size is width first: "Page size: 792 x 612 pts" gives 792 > 612 and so landscape. A
    // square page counts as not landscape.
    static const QRegularExpression size("Page size:\\s+([\\d.]+) x ([\\d.]+)");
    const auto m = size.match(info);
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// The pages of a PDF, each as its lines with runs of blanks made single.
std::vector<QStringList> pdfPages(const QString& path) {
    // A page without text is dropped, as is the empty piece that split leaves after the last form
    // feed, so the page counts tested below are of pages with text on them.
    std::vector<QStringList> pages;
    for (const QString& page : pdfText(path).split('\f')) {
        QStringList lines;
        for (const QString& l : page.split('\n'))
            if (!l.simplified().isEmpty()) lines << l.simplified();
        if (!lines.isEmpty()) pages.push_back(lines);
    }
    return pages;
}

// Empty when every expected text stands on a line of its own or a later one, in order; else what is
// missing, with the lines after the last one found.
QString missingInOrder(const QStringList& lines, const QStringList& expected) {
    // The search goes on from the line just found, not the one after it, so that two expected
    // texts may share a line, as a school and a heading beside it do in a two-column sheet. Lines
    // between the expected ones are passed over.
    int at = 0;
    for (const QString& e : expected) {
        int found = -1;
        for (int i = at; i < lines.size() && found < 0; ++i)
            if (lines[i].contains(e)) found = i;
        if (found < 0) return "missing \"" + e + "\" after:\n" + lines.mid(at).join('\n');
        at = found;
    }
    return QString();
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in. In a check
// helper that ends the helper; the test that called it goes on but is marked failed. A braced list
// with commas must be wrapped in parentheses to pass as one argument.
#define VERIFY_IN_ORDER(lines, expected)                                                                     \
    do {                                                                                                     \
        const QString why = missingInOrder(lines, expected);                                                 \
        QVERIFY2(why.isEmpty(), qPrintable(why));                                                            \
    } while (false)

// The strip name of a strip set in a round.
QString stripName(int weapon, int round, int stripSet) {
    // Rounds count from 0 here: 0 to 3 are the first day and read StripName, 4 to 6 are the second
    // day and read StripName2.
    return conn()
        .scalar(round < 4 ? "SELECT StripName FROM StripNumbers WHERE Weapon = ? AND StripSet = ?"
                          : "SELECT StripName2 FROM StripNumbers WHERE Weapon = ? AND StripSet = ?",
                {weapon, stripSet})
        .toString();
}

// "3/4" gives 3, "5A" gives 5 and "Blue" gives 0, so names without a leading number sort ahead of
// the numbered ones.
int leadingNumber(const QString& name) {
    static const QRegularExpression digits("^\\s*(\\d+)");
    const auto m = digits.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A pairing as the sheets print it. Groups count from 0, and strip holds the name for the round's
// day, not the strip set's number.
struct Matchup {
    int stripSet;
    QString strip;
    int group1, group2;
};

// The round's matchups between two groups, by the strips' leading numbers, then their names.
std::vector<Matchup> matchups(int weapon, int round) {
    // Schedule is read without a weapon condition: both weapons share the pairings and differ in
    // their strip names alone. Rows that pair a group with itself are left out.
    std::vector<Matchup> out;
    auto q = conn().query(
        "SELECT Stripset, Group1, Group2 FROM Schedule WHERE Round = ? AND Group1 <> Group2", {round});
    while (q.next())
        out.push_back({q.integer(0), stripName(weapon, round, q.integer(0)), q.integer(1), q.integer(2)});
    // Compared by number first, since as plain text "12" would come before "3/4". The names 3/4,
    // 12, Blue and 5A come out as Blue, 3/4, 5A, 12.
    std::sort(out.begin(), out.end(), [](const Matchup& a, const Matchup& b) {
        if (leadingNumber(a.strip) != leadingNumber(b.strip))
            return leadingNumber(a.strip) < leadingNumber(b.strip);
        return a.strip.compare(b.strip, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Takes a group number from 0 to 7: 0 is "Group A", 7 is "Group H".
QString groupName(int g) {
    return QStringLiteral("Group ") + QChar(u'A' + g);
}

QString fencerName(int weapon, int fencer) {
    return conn()
        .scalar("SELECT FName || ' ' || LName FROM Roster WHERE Weapon = ? AND FencerNumber = ?",
                {weapon, fencer})
        .toString();
}

// Call this before the click that opens the chooser; the action has to be waiting by the time the
// dialog is up.
void whenChooserOpens(std::function<void(frmChooseOne*)> act) {
    whenShown<frmChooseOne>(std::move(act));
}

// These must match weapons 0 and 3 as the window names them, since they are part of the job names
// and so of the PDF file names.
const QString MenSaber = QStringLiteral("Men's Saber");
const QString WomenSaber = QStringLiteral("Women's Saber");

} // namespace

// Each test gets a new championship folder and print target from init. m_dir owns the folder, and
// a QTemporaryDir deletes its folder when destroyed, so the PDFs last only until the next init or
// the end of the run.
class tst_schedule_printing : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Two weapons drawn with their bout orders and their own strip names; the women's names differ.
    void twoWeapons() {
        for (int w : {0, 3}) {
            seedDrawnWeapon(w);
            BuildBoutOrder(w);
        }
        // The "W" keeps the two weapons' fencers apart: the competitor pages are matched to a
        // weapon and a fencer by the name at their top alone.
        conn().exec("UPDATE Roster SET FName = 'W' || FName WHERE Weapon = 3");
        // The names mix a slash, a plain number, a word and a number with a letter, so that both
        // the sort order and the printing of names as typed are put to the test.
        nameStrips(0, {"3/4", "12", "Blue", "5A"}, {"8", "7", "6", "5"});
        nameStrips(3, {"21", "22", "23", "24"}, {"Gym A", "Gym B", "31", "30"});
    }

    // The target names a PDF after its job, so the job name is all that is needed to find the
    // file.
    QString pdf(const QString& job) const { return m_dir->filePath(job + ".pdf"); }

    void checkGroupings(int weapon, const QString& name) {
        const auto pages = pdfPages(pdf("ZEVA Groupings - " + name));
        QCOMPARE(int(pages.size()), 1);
        VERIFY_IN_ORDER(pages[0], (QStringList{"2025 ZEVA Championships", name, "Group Assignments"}));
        // Groups A to D in the left column, E to H in the right, members in subgroup order.
        for (int column = 0; column < 2; ++column) {
            // Each column is checked by its own pass from the top of the page, because Group E
            // stands beside Group A and not below Group D; one list from A to H would fail on a
            // correct sheet.
            QStringList expected;
            for (int g = 4 * column; g < 4 * column + 4; ++g) {
                expected << groupName(g);
                auto q =
                    conn().query("SELECT FencerNumber, Team FROM Roster WHERE Weapon = ? AND \"Group\" = ? "
                                 "ORDER BY Subgroup",
                                 {weapon, g});
                while (q.next())
                    expected << abbreviation(q.integer(1)) + " " + fencerName(weapon, q.integer(0));
            }
            // The footer closes both lists, so it has to come no higher than the last member of
            // either column.
            expected << "ZEVA Fencing Championship Scoring System" << LegalNotice();
            VERIFY_IN_ORDER(pages[0], expected);
        }
    }

    void checkSchedule(int weapon, const QString& name) {
        const auto pages = pdfPages(pdf("ZEVA Schedule - " + name));
        QCOMPARE(int(pages.size()), 1);
        VERIFY_IN_ORDER(pages[0], (QStringList{name, "Schedule"}));
        // Rounds 1 to 4 and rounds 5 to 7 are two separate passes; how the two blocks stand to
        // each other on the page is not tested.
        for (const auto& [from, to] : {std::pair{0, 3}, std::pair{4, 6}}) {
            QStringList expected;
            for (int r = from; r <= to; ++r) {
                expected << QStringLiteral("Round %1").arg(r + 1);
                for (const Matchup& m : matchups(weapon, r))
                    expected << QStringLiteral("Strip %1. %2 vs. %3")
                                    .arg(m.strip, groupName(m.group1), groupName(m.group2));
            }
            expected << "Strip numbers may be changed by the bout committee.";
            VERIFY_IN_ORDER(pages[0], expected);
        }
    }

    void checkAnnouncer(int weapon, const QString& name, int day) {
        const auto pages = pdfPages(pdf(QStringLiteral("ZEVA Announcer Day %1 - ").arg(day) + name));
        const int first = day == 1 ? 0 : 4;
        const int last = day == 1 ? 3 : 6;
        // One page per round: 3 - 0 + 1 = 4 on day 1 and 6 - 4 + 1 = 3 on day 2.
        QCOMPARE(int(pages.size()), last - first + 1);
        for (int r = first; r <= last; ++r) {
            QStringList expected{name, "Strip Assignments", QStringLiteral("ROUND %1").arg(r + 1)};
            for (const Matchup& m : matchups(weapon, r)) {
                expected << "STRIP " + m.strip;
                QStringList fencers;
                // Fencers who are injured or excluded in either way are not to be announced, so
                // they are left out of the expected lines.
                auto q = conn().query(
                    "SELECT Roster.FencerNumber, upper(Teams.MediumTeamName) FROM Roster "
                    "JOIN Teams ON Teams.Team = Roster.Team WHERE Weapon = ? AND "
                    "\"Group\" IN (?, ?) AND Injury = 0 AND Excluded = 0 AND ExcludedButCount = 0",
                    {weapon, m.group1, m.group2});
                // Sorted here and not in the query, because the order goes by the school text that
                // AnnouncerSchool returns. Pairs compare by school first, then by the fencer's
                // full name.
                std::vector<std::pair<QString, QString>> lines;
                while (q.next())
                    lines.emplace_back(schedules::AnnouncerSchool(weapon, q.text(1)),
                                       fencerName(weapon, q.integer(0)));
                std::sort(lines.begin(), lines.end());
                for (const auto& [school, fencer] : lines)
                    expected << school + " " + fencer;
            }
            expected << "Strip numbers may be changed by the bout committee.";
            // The pages count from 0 within the day, so round index 4 is page 0 of day 2.
            VERIFY_IN_ORDER(pages[size_t(r - first)], expected);
        }
    }

    void checkDayGrid(int weapon, const QString& name, int day) {
        const QString file = pdf(QStringLiteral("ZEVA Ref Assign Day %1 - ").arg(day) + name);
        QVERIFY(landscapePage(pdfInfo(file)));
        const auto pages = pdfPages(file);
        QCOMPARE(int(pages.size()), 1);
        const int first = day == 1 ? 0 : 4;
        const int last = day == 1 ? 3 : 6;
        // The strip headings stand side by side on one line, so they are joined into one text. The
        // first round's names serve for the whole day, because stripName changes only between
        // rounds 3 and 4.
        QStringList headings;
        for (const Matchup& m : matchups(weapon, first))
            headings << "STRIP " + m.strip;
        QStringList expected{"Strip Assignments", name, headings.join(' ')};
        for (int r = first; r <= last; ++r)
            expected << QStringLiteral("ROUND %1").arg(r + 1);
        expected << "Strip numbers may be changed by the bout committee.";
        VERIFY_IN_ORDER(pages[0], expected);
    }

private slots:
    void initTestCase() { initTestEnvironment(); }
    void init() {
        m_dir = freshChampionship();
        // The callback answers that there is no printer, which sends the output to PDFs even on a
        // machine that has one.
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
    }
    // Runs after a failed test too, so a target that was given a test's local list of jobs is not
    // left in place.
    void cleanup() { print::setTarget(nullptr); }

    // As a new user on a machine without a printer: two weapons drawn, every print command of the window.
    void everyCommandLeavesItsPdfs() {
        twoWeapons();
        frmPrintSchedule w(nullptr);
        QVERIFY(w.loaded());
        // Weapon 3 is chosen first on purpose of no order: the file names are sorted before they
        // are compared.
        w.cbWeapon[3]->click();
        w.cbWeapon[0]->click();

        w.mPrint[0]->trigger();
        QCOMPARE(MessageBoxes::count(), 1); // where the PDFs are, told once
        QVERIFY(MessageBoxes::lastText().contains(QDir::toNativeSeparators(m_dir->path())));
        w.bPrint[3]->click();
        w.bPrint[4]->click();
        w.bPrintReferee[0]->click();
        w.bPrintReferee[1]->click();
        // Run without a choice, the chooser prints the pages of both weapons' fencers.
        whenChooserOpens([](frmChooseOne* dlg) { dlg->bRun->click(); });
        w.bPrintCompetitor->click();
        whenChooserOpens([](frmChooseOne* dlg) {
            // The school is picked by its team number, not by its place in the list, so the list's
            // order does not matter.
            dlg->cTeam->setCurrentIndex(dlg->cTeam->findData(5));
            dlg->bRun->click();
        });
        w.bPrintTeam->click();
        // Still 1 after six more commands: the message about the PDFs is not repeated.
        QCOMPARE(MessageBoxes::count(), 1);

        QStringList files = QDir(m_dir->path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
        QStringList expected{"ZEVA Competitor Schedules.pdf", "ZEVA Team Schedules.pdf"};
        for (const QString& name : {MenSaber, WomenSaber})
            for (const char* job :
                 {"ZEVA Groupings - ", "ZEVA Schedule - ", "ZEVA Announcer Day 1 - ",
                  "ZEVA Announcer Day 2 - ", "ZEVA Ref Assign Day 1 - ", "ZEVA Ref Assign Day 2 - "})
                expected << QString::fromUtf8(job) + name + ".pdf";
        // The whole listing is compared, 2 + 2 * 6 = 14 files, so an extra PDF fails the test as a
        // missing one does.
        expected.sort();
        QCOMPARE(files, expected);
        QDir().mkpath("/tmp/i15pdf");
        for (const QString& f : files) {
            // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
            QFile::remove("/tmp/i15pdf/" + f);
            QFile::copy(m_dir->filePath(f), "/tmp/i15pdf/" + f);
        }

        for (const auto& [weapon, name] : {std::pair{0, MenSaber}, std::pair{3, WomenSaber}}) {
            checkGroupings(weapon, name);
            checkSchedule(weapon, name);
            for (int day : {1, 2}) {
                checkAnnouncer(weapon, name, day);
                checkDayGrid(weapon, name, day);
            }
        }
        // "3/4" prints as typed wherever a strip is named.
        QVERIFY(pdfText(pdf("ZEVA Schedule - Men's Saber")).contains("Strip 3/4."));
        QVERIFY(pdfText(pdf("ZEVA Ref Assign Day 1 - Men's Saber")).contains("STRIP 3/4"));

        // Every competitor's page: the group mates, and per round the strip and the opponents in bout order.
        const auto pages = pdfPages(pdf("ZEVA Competitor Schedules"));
        // Two weapons of 24 fencers each, one page per fencer.
        QCOMPARE(int(pages.size()), 48);
        std::set<QString> seen;
        for (const QStringList& page : pages) {
            int weapon = -1, fencer = -1;
            for (int w : {0, 3})
                for (int f = 0; f < 24; ++f)
                    if (page[0] == fencerName(w, f)) weapon = w, fencer = f;
            QVERIFY2(fencer >= 0, qPrintable(page.join('\n')));
            seen.insert(page[0]);
            // Three fencers to a group in number order: fencer 7 is in group 7 / 3 = 2 at subgroup
            // 7 % 3 = 1, and travels with 6 and 8. The abbreviations rely on a fencer's team
            // having the same number as the fencer.
            const int group = fencer / 3;
            QStringList expected{fencerName(weapon, fencer), "You will be traveling with:"};
            for (int s = 0; s < 3; ++s)
                if (3 * group + s != fencer)
                    expected << abbreviation(3 * group + s) + " " + fencerName(weapon, 3 * group + s);
            for (int r = 0; r <= 6; ++r) {
                const int set =
                    conn()
                        .scalar(
                            "SELECT Stripset FROM Schedule WHERE Round = ? AND (Group1 = ? OR Group2 = ?) "
                            "AND NOT (Group1 = Group2)",
                            {r, group, group})
                        .toInt();
                expected << QStringLiteral("Round #%1, Strip #%2").arg(r + 1).arg(stripName(weapon, r, set));
                // Round 1 holds bouts 1 to 5 and each later round three more: r = 1 gives 6 to 8,
                // r = 2 gives 9 to 11, r = 6 gives 21 to 23. BETWEEN includes both ends.
                const int fromOrder = r == 0 ? 1 : 3 * r + 3;
                auto q = conn().query(
                    "SELECT OpponentGroup * 3 + OpponentSubgroup FROM BoutOrder WHERE Weapon = ? "
                    "AND \"Group\" = ? AND Subgroup = ? AND BtOrder BETWEEN ? AND ? ORDER BY BtOrder",
                    {weapon, group, fencer % 3, fromOrder, r == 0 ? 5 : fromOrder + 2});
                while (q.next())
                    expected << abbreviation(q.integer(0)) + " " + fencerName(weapon, q.integer(0));
            }
            expected << "Note: The bout order within each round may not be exactly as shown above.";
            VERIFY_IN_ORDER(page, expected);
        }
        // 48 pages with 48 different names: nobody is printed twice and nobody is left out.
        QCOMPARE(int(seen.size()), 48);

        // The chosen school's page: each of its fencers with the strip of every round.
        const QString team = pdf("ZEVA Team Schedules");
        QVERIFY(landscapePage(pdfInfo(team)));
        const auto teamPages = pdfPages(team);
        QCOMPARE(int(teamPages.size()), 1);
        // Team 5 has fencer 5 in both weapons, and 5 / 3 = 1 puts that fencer in group 1, which is
        // why the queries below look for group 1.
        QStringList expectedTeam{conn().scalar("SELECT FullTeamName FROM Teams WHERE Team = 5").toString(),
                                 "Fencer locations by round"};
        for (const auto& [weapon, name] : {std::pair{0, MenSaber}, std::pair{3, WomenSaber}}) {
            QStringList strips;
            for (int r = 0; r <= 6; ++r) {
                const int set =
                    conn()
                        .scalar(
                            "SELECT Stripset FROM Schedule WHERE Round = ? AND (Group1 = 1 OR Group2 = 1) "
                            "AND Group1 <> Group2",
                            {r})
                        .toInt();
                strips << "Strip " + stripName(weapon, r, set);
            }
            // The seven strips stand on the fencer's own line, in round order, so they are
            // expected as one text.
            expectedTeam << name << fencerName(weapon, 5) + " " + strips.join(' ');
        }
        VERIFY_IN_ORDER(teamPages[0], expectedTeam);
    }

    // On a printer: the day grid goes out landscape, the sheets after it portrait, and the printer's own
    // orientation is what it was.
    void printerKeepsItsOrientation() {
        seedDrawnWeapon(0);
        // A reference to the shared printer, so what is set here is what the print target uses.
        // With an output file name ending in .pdf, QPrinter writes a PDF and needs no device.
        QPrinter& printer = DefaultPrinter();
        const QString out = m_dir->filePath("printer-output.pdf");
        printer.setOutputFileName(out);
        printer.setPageOrientation(QPageLayout::Portrait);
        print::setTarget(std::make_unique<print::SystemPrintTarget>());
        frmPrintSchedule w(nullptr);
        w.cbWeapon[0]->click();
        w.bPrintReferee[0]->click();
        // Read before the next print, which writes to the same file.
        const QString gridInfo = pdfInfo(out);
        const QPageLayout::Orientation afterGrid = printer.pageLayout().orientation();
        w.bPrint[1]->click();
        const QString sheetInfo = pdfInfo(out);
        // Put back before the checks, since a failing check returns at once and would leave the
        // shared printer writing to this file.
        printer.setOutputFileName(QString());
        QVERIFY2(landscapePage(gridInfo), qPrintable(gridInfo));
        QCOMPARE(afterGrid, QPageLayout::Portrait);
        // landscapePage is also false when no size is found, so the size line must be there for
        // the portrait result to count.
        QVERIFY2(sheetInfo.contains("Page size:") && !landscapePage(sheetInfo), qPrintable(sheetInfo));
        QVERIFY(pdfText(out).contains("Group Assignments"));
        QCOMPARE(MessageBoxes::count(), 0);
        // The pattern passes over printer-output.pdf; a match would mean that a sheet went to a
        // PDF of its own instead of to the printer.
        QVERIFY(QDir(m_dir->path()).entryList({"ZEVA*.pdf"}).isEmpty());
    }

    // Each sheet is one job under its name, in weapon order; after a job fails, the rest are not sent.
    void oneJobPerSheet() {
        twoWeapons();
        std::vector<print::Document> jobs;
        print::setTarget(std::make_unique<RecordingTarget>(&jobs));
        frmPrintSchedule w(nullptr);
        w.cbWeapon[0]->click();
        w.cbWeapon[3]->click();
        w.mPrint[0]->trigger();
        QStringList names;
        for (const print::Document& d : jobs) {
            names << d.jobName;
            QCOMPARE(d.setup.orientation, QPageLayout::Portrait);
        }
        QCOMPARE(names, (QStringList{"ZEVA Groupings - Men's Saber", "ZEVA Schedule - Men's Saber",
                                     "ZEVA Groupings - Women's Saber", "ZEVA Schedule - Women's Saber"}));
        // Emptied so that the next count covers the next command alone.
        jobs.clear();
        w.bPrintReferee[1]->click();
        QCOMPARE(int(jobs.size()), 2);
        QCOMPARE(jobs[1].jobName, QStringLiteral("ZEVA Ref Assign Day 2 - Women's Saber"));
        QCOMPARE(jobs[1].setup.orientation, QPageLayout::Landscape);

        jobs.clear();
        // Both weapons are still chosen, so the command has a sheet for each; a single recorded
        // job shows that the window stopped at the failure.
        print::setTarget(std::make_unique<RecordingTarget>(&jobs, 0));
        w.bPrint[3]->click();
        QCOMPARE(int(jobs.size()), 1);
        QCOMPARE(MessageBoxes::count(), 0); // the target tells about its own failure
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(tst_schedule_printing)
#include "tst_schedule_printing.moc"

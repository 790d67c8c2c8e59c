// The override workbook: its file name, the test open at the results window's load, and the readers
// of the Data and Grid sheets, on fixtures made by tests/data/make_override_workbooks.py.
#include "core/results/OverrideWorkbook.h"
#include "core/results/XlsReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString dataPath(const QString& name) {
    return QStringLiteral(ZEVA_TEST_DATA) + '/' + name;
}

std::array<bool, 7> marked(std::initializer_list<int> weapons) {
    std::array<bool, 7> out{};
    for (int w : weapons)
        out[w] = true;
    return out;
}

const std::set<int> Teams{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

// The peak resident memory of this process in kilobytes.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Opens the file and reads every sheet the program reads in a child process whose address space is capped
// (so a runaway allocation fails there and not on the machine). The child's exit code: 0 when it grew by at
// most budgetKb, 3 when it grew more; killed by a signal when it aborted or crashed.
int readInChild(const QString& path, long budgetKb, int& signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!AddressSanitizer) {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            QFile status(QStringLiteral("/proc/self/statm"));
            qint64 pages = 0;
            if (status.open(QIODevice::ReadOnly)) pages = status.readAll().split(' ').value(0).toLongLong();
            const rlim_t cap = rlim_t(pages * ::sysconf(_SC_PAGESIZE)) + rlim_t(512) * 1024 * 1024;
            if (cap < limit.rlim_cur) limit.rlim_cur = cap;
            setrlimit(RLIMIT_AS, &limit);
        }
        const long before = peakKilobytes();
        if (const Outcome<xls::Workbook> wb = xls::Workbook::open(path)) {
            for (int w = 0; w <= 5; ++w) {
                ReadWorkbookStandings(wb.value(), w);
                ReadWorkbookTeamRows(wb.value(), w, Teams);
                ReadWorkbookGrid(wb.value(), w);
            }
        }
        ::_exit(peakKilobytes() - before > budgetKb ? 3 : 0);
    }
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > 10000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        QTest::qSleep(5);
    }
    signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

xls::Workbook fixture() {
    Outcome<xls::Workbook> wb = xls::Workbook::open(dataPath("Override2025.xls"));
    if (!wb) qFatal("fixture workbook does not open: %s", qPrintable(wb.reason()));
    return std::move(wb).value();
}

} // namespace

class tst_override_workbook : public QObject {
    Q_OBJECT

private slots:
    void workbookPath_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("workbook");
        QTest::newRow("year") << "/champ/ZEVA2007.mdb"
                              << "/champ/Override2007.xls";
        QTest::newRow("any case") << "/champ/zeva2007.MDB"
                                  << "/champ/Override2007.xls";
        QTest::newRow("mixed case") << "/champ/ZeVa2007.mDb"
                                    << "/champ/Override2007.xls";
        QTest::newRow("every ZEVA") << "/champ/ZEVA-zeva.mdb"
                                    << "/champ/Override-Override.xls";
        QTest::newRow("folder kept as it is") << "/my ZEVA files/ZEVA.mdb"
                                              << "/my ZEVA files/Override.xls";
        QTest::newRow("folder with spaces") << "/home/the champ/ZEVA2025.mdb"
                                            << "/home/the champ/Override2025.xls";
        QTest::newRow("no ZEVA in the name") << "/champ/Fencing2025.mdb"
                                             << "/champ/Fencing2025.xls";
        QTest::newRow("no folder") << "ZEVA2025.mdb"
                                   << "Override2025.xls";
    }
    void workbookPath() {
        QFETCH(QString, database);
        QFETCH(QString, workbook);
        QCOMPARE(OverrideWorkbookPath(database), workbook);
    }

    void overrideList_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QList<int>>("weapons");
        QTest::addColumn<QString>("list");
        QTest::newRow("present, 2 and 5") << "ZEVA2025.mdb" << QList<int>{5, 2} << "25";
        QTest::newRow("present, none marked") << "ZEVA2025.mdb" << QList<int>{} << "";
        QTest::newRow("weapon 6 is no weapon") << "ZEVA2025.mdb" << QList<int>{6, 0} << "0";
        QTest::newRow("missing") << "ZEVA1999.mdb" << QList<int>{2} << "";
        QTest::newRow("damaged") << "ZEVADamaged.mdb" << QList<int>{2} << "";
        QTest::newRow("foreign") << "ZEVAForeign.mdb" << QList<int>{2} << "";
    }
    void overrideList() {
        QFETCH(QString, database);
        QFETCH(QList<int>, weapons);
        QFETCH(QString, list);
        std::array<bool, 7> flags{};
        for (int w : weapons)
            flags[w] = true;
        QCOMPARE(OverrideList(dataPath(database), flags), list);
    }

    void openErrors_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "Override1999.xls";
        QTest::newRow("damaged") << "OverrideDamaged.xls";
        QTest::newRow("foreign") << "OverrideForeign.xls";
        QTest::newRow("a folder") << "";
    }
    void openErrors() {
        QFETCH(QString, file);
        const Outcome<xls::Workbook> wb = xls::Workbook::open(dataPath(file));
        QVERIFY(!wb);
        QVERIFY(!wb.reason().isEmpty());
    }

    // Cut short anywhere or with bytes overwritten, a workbook gives an error or some cells, never a crash.
    void damagedFilesNeverCrash() {
        QFile f(dataPath("Override2025.xls"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        QTemporaryDir dir;
        const QString path = dir.filePath("w.xls");
        auto tryRead = [&path](const QByteArray& bytes) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            if (const Outcome<xls::Workbook> wb = xls::Workbook::open(path)) {
                for (int w : {2, 3, 5}) {
                    ReadWorkbookStandings(wb.value(), w);
                    ReadWorkbookTeamRows(wb.value(), w, Teams);
                    ReadWorkbookGrid(wb.value(), w);
                }
            }
        };
        for (qsizetype n = 0; n < whole.size(); n += 97)
            tryRead(whole.left(n));
        for (qsizetype at = 0; at + 4 < whole.size(); at += 61) {
            QByteArray bytes = whole;
            bytes[at] = char(0xFF);
            bytes[at + 1] = char(0x7F);
            tryRead(bytes);
        }
    }

    // Files whose sector chains loop or whose counts are far larger than the file: each is read within a
    // few megabytes and a fraction of a second, as damage, never gathering the same sectors without end.
    void corpusWithinBudget_data() {
        QTest::addColumn<QString>("file");
        const QDir corpus(dataPath("workbook_corpus"));
        const QStringList files = corpus.entryList({"*.xls"}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 3);
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << corpus.filePath(f);
        QTest::newRow("Override2025.xls") << dataPath("Override2025.xls");
    }
    void corpusWithinBudget() {
        QFETCH(QString, file);
        QElapsedTimer clock;
        clock.start();
        int signal = 0;
        const int code = readInChild(file, 16 * 1024, signal);
        QVERIFY2(signal == 0, qPrintable(QStringLiteral("the reader ended with signal %1").arg(signal)));
        QVERIFY2(code == 0, code == 3 ? "the reader took more than 16 MB" : "the reader did not finish");
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        if (file.contains("workbook_corpus")) {
            const Outcome<xls::Workbook> wb = xls::Workbook::open(file);
            QVERIFY(!wb);
            QCOMPARE(wb.reason(), QString("The workbook is damaged."));
        }
    }

    // The shared-string table runs on over several records, with texts split between them.
    void sharedStrings() {
        QStringList expected;
        for (int n = 0; n < 600; ++n)
            expected << QStringLiteral("Fencer %1 %2")
                            .arg(n, 4, 10, QChar('0'))
                            .arg(n % 3 == 0 ? "Ł" : "e")
                            .repeated(1 + n % 5);
        expected << QString(9000, 'x') << QString(3000, QChar(0x017C));
        const Outcome<xls::Workbook> wb = xls::Workbook::open(dataPath("SharedStrings.xls"));
        QVERIFY2(wb, qPrintable(wb.reason()));
        const Outcome<xls::Sheet> s = wb->sheet("Texts");
        QVERIFY(s);
        QCOMPARE(s->rowCount(), expected.size());
        for (int r = 0; r < s->rowCount(); ++r)
            QCOMPARE(s->cell(r, s->column("Text")).text, expected[r]);
    }

    void miniStream() {
        const Outcome<xls::Workbook> wb = xls::Workbook::open(dataPath("MiniStream.xls"));
        QVERIFY2(wb, qPrintable(wb.reason()));
        const Outcome<xls::Sheet> s = wb->sheet("Tiny");
        QVERIFY(s);
        QCOMPARE(s->rowCount(), 1);
        QCOMPARE(s->cell(0, s->column("LName")).text, "Arden");
        QCOMPARE(s->cell(0, s->column("V")).number, 12.0);
    }

    void sheetsAndColumnsByName() {
        const xls::Workbook wb = fixture();
        QVERIFY(wb.sheet("data5")); // sheet DATA5
        const Outcome<xls::Sheet> missing = wb.sheet("Data4");
        QVERIFY(!missing);
        QVERIFY(missing.reason().contains("Data4"));
        const Outcome<xls::Sheet> data2 = wb.sheet("Data2");
        QVERIFY(data2);
        QCOMPARE(data2->column("FName"), data2->column("FNAME")); // the sheet says "fname"
        QVERIFY(data2->column("FName") >= 0);
        QCOMPARE(data2->column("Excluded"), data2->columnNames().indexOf("EXCLUDED"));
        QCOMPARE(data2->column("Rank"), -1);
    }

    void cellKinds() {
        const Outcome<xls::Sheet> s = fixture().sheet("Data2");
        QVERIFY(s);
        const int excluded = s->column("Excluded"), pl = s->column("Pl"), vpct = s->column("VPct");
        QCOMPARE(s->cell(0, excluded).kind, xls::Cell::Kind::Boolean);
        QCOMPARE(s->cell(1, excluded).kind, xls::Cell::Kind::Number);
        QCOMPARE(s->cell(6, excluded).kind, xls::Cell::Kind::Empty);
        QCOMPARE(s->cell(2, pl).kind, xls::Cell::Kind::Text);
        QCOMPARE(s->cell(2, pl).text, "3T");
        // A formula reads as its cached result, a number or a text.
        QCOMPARE(s->cell(0, vpct).kind, xls::Cell::Kind::Number);
        QCOMPARE(s->cell(0, vpct).number, 20.0 / 23.0);
        QCOMPARE(s->cell(2, s->column("FName")).text, "Cara");
        QCOMPARE(s->cell(99, 0).kind, xls::Cell::Kind::Empty);
    }

    void standingRows() {
        const auto read = ReadWorkbookStandings(fixture(), 2);
        QVERIFY2(read.ok(), qPrintable(read.notice.error));
        QStringList names, places, excluded;
        for (const standings::WorkbookStandingRow& r : read.rows) {
            names << r.lName;
            places << r.pl;
            excluded << (r.excluded ? "x" : "-");
        }
        // Sheet order, every row with sound numbers, excluded ones too.
        QCOMPARE(names,
                 (QStringList{"Arden", "Birch", "Cole", "Dunn", "Elm", "Fox", "Gale", "Ives", "Kent"}));
        // Pl as the sheet shows it, the empty one empty.
        QCOMPARE(places, (QStringList{"1", "2", "3T", "3T", "", "6", "7", "9", "11"}));
        // false and 0 show the fencer; true, 1 and an empty cell keep him out.
        QCOMPARE(excluded, (QStringList{"-", "-", "-", "x", "-", "x", "x", "-", "-"}));
        // Formula cells give their cached results.
        const standings::WorkbookStandingRow& cole = read.rows[2];
        QCOMPARE(cole.fName, "Cara");
        QCOMPARE(cole.ind, 10);
        QCOMPARE(cole.vPct, 15.0 / 23.0);
        QCOMPARE(read.rows[3].v, 15);
        QCOMPARE(read.rows[0].mediumTeamName, "School 3");
        QCOMPARE(read.rows[0].bouts, 23);
        QCOMPARE(read.rows[0].ts, 100);
        QCOMPARE(read.rows[0].tr, 60);
        // V 2.5, TS "forty" and V -1 are left out and counted; the empty rows below are not.
        QCOMPARE(read.notice.sheet, "Data2");
        QCOMPARE(read.notice.rowsLeftOut, 3);
        QCOMPARE(read.notice.leftOutRows, (std::set<int>{9, 11, 13}));
    }

    void teamRows() {
        const auto read = ReadWorkbookTeamRows(fixture(), 2, Teams);
        QVERIFY2(read.ok(), qPrintable(read.notice.error));
        std::map<int, int> victories;
        for (const standings::WorkbookTeamRow& r : read.rows) {
            QCOMPARE(r.weapon, 2);
            QCOMPARE(r.fullTeamName, QStringLiteral("University %1").arg(r.team));
            victories[r.team] += r.v;
        }
        // Excluded fencers count for their school; the school the Teams table lacks does not.
        QCOMPARE(victories, (std::map<int, int>{{3, 34}, {4, 27}, {5, 23}, {6, 15}}));
        // V 2.5, school 99, weapon 7 and V -1.
        QCOMPARE(read.notice.leftOutRows, (std::set<int>{9, 10, 12, 13}));
    }

    void missingColumnIsAnError() {
        const auto read = ReadWorkbookStandings(fixture(), 3);
        QVERIFY(!read.ok());
        QVERIFY(read.notice.error.contains("Pl"));
        QVERIFY(read.rows.empty());
        QVERIFY(ReadWorkbookTeamRows(fixture(), 3, Teams).ok()); // it reads no Pl
        QVERIFY(!ReadWorkbookGrid(fixture(), 3).ok());           // no sheet Grid3
        QVERIFY(!ReadWorkbookGrid(fixture(), 5).ok());           // Grid5 has no C01 ...
    }

    void grid() {
        const OverrideGrid g = ReadWorkbookGrid(fixture(), 2);
        QVERIFY2(g.ok(), qPrintable(g.notice.error));
        // FNUM 1 to 7 and 25; the title row's "FNUM" is no heading.
        QCOMPARE(g.headingCount, 8);
        QStringList names;
        for (const OverrideGridRow& r : g.rows)
            names << r.name;
        // The title row and the row without a name are skipped; the empty-text name is kept.
        QCOMPARE(names,
                 (QStringList{"Ann Arden", "Bea Birch", "Cara Cole", "Dee Dunn", "Eve Elm", "", "Zed Last"}));

        const OverrideGridRow& bea = g.rows[1];
        QCOMPARE(bea.school, "S2");
        QCOMPARE(bea.fnum, "2");
        QCOMPARE(bea.number, 2);
        QCOMPARE(bea.bouts[0], std::optional<QString>("3"));
        QCOMPARE(bea.bouts[1], std::optional<QString>("X"));
        QCOMPARE(bea.bouts[2], std::optional<QString>("V5"));
        QCOMPARE(bea.bouts[5], std::nullopt); // an empty cell has no value
        QCOMPARE(bea.v, "3");                 // formula
        QCOMPARE(bea.ts, "25");               // formula
        QCOMPARE(bea.tr, "20");
        QCOMPARE(bea.indicator, std::optional<int>(5));

        const OverrideGridRow& blank = g.rows[5];
        QCOMPARE(blank.number, 6);
        QCOMPARE(blank.tr, "");
        QCOMPARE(blank.indicator, std::nullopt);

        const OverrideGridRow& last = g.rows[6];
        QCOMPARE(last.number, 25);
        QCOMPARE(last.bouts[0], std::optional<QString>("V5"));
        QCOMPARE(last.bouts[24], std::optional<QString>("X"));
        QCOMPARE(last.indicator, std::optional<int>(7));
    }

    void loadIntoOptions() {
        standings::Options options;
        options.weaponOverride = marked({2, 3, 5});
        const std::vector<WorkbookNotice> notices =
            loadWorkbookInto(options, dataPath("ZEVA2025.mdb"), Teams);
        // Data3 lacks a column: weapon 3 goes by the database and is named once.
        QCOMPARE(options.overrideList, "25");
        QCOMPARE(options.workbookStandings.at(2).size(), size_t(9));
        QCOMPARE(options.workbookTeams.at(2).size(), size_t(8));
        QCOMPARE(options.workbookStandings.at(5).size(), size_t(2));
        QVERIFY(!options.workbookStandings.contains(3));
        QCOMPARE(notices.size(), size_t(2));
        // A row left out by either reader counts once.
        QCOMPARE(notices[0].sheet, "Data2");
        QCOMPARE(notices[0].rowsLeftOut, 5);
        QCOMPARE(notices[0].text(), "Sheet Data2 of the override workbook: 5 rows were left out.");
        QCOMPARE(notices[1].sheet, "Data3");
        QVERIFY(!notices[1].error.isEmpty());
    }

    // Without a workbook the database figures stand; one that is there but cannot be read is told once.
    void loadWithoutWorkbook_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("told");
        QTest::newRow("missing") << "ZEVA1999.mdb"
                                 << "";
        QTest::newRow("damaged") << "ZEVADamaged.mdb"
                                 << "The override workbook could not be read: The workbook is damaged. The "
                                    "standings are computed from the database.";
        QTest::newRow("foreign")
            << "ZEVAForeign.mdb"
            << "The override workbook could not be read: The file is not an Excel 97-2003 "
               "workbook. The standings are computed from the database.";
    }
    void loadWithoutWorkbook() {
        QFETCH(QString, database);
        QFETCH(QString, told);
        standings::Options options;
        options.weaponOverride = marked({2});
        options.overrideList = "2";
        options.workbookStandings[2] = {standings::WorkbookStandingRow{}};
        const std::vector<WorkbookNotice> notices = loadWorkbookInto(options, dataPath(database), Teams);
        QCOMPARE(notices.size(), size_t(told.isEmpty() ? 0 : 1));
        if (!told.isEmpty()) QCOMPARE(notices[0].text(), told);
        QCOMPARE(options.overrideList, "");
        QCOMPARE(options.workbookStandings.at(2).size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(tst_override_workbook)
#include "tst_override_workbook.moc"

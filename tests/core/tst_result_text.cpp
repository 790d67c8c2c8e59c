// The fixed-width text result file: its row lines, sections, legend and bytes, and the file the
// export run writes beside the database.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/publish/ExportRun.h"
#include "core/publish/ResultFile.h"
#include "core/publish/ResultText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/mount.h>

using namespace publish;

namespace {
// Why a run wrote nothing: what it says after "The results could not be written." and the file's path.
QString whyNotWritten(const Outcome<ExportWritten>& r) {
    // A reason that doesn't start with the expected heading yields an empty string, so a caller
    // that checks for non-empty text tests the heading and the cause together. Split at blank
    // lines, part 0 is the heading, part 1 the path, and everything from part 2 on is returned,
    // even if the cause has blank lines of its own.
    if (!r.reason().startsWith("The results could not be written.\n\n")) return QString();
    return r.reason().section("\n\n", 2);
}

// The name also serves as htmlName, so these rows carry no markup. The indicator is not passed in:
// the expected lines show it as ts minus tr.
IndividualRowValues ind(const QString& place, const QString& name, const QString& school, const QString& v,
                        double pct, int ts, int tr) {
    IndividualRowValues r;
    r.place = place;
    r.name = name;
    r.htmlName = name;
    r.school = school;
    r.v = v;
    r.pct = pct;
    r.ts = ts;
    r.tr = tr;
    return r;
}

// The braces fill TeamRowValues by position. Most of the fields are strings, so changing their
// order in the struct would still compile here and put values in the wrong columns.
TeamRowValues team(const QString& place, const QString& school, const QString& total,
                   std::array<QString, 6> weapon, const QString& xtr) {
    return {place, school, total, weapon, xtr};
}

// The score values are fixed because the tests using this row look only at names, schools and
// bytes. The same name goes into name and htmlName, so a bad character reaches the text file and
// the page alike.
standings::IndividualRow standingsRow(const QString& place, const QString& name, const QString& school) {
    standings::IndividualRow r;
    r.place = place;
    r.name = name;
    r.school = school;
    r.htmlName = name;
    r.v = "3";
    r.pct = 0.5;
    r.ts = 20;
    r.tr = 18;
    return r;
}
} // namespace

// Qt Test runs the slots in the order they are declared and calls each slot ending in _data before
// the test of the same name. QFETCH finds a column by its name and type, so both must match the
// addColumn call.
class tst_result_text : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }

    // The expected lines fix these columns: place 3, dot, 2 blanks, name 35, 2 blanks, school 20,
    // 2 blanks, V 2, 3 blanks, PCT 5, 2 blanks, TS 3, 2 blanks, TR 3, 1 blank, IND 4. That adds up
    // to 90.
    void individualRow_data() {
        QTest::addColumn<IndividualRowValues>("row");
        QTest::addColumn<QString>("line");
        // 20 / 23 is 0.8696, written with three decimals as 0.870, and 100 - 60 gives the
        // indicator +40 with its sign.
        QTest::newRow("place 1, IND positive")
            << ind("1", "Anna Berg", "Kestrel College", "20", 20.0 / 23, 100, 60)
            << "  1.  Anna Berg                            Kestrel College       20   0.870  100   60  +40";
        // A place such as Final4 is not printed: its three columns stay blank and only the dot
        // remains, so the name still starts in the same column.
        QTest::newRow("undecided finalist")
            << ind("Final4", "Anna Berg", "Kestrel College", "20", 20.0 / 23, 100, 60)
            << "   .  Anna Berg                            Kestrel College       20   "
               "0.870  100   60  +40";
        QTest::newRow("12T fills the place, IND 0")
            << ind("12T", "Bo Chen", "Oakridge", "9", 9.0 / 23, 70, 70)
            << "12T.  Bo Chen                              Oakridge               9   0.391   70   70   +0";
        QTest::newRow("5T one leading blank")
            << ind("5T", "Bo Chen", "Oakridge", "9", 9.0 / 23, 70, 70)
            << " 5T.  Bo Chen                              Oakridge               9   0.391   70   70   +0";
        QTest::newRow("PCT 1")
            << ind("2", "Cy Dunn", "Marlow", "23", 1.0, 115, 40)
            << "  2.  Cy Dunn                              Marlow                23   1.000  115  "
               " 40  +75";
        // Zero victories and a zero percentage are printed as 0 and 0.000, not left blank, and 40
        // - 52 gives -12.
        QTest::newRow("PCT 0, IND -12")
            << ind("24", "Cy Dunn", "Marlow", "0", 0.0, 40, 52)
            << " 24.  Cy Dunn                              Marlow                 0   0.000   40   52  -12";
        QTest::newRow("name 35 and school 20 exactly")
            << ind("3", QString(35, 'N'), QString(20, 'S'), "15", 0.5, 80, 80)
            << "  3.  NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN  SSSSSSSSSSSSSSSSSSSS  15   0.500   80   80   +0";
        // The name has 37 characters and the school 22. They are cut to 35 and 20 without any
        // mark, so the line equals that of the row before.
        QTest::newRow("name and school past their widths are cut")
            << ind("3", QString(36, 'N') + "X", QString(21, 'S') + "Y", "15", 0.5, 80, 80)
            << "  3.  NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN  SSSSSSSSSSSSSSSSSSSS  15   0.500   80   80   +0";
    }
    void individualRow() {
        QFETCH(IndividualRowValues, row);
        QFETCH(QString, line);
        QCOMPARE(TextIndividualRow(row), line);
        // Checked apart from the text so that every data row, including the overlong ones, proves
        // the fixed width of 90.
        QCOMPARE(TextIndividualRow(row).size(), 90);
    }

    void teamRow_data() {
        QTest::addColumn<TeamRowValues>("row");
        QTest::addColumn<int>("wdRule");
        QTest::addColumn<QString>("line");
        // The row carries an Xtr of 3, yet nothing of it shows: with wdRule 0 the line ends right
        // after the sixth weapon.
        QTest::newRow("no Xtr column without rule 1")
            << team("1", "Kestrel College", "45", {"10", "9", "8", "7", "6", "5"}, "3") << 0
            << "  1.  Kestrel College                                  45     10   9   8   7   6   5";
        // With rule 1 a zero Xtr becomes blanks, not a missing column: the line ends in four
        // blanks, as wide as the "   2" of the next case.
        QTest::newRow("rule 1, Xtr 0 blank")
            << team("1", "Kestrel College", "45", {"10", "9", "8", "7", "6", "5"}, "0") << 1
            << "  1.  Kestrel College                                  45     10   9   8   7   6   5    ";
        // An empty weapon value still takes up its column. Without that, the 9 of the second
        // weapon would slide under the heading of the first.
        QTest::newRow("rule 1, Xtr 2, empty weapons, tie")
            << team("2T", "Oakridge", "40", {"", "9", "", "7", "6", "5"}, "2") << 1
            << " 2T.  Oakridge                                         40          9       7   6   5   2";
        QTest::newRow("school cut at 45")
            << team("3", QString(46, 'S'), "12", {"1", "2", "3", "4", "1", "1"}, "0") << 0
            << "  3.  SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS    12      1   2   3   4   1   1";
        // Right-aligned in 2 would keep "00" of 100: the number stays whole and the line grows.
        QTest::newRow("a number wider than its field is not cut")
            << team("3", "Wide", "100", {"100", "9", "8", "7", "6", "5"}, "-1") << 1
            << "  3.  Wide                                            100     100   9   8   7   6   5    ";
    }
    void teamRow() {
        QFETCH(TeamRowValues, row);
        QFETCH(int, wdRule);
        QFETCH(QString, line);
        QCOMPARE(TextTeamRow(row, wdRule), line);
    }

    // A weapon with a final four, then the team table: title, summary, heading, the empty line after
    // row 4, the separators and the legend.
    void wholeFile() {
        ResultPage page;
        // Rule 1 is what puts the Xtr column into the team heading and the team row expected
        // below.
        page.page.wdRule = 1;
        Section w;
        w.weapon = 0;
        w.reportName = "Men's Saber";
        w.lastRound = "Final Standings";
        // The summary is one string with its own CR LF inside. It must come out as two separate
        // entries in the list of lines, since line ends are added only when the lines are encoded.
        w.finalFourSummary = "Gold: Anna Berg\r\nSilver: Bo Chen";
        // Five rows are needed: the gap after row 4 can only be seen if another row follows it.
        for (int r = 1; r <= 5; ++r)
            w.rows.push_back(ind(QString::number(r), "F" + QString::number(r), "S", "1", 0.25, 5, 6));
        page.sections.push_back(w);
        Section t;
        // The team flag makes the writer use teamRows and the team heading. No lastRound is set,
        // so the title is TEAMS alone, without the dash that joins title and round in the weapon
        // section.
        t.team = true;
        t.reportName = "Teams";
        t.teamRows.push_back(team("1", "Kestrel College", "45", {"10", "9", "8", "7", "6", "5"}, "2"));
        page.sections.push_back(t);

        const QStringList lines = ResultTextLines(page);
        // The individual rows are built with the function that the writer is expected to use, so
        // this list checks order, headings and gaps. The layout of such a row is checked on its
        // own by the last comparison of this test.
        const QStringList expected = {
            "MEN'S SABER - Final Standings",
            "",
            "Gold: Anna Berg",
            "Silver: Bo Chen",
            "",
            " PL   NAME                                 SCHOOL                 V    PCT    TS   TR  IND",
            "----  -----------------------------------  --------------------  --   -----  ---  --- ----",
            TextIndividualRow(w.rows[0]),
            TextIndividualRow(w.rows[1]),
            TextIndividualRow(w.rows[2]),
            TextIndividualRow(w.rows[3]),
            "",
            TextIndividualRow(w.rows[4]),
            "",
            "",
            "TEAMS",
            "",
            " PL   SCHOOL                                         TOTAL    MS  MF  ME  WS  WF  WE  Xtr",
            "----  ---------------------------------------------  -----    --  --  --  --  --  --  ---",
            "  1.  Kestrel College                                  45     10   9   8   7   6   5   2",
            "",
            "",
            "",
            "  V = Victories",
            "PCT = Percent of Bouts Won",
            " TS = Touches Scored",
            " TR = Touches Received",
            "IND = Indicators (TS minus TR)",
        };
        QCOMPARE(lines, expected);
        // Written out in full so that the list above does not rest on TextIndividualRow alone:
        // 0.25 becomes 0.250 and 5 - 6 gives -1.
        QCOMPARE(
            TextIndividualRow(w.rows[0]),
            "  1.  F1                                   S                      1   0.250    5    6   -1");
    }

    // The first section of weapon 3 has a separator: a women's file begins with two empty lines.
    void womenOnlyStartsWithTwoEmptyLines() {
        // No round and no summary are set, so a single empty line follows the title. Only the
        // first four lines are compared, which leaves the heading and legend to wholeFile.
        ResultPage page;
        Section w;
        w.weapon = 3;
        w.reportName = "Women's Saber";
        page.sections.push_back(w);
        const QStringList lines = ResultTextLines(page);
        QCOMPARE(lines.mid(0, 4), QStringList({"", "", "WOMEN'S SABER", ""}));
    }

    // Weapons 0 to 2 are the men's and 3 to 5 the women's, in the order of the team columns MS MF
    // ME WS WF WE. The cases 2 and 3 sit on either side of that border, where the shortened school
    // name stops applying.
    void schoolValues_data() {
        QTest::addColumn<int>("weapon");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("written");
        QTest::newRow("men's weapon") << 2 << "Velmorin/Quessan"
                                      << "Velmorin";
        QTest::newRow("women's weapon") << 3 << "Velmorin/Quessan"
                                        << "Velmorin/Quessan";
        // Weapon 0 is a men's weapon, so the name is left whole only because its lower-case
        // spelling does not match.
        QTest::newRow("exact comparison") << 0 << "velmorin/quessan"
                                          << "velmorin/quessan";
    }
    void schoolValues() {
        QFETCH(int, weapon);
        QFETCH(QString, school);
        QFETCH(QString, written);
        standings::IndividualRow row = standingsRow("1", "A B", school);
        QCOMPARE(IndividualValues(row, weapon).school, written);
    }

    // With magic false a trailing bracket is dropped whatever it holds, a number or a word such as
    // North, along with the blank before it. With magic true the school stays as it is.
    void magicNumbers_data() {
        QTest::addColumn<QString>("school");
        QTest::addColumn<bool>("magic");
        QTest::addColumn<QString>("written");
        QTest::newRow("suffix dropped") << "Some School (4)" << false << "Some School";
        QTest::newRow("leader without suffix") << "Lead School" << false << "Lead School";
        QTest::newRow("only the last bracket goes") << "Some School (North)" << false << "Some School";
        QTest::newRow("suffix kept") << "Some School (4)" << true << "Some School (4)";
    }
    void magicNumbers() {
        QFETCH(QString, school);
        QFETCH(bool, magic);
        QFETCH(QString, written);
        standings::TeamRow row;
        row.school = school;
        row.xtra = 2;
        QCOMPARE(TeamValues(row, magic).school, written);
        // The count becomes text in the same way whether or not the suffix is kept.
        QCOMPARE(TeamValues(row, magic).xtr, "2");
    }

    void bytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        // The byte literal is split before the last e because a hex escape takes in every hex
        // digit that follows: \xE9e would be read as one oversized value. The other split literals
        // here need it for the same reason.
        QTest::newRow("É is 0xC9, CR LF") << QString("\u00C9p\u00E9e") << 0
                                          << QByteArray("\xC9p\xE9"
                                                        "e\r\n");
        QTest::newRow("euro sign in the 0x80 row") << QString("\u20AC") << 0 << QByteArray("\x80\r\n");
        // Windows-1252 has ó as 0xF3 but neither U+0141 nor U+017A, so each of those two becomes
        // one question mark.
        QTest::newRow("text: ? for what the code page lacks") << QString("\u0141\u00F3d\u017A") << 0
                                                              << QByteArray("?\xF3"
                                                                            "d?\r\n");
        // The references are decimal: 0x141 is 321 and 0x17A is 378. Characters the code page does
        // have, such as ó, stay single bytes in the page too.
        QTest::newRow("html: character reference") << QString("\u0141\u00F3d\u017A") << 1
                                                   << QByteArray("&#321;\xF3"
                                                                 "d&#378;\r\n");
        // The length 13 is given because the text holds a NUL, at which a plain C string would
        // end. Each control character becomes one blank, so CR LF leaves two, and the only CR LF
        // in the result is the one the encoder adds.
        QTest::newRow("text: control characters become blanks")
            << QString::fromUtf8("Ann\r\nLee\tX\0Y\x7f", 13) << 0 << QByteArray("Ann  Lee X Y \r\n");
        // The six bytes hold a NUL and C2 85, which is U+0085. That and the line separator U+2028
        // count as line breaks in Unicode, and they must turn into blanks, not into character
        // references.
        QTest::newRow("html: control characters become blanks") << QString::fromUtf8("A\0B\xc2\x85"
                                                                                     "C",
                                                                                     6) +
                                                                       QChar(0x2028)
                                                                << 1 << QByteArray("A B C \r\n");
        // Qt stores this character as two UTF-16 units. They must be joined into one reference,
        // 0x1F93A being 129338, and not written as two surrogate halves.
        QTest::newRow("html: beyond the BMP")
            << QString::fromUcs4(U"\U0001F93A") << 1 << QByteArray("&#129338;\r\n");
    }
    void bytes() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QCOMPARE(
            EncodeResultLines({text}, kind ? Unencodable::CharacterReference : Unencodable::QuestionMark),
            bytes);
    }

    // The file name is put in upper case and its last extension replaced, while the folder keeps
    // its spelling, which matters where file names are case-sensitive.
    void fileName_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("result");
        QTest::newRow("txt") << "/data/Fence/ZEVA2005.mdb"
                             << "TXT"
                             << "/data/Fence/ZEVA2005.TXT";
        QTest::newRow("the folder stays as it is") << "/data/Fence/zeva2005.mdb"
                                                   << "HTML"
                                                   << "/data/Fence/ZEVA2005.HTML";
        QTest::newRow("only the last extension goes") << "/d/My.Champ.mdb"
                                                      << "TXT"
                                                      << "/d/MY.CHAMP.TXT";
        // The path worked out here would be the database's own, and writing the result would
        // overwrite it. ResultFilePath returns no value then, which the test turns into an empty
        // string.
        QTest::newRow("the database itself is refused") << "/d/ZEVA.TXT"
                                                        << "TXT" << QString();
    }
    void fileName() {
        QFETCH(QString, database);
        QFETCH(QString, extension);
        QFETCH(QString, result);
        QCOMPARE(ResultFilePath(database, extension).value_or(QString()), result);
    }

    // A full disk is told as such, not as "Unknown error". /dev/full refuses every write with ENOSPC: a
    // short text fails when it is flushed, a long one at the write itself.
    void aFullDiskSaysSo_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("refused at the flush") << 100;
        QTest::newRow("refused at the write") << 200000;
    }
    void aFullDiskSaysSo() {
        QFETCH(int, size);
        QFile full("/dev/full");
        if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
        // The device is opened here and passed in, so the error handling can be tested without a
        // temporary file or a rename.
        const Outcome<> written = WriteAndCommit(full, QByteArray(size, 'x'));
        QVERIFY(!written);
        QCOMPARE(written.reason(), ResultDiskFullText);
    }

    // The same through the temporary file and rename on a small file system that fills up: the write
    // stops short without an error of its own, and the old file stays. Needs the right to mount.
    void aFullFileSystemKeepsTheOldFile() {
        // The small file system is mounted over the temporary folder, so everything written below
        // lands in its 64 KB: the first 1000 bytes fit, the 200000 of the second write cannot.
        auto dir = testing_support::makeTempDir();
        const QByteArray mountPoint = QFile::encodeName(dir->path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small file system is not allowed here");
        const QString path = dir->filePath("ZEVA2025.TXT");
        const Outcome<> first = WriteResultFile(path, QByteArray(1000, 'a'));
        const Outcome<> second = WriteResultFile(path, QByteArray(200000, 'b'));
        // All results are collected before the first check. A failing QVERIFY or QCOMPARE returns
        // from the test at once, and would leave the file system mounted if it stood before the
        // unmount.
        QFile f(path);
        const bool opened = f.open(QIODevice::ReadOnly);
        const QByteArray kept = f.readAll();
        f.close();
        // Hidden files are listed too, so a temporary file left by the failed write would show up
        // whatever its name.
        const QStringList left = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        ::umount2(mountPoint.constData(), MNT_DETACH);
        QVERIFY2(first.ok(), qPrintable(first.reason()));
        QVERIFY(!second);
        QCOMPARE(second.reason(), ResultDiskFullText);
        QVERIFY(opened);
        QCOMPARE(kept, QByteArray(1000, 'a'));
        QCOMPARE(left, QStringList({"ZEVA2025.TXT"}));
    }

    // A write ended before its rename (the program killed) leaves the temporary file QSaveFile named
    // beside the page; the next write of that page removes it and nothing else.
    void leftoverTemporaryFiles_data() {
        // The cases fix the pattern: the target's exact name, a dot and six ASCII letters, with
        // nothing after them. Every near miss must survive, as it could be a user's own file.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("removed");
        QTest::newRow("left by a killed write") << "ZEVA2026.HTML"
                                                << "ZEVA2026.HTML.ospLQp" << false << true;
        QTest::newRow("placeholder drawn as X") << "ZEVA2026.HTML"
                                                << "ZEVA2026.HTML.XXXXXX" << false << true;
        // A run of X in a file name is taken as the placeholder itself and replaced in place. For
        // this target the temporary name is therefore eight random letters and .HTML, with nothing
        // appended, which is also why the next case must be kept.
        QTest::newRow("placeholder in the name") << "XXXXXXXX.HTML"
                                                 << "ospLQpab.HTML" << false << true;
        QTest::newRow("appended to such a name") << "XXXXXXXX.HTML"
                                                 << "XXXXXXXX.HTML.ospLQp" << false << false;
        QTest::newRow("a digit") << "ZEVA2026.HTML"
                                 << "ZEVA2026.HTML.osp1Qp" << false << false;
        QTest::newRow("a dash") << "ZEVA2026.HTML"
                                << "ZEVA2026.HTML.osp-Qp" << false << false;
        QTest::newRow("not ASCII") << "ZEVA2026.HTML"
                                   << "ZEVA2026.HTML.ospLQ\u00e9" << false << false;
        QTest::newRow("five letters") << "ZEVA2026.HTML"
                                      << "ZEVA2026.HTML.ospLQ" << false << false;
        QTest::newRow("seven letters") << "ZEVA2026.HTML"
                                       << "ZEVA2026.HTML.ospLQpq" << false << false;
        QTest::newRow("no dot") << "ZEVA2026.HTML"
                                << "ZEVA2026.HTMLxospLQp" << false << false;
        QTest::newRow("more after it") << "ZEVA2026.HTML"
                                       << "ZEVA2026.HTML.ospLQp.bak" << false << false;
        QTest::newRow("another case") << "ZEVA2026.HTML"
                                      << "ZEVA2026.html.ospLQp" << false << false;
        QTest::newRow("the text file's") << "ZEVA2026.HTML"
                                         << "ZEVA2026.TXT.ospLQp" << false << false;
        QTest::newRow("another page's") << "ZEVA2026.HTML"
                                        << "ZEVA2025.HTML.ospLQp" << false << false;
        // The name fits the pattern, but a folder is not something a killed write leaves behind,
        // so it must stay.
        QTest::newRow("a folder") << "ZEVA2026.HTML"
                                  << "ZEVA2026.HTML.ospLQp" << true << false;
    }
    void leftoverTemporaryFiles() {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, removed);
        auto dir = testing_support::makeTempDir();
        const QDir d(dir->path());
        if (folder) {
            QVERIFY(d.mkdir(name));
        } else {
            // The file object lives only in this block, so the leftover is flushed and closed
            // before the write that should remove it.
            QFile f(d.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<HTML><BODY>half a page");
        }
        const Outcome<> written = WriteResultFile(d.filePath(target), "<HTML></HTML>\r\n");
        QVERIFY2(written.ok(), qPrintable(written.reason()));
        QCOMPARE(QFileInfo::exists(d.filePath(name)), !removed);
        QVERIFY(QFileInfo::exists(d.filePath(target)));
    }

    // A name stored before control characters were refused still gives one line per row, in the text file
    // and in the page: the writers' own line ends are the only control characters written.
    void noControlCharacterReachesTheFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "TXT";
        QTest::newRow("HTML page") << "HTML";
    }
    void noControlCharacterReachesTheFiles() {
        QFETCH(QString, kind);
        auto dir = testing_support::freshChampionship();
        ExportContext context = ExportContextFromCtx();
        context.year = "2025";
        // Runs a whole export with one row per table and returns the bytes of the file. Any
        // failure gives an empty array, which the caller must rule out before comparing. Both runs
        // write the same path, so the bytes are read before the next run replaces them.
        auto written = [&](const QString& name, const QString& school) {
            ExportProviders providers;
            // The providers capture by value, so they hold their own copies of the name and
            // school.
            providers.individual = [=](int w) {
                standings::IndividualStandings s;
                s.weapon = w;
                s.reportName = "Men's Saber";
                s.roundStatus = "Standings After Round 3";
                s.rows.push_back(standingsRow("1", name, school));
                return s;
            };
            providers.teams = [=] {
                standings::TeamTable t;
                t.reportName = "Teams";
                standings::TeamRow a;
                a.place = "1";
                a.school = school;
                a.total = "3";
                t.rows = {a};
                return t;
            };
            const auto r = RunExport(Ctx().dbConn, {kind, 1, false}, context, providers);
            QFile f(r ? r->path : QString());
            return r && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray clean = written("Ann Marie Lee X", "Velmorin");
        // The 16 bytes include a NUL, hence the explicit length. Apart from its control characters
        // the name matches the first one, so both files should have the same number of lines.
        const QByteArray bytes = written(QString::fromUtf8("Ann\r\nMarie\tLee\0X", 16), "Vel\rmorin");
        QVERIFY(!clean.isEmpty() && !bytes.isEmpty());
        QCOMPARE(bytes.count("\r\n"), clean.count("\r\n"));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            // Only a CR directly followed by LF is skipped, as a pair. A lone CR or LF falls
            // through to the check below and fails, with its value and position in the message.
            if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                continue;
            }
            QVERIFY2(b >= 0x20 && b != 0x7F, qPrintable(QStringLiteral("byte %1 at %2").arg(b).arg(i)));
        }
        Ctx().dbConn.close();
    }

    // The run on a championship file: the text file beside it, its bytes in Windows-1252 with CR LF,
    // the scope's sections and the Velmorin rule; a failed write keeps the old file.
    void runWritesTheTextFile() {
        auto dir = testing_support::freshChampionship();
        ExportContext context = ExportContextFromCtx();
        context.year = "2025";
        ExportProviders providers;
        // The provider is asked by weapon number. Only weapon 2 gets the accented name, which lets
        // the test check upper-casing and encoding in a title.
        providers.individual = [](int w) {
            standings::IndividualStandings s;
            s.weapon = w;
            s.reportName = w == 2 ? "Men's Ep\u00E9e" : "Men's Saber";
            s.roundStatus = "Standings After Round 3";
            s.rows.push_back(standingsRow("1", "\u00C9mile Roux", "Velmorin/Quessan"));
            return s;
        };
        providers.teams = [] {
            standings::TeamTable t;
            t.reportName = "Teams";
            standings::TeamRow a;
            a.place = "1";
            a.school = "Velmorin/Quessan";
            a.total = "3";
            standings::TeamRow b;
            b.place = "2";
            b.school = "Some School (4)";
            b.total = "2";
            t.rows = {a, b};
            return t;
        };
        const auto r = RunExport(Ctx().dbConn, {"TXT", 1, false}, context, providers);
        QVERIFY2(r, qPrintable(r.reason()));
        QCOMPARE(r->path, dir->filePath("ZEVA2025.TXT"));
        QFile f(r->path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QVERIFY(bytes.startsWith("MEN'S SABER - Standings After Round 3\r\n\r\n PL "));
        // The empty line in front ties the match to the start of a line. Without it the words
        // would also be found inside a women's title.
        QVERIFY(bytes.contains("\r\n\r\nMEN'S EP\xC9"
                               "E - Standings After Round 3\r\n"));
        QVERIFY(bytes.contains("  1.  \xC9mile Roux                           Velmorin   "));
        // The provider would answer for any weapon, so it is the scope 1 passed to the run that
        // keeps the women's sections out.
        QVERIFY(!bytes.contains("WOMEN'S"));
        // The team table keeps the combined name in full, while the men's row above shows only its
        // first part.
        QVERIFY(bytes.contains("  1.  Velmorin/Quessan       "));
        QVERIFY(bytes.contains("  2.  Some School          "));
        QVERIFY(bytes.endsWith("IND = Indicators (TS minus TR)\r\n"));
        // Equal counts mean that no LF stands without its CR.
        QCOMPARE(bytes.count("\r\n"), bytes.count("\n"));

        // The result file's folder refuses new files: the run fails and the old file stays whole.
        QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner);
        // Permission bits do not stop a privileged user such as root. The folder is then still
        // writable and the run succeeds, so the checks for a refusal are made only if the folder
        // really refuses.
        const bool folderRefuses = !QFileInfo(dir->path()).isWritable();
        const auto failed = RunExport(Ctx().dbConn, {"TXT", 0, false}, context, providers);
        // Write permission comes back before any check can end the test; the mkdir below needs it,
        // and so does removing the folder.
        QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (folderRefuses) {
            QVERIFY(!failed);
            QVERIFY(!whyNotWritten(failed).isEmpty());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        }
        // A folder where the page should go cannot be replaced: the run says why, nothing changes.
        QVERIFY(QDir(dir->path()).mkdir("ZEVA2025.HTML"));
        const auto blocked = RunExport(Ctx().dbConn, {"HTML", 0, false}, context, providers);
        QVERIFY(!blocked);
        QVERIFY(!whyNotWritten(blocked).isEmpty());
        QVERIFY(QFileInfo(dir->filePath("ZEVA2025.HTML")).isDir());
        Ctx().dbConn.close();
    }
};

// The main function creates a QCoreApplication, so the tests run without a display. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_result_text)
#include "tst_result_text.moc"

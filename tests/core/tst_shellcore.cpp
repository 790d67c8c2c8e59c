// Workstation settings, HTML names, the small shared routines and the database layer.
#include "TestSupport.h"
#include "core/app/Colors.h"
#include "core/app/GetSelectedOption.h"
#include "core/app/HtmlNames.h"
#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"

#include <QSettings>
#include <QTest>

namespace {
// Checks the shared routines of the core: reading and writing the workstation settings, HTML names
// and escaping, small helpers and the database layer. init() resets the state before each test
// function and each data row, then store() puts raw values in the settings for the code under test
// to read. The settings are tested in two ways, through readInto(), which fills Ctx(), and through
// the typed functions, which readTyped() and writeTyped() select by the setting's name. The
// database test stands apart and works on a file of its own.
struct FakeOption {
    bool on = false;
    bool isChecked() const { return on; }
};
} // namespace

class tst_shellcore : public QObject {
    Q_OBJECT

    void store(const QMap<QString, QVariant>& values) {
        QSettings s("Marovane", "ZEVA");
        for (auto it = values.begin(); it != values.end(); ++it)
            s.setValue(it.key(), it.value());
        // QSettings may delay its writing. The sync puts the values in the file at once, which the
        // test for unnecessary writes needs before it takes the file's identity.
        s.sync();
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { testing_support::resetState(); }

    void firstStartDefaults() {
        // Both fields get values other than the defaults first, so the checks prove that
        // readInto() sets them when nothing is stored and does not just leave them alone.
        Ctx().genderDownload = 2;
        Ctx().autoDownload = true;
        settings::readInto(Ctx());
        auto& c = Ctx();
        QVERIFY(c.databasePath.isEmpty());
        QCOMPARE(c.genderDownload, qint16(0));
        QCOMPARE(c.autoDownload, false);
        for (int w = 0; w < 6; ++w)
            QCOMPARE(c.weaponColor[w], BuiltInWeaponColors[w]);
    }

    void settingsRead_data() {
        QTest::addColumn<QVariant>("gender");
        QTest::addColumn<QVariant>("autoDownload");
        QTest::addColumn<int>("expectedGender");
        QTest::addColumn<bool>("expectedAuto");
        QTest::newRow("men's, auto missing") << QVariant("1") << QVariant() << 1 << false;
        QTest::newRow("women's, auto on") << QVariant("2") << QVariant("1") << 2 << true;
        QTest::newRow("auto off") << QVariant("0") << QVariant("0") << 0 << false;
        // Only the scopes 0, 1 and 2 are known, and anything else reads as 0. The automatic
        // download is on only for a value equal to 1: "1.0" counts, while "yes" and "2" do not.
        QTest::newRow("unknown scope 7") << QVariant("7") << QVariant("yes") << 0 << false;
        QTest::newRow("negative scope") << QVariant("-1") << QVariant("1.0") << 0 << true;
        QTest::newRow("rubbish scope") << QVariant("abc") << QVariant("2") << 0 << false;
        // A fraction goes to the nearest even number when it lies halfway: 2.5 gives 2, 0.5 gives
        // 0 and 1.5 gives 2. Plain rounding up would turn 2.5 into 3, an unknown scope.
        QTest::newRow("half rounds to even: 2.5") << QVariant("2.5") << QVariant() << 2 << false;
        QTest::newRow("half rounds to even: 0.5") << QVariant("0.5") << QVariant() << 0 << false;
        QTest::newRow("half rounds to even: 1.5") << QVariant("1.5") << QVariant() << 2 << false;
    }
    void settingsRead() {
        QFETCH(QVariant, gender);
        QFETCH(QVariant, autoDownload);
        QFETCH(int, expectedGender);
        QFETCH(bool, expectedAuto);
        QMap<QString, QVariant> v{{"GenderDownload", gender}, {"Database", "/x/ZEVA2020.mdb"}};
        // An invalid value stands for a missing setting, so the key is left out altogether and not
        // stored without a value.
        if (autoDownload.isValid()) v["AutoDownload"] = autoDownload;
        store(v);
        settings::readInto(Ctx());
        QCOMPARE(int(Ctx().genderDownload), expectedGender);
        QCOMPARE(Ctx().autoDownload, expectedAuto);
        QCOMPARE(Ctx().databasePath, QString("/x/ZEVA2020.mdb"));
    }

    void weaponColours() {
        // 0 and unreadable values give the built-in colour; a stored colour is taken as it is.
        store({{"Color1", 0x123456}, {"Color3", 0}, {"Color4", "not a colour"}, {"Color5", 0x7FFFFFFF}});
        settings::readInto(Ctx());
        auto& c = Ctx();
        QCOMPARE(c.weaponColor[0], 0x123456);
        QCOMPARE(c.weaponColor[1], 0xFFFFC0);
        QCOMPARE(c.weaponColor[2], 0xC0FFC0);
        QCOMPARE(c.weaponColor[3], 0xDDA0DD);
        QCOMPARE(c.weaponColor[4], 0xA0FFFF);
    }

    void colourByteOrder() {
        // 0xBBGGRR: red in the low byte.
        const QColor c = colorFromBgr(0x7AA0FF);
        QCOMPARE(c.red(), 0xFF);
        QCOMPARE(c.green(), 0xA0);
        QCOMPARE(c.blue(), 0x7A);
        QCOMPARE(bgrFromColor(QColor(0x11, 0x22, 0x33)), 0x332211u);
    }

    // Each setting's value as its typed reader gives it, in text: the path, the colour in hex, the number.
    static QString readTyped(const QString& name) {
        if (name == "Database") return settings::database();
        // Cuts off the five letters of "Color" and counts from 0: "Color6" becomes index 5.
        if (name.startsWith("Color")) return QString::number(settings::color(name.mid(5).toInt() - 1), 16);
        if (name == "GenderDownload") return QString::number(settings::genderDownload());
        if (name == "AutoDownload") return settings::autoDownload() ? "on" : "off";
        // Ends the program, so a misspelt name in a data row cannot pass unnoticed, and no return
        // value is needed here.
        qFatal("no such setting");
    }

    static void writeTyped(const QString& name, const QVariant& value) {
        if (name == "Database")
            settings::setDatabase(value.toString());
        else if (name.startsWith("Color"))
            settings::setColor(name.mid(5).toInt() - 1, value.toInt());
        else if (name == "GenderDownload")
            settings::setGenderDownload(value.toInt());
        else if (name == "AutoDownload")
            settings::setAutoDownload(value.toBool());
        else
            qFatal("no such setting");
    }

    void settingsTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored"); // invalid: no value stored
        QTest::addColumn<QString>("expected");
        const QMap<QString, QString> defaults{
            {"Database", ""},     {"Color1", "c8c8ff"},    {"Color2", "ffffc0"},
            {"Color3", "c0ffc0"}, {"Color4", "dda0dd"},    {"Color5", "a0ffff"},
            {"Color6", "7aa0ff"}, {"GenderDownload", "0"}, {"AutoDownload", "off"}};
        // Makes a row for every setting in the real table, so a new setting without an expected
        // default fails here. The comparison of sizes below covers the other direction, a default
        // whose setting no longer exists.
        for (const settings::Setting& s : settings::table) {
            QVERIFY2(defaults.contains(s.name), s.name);
            QTest::addRow("%s missing", s.name) << QString(s.name) << QVariant() << defaults[s.name];
        }
        QCOMPARE(defaults.size(), int(settings::table.size()));

        QTest::newRow("path") << "Database" << QVariant("/x/ZEVA2020.mdb") << "/x/ZEVA2020.mdb";
        QTest::newRow("colour as a number") << "Color3" << QVariant(0x123456) << "123456";
        // 1193046 is 0x123456 in decimal. Text is accepted as a decimal number with blanks around
        // it, but not in hexadecimal, as a later row shows.
        QTest::newRow("colour as text") << "Color6" << QVariant(" 1193046 ") << "123456";
        QTest::newRow("the lowest colour") << "Color2" << QVariant(1) << "1";
        QTest::newRow("white") << "Color2" << QVariant(0xFFFFFF) << "ffffff";
        QTest::newRow("0 is the built-in colour") << "Color3" << QVariant(0) << "c0ffc0";
        QTest::newRow("colour not a number") << "Color4" << QVariant("not a colour") << "dda0dd";
        QTest::newRow("colour in hex text") << "Color4" << QVariant("0x123456") << "dda0dd";
        // A colour must lie between 1 and 0xFFFFFF, and this is the first value above that range.
        // Outside it the built-in colour is used and the number is not cut down to fit.
        QTest::newRow("colour above 0xFFFFFF") << "Color5" << QVariant(0x1000000) << "a0ffff";
        QTest::newRow("colour 0x7FFFFFFF") << "Color5" << QVariant(0x7FFFFFFF) << "a0ffff";
        QTest::newRow("negative colour") << "Color1" << QVariant(-1) << "c8c8ff";
        // Too large for 32 bits. It must be rejected as a whole, since a number that wrapped round
        // could land on a valid colour.
        QTest::newRow("colour beyond 32 bits") << "Color1" << QVariant("99999999999") << "c8c8ff";
        QTest::newRow("men's") << "GenderDownload" << QVariant("1") << "1";
        QTest::newRow("women's") << "GenderDownload" << QVariant("2") << "2";
        QTest::newRow("scope 7") << "GenderDownload" << QVariant("7") << "0";
        QTest::newRow("scope -1") << "GenderDownload" << QVariant("-1") << "0";
        QTest::newRow("scope rubbish") << "GenderDownload" << QVariant("abc") << "0";
        QTest::newRow("scope empty") << "GenderDownload" << QVariant("") << "0";
        QTest::newRow("auto on") << "AutoDownload" << QVariant("1") << "on";
        QTest::newRow("auto 1.0") << "AutoDownload" << QVariant("1.0") << "on";
        QTest::newRow("auto off") << "AutoDownload" << QVariant("0") << "off";
        QTest::newRow("auto yes") << "AutoDownload" << QVariant("yes") << "off";
        QTest::newRow("auto 2") << "AutoDownload" << QVariant("2") << "off";
    }
    void settingsTable() {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (stored.isValid()) store({{name, stored}});
        QCOMPARE(readTyped(name), expected);
    }

    void settingsWrittenOnlyOnChange_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("before"); // invalid: no value stored
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("after"); // the stored text afterwards; empty: none stored
        QTest::newRow("same path") << "Database" << QVariant("/x/a.mdb") << QVariant("/x/a.mdb") << false
                                   << "/x/a.mdb";
        QTest::newRow("new path") << "Database" << QVariant("/x/a.mdb") << QVariant("/x/b.mdb") << true
                                  << "/x/b.mdb";
        QTest::newRow("first path") << "Database" << QVariant() << QVariant("/x/a.mdb") << true << "/x/a.mdb";
        QTest::newRow("same colour") << "Color2" << QVariant(0x123456) << QVariant(0x123456) << false
                                     << "1193046";
        // The comparison is by value and not by stored type: the text "1193046" equals 0x123456,
        // so nothing is written.
        QTest::newRow("same colour stored as text")
            << "Color2" << QVariant("1193046") << QVariant(0x123456) << false << "1193046";
        QTest::newRow("new colour") << "Color2" << QVariant(0) << QVariant(0x123456) << true << "1193046";
        // The built-in colour is stored as 0 and not as its own number. Choosing it again
        // therefore finds 0 already there and writes nothing, as the next row expects.
        QTest::newRow("built-in colour is 0")
            << "Color2" << QVariant(0x123456) << QVariant(0xFFFFC0) << true << "0";
        QTest::newRow("built-in colour again")
            << "Color2" << QVariant(0) << QVariant(0xFFFFC0) << false << "0";
        // A value that is not permitted is ignored: the earlier colour stays, and 0 is not taken
        // as a wish for the built-in one. The same holds for the unknown scope below.
        QTest::newRow("black is no colour")
            << "Color2" << QVariant(0x123456) << QVariant(0) << false << "1193046";
        QTest::newRow("above 0xFFFFFF") << "Color6" << QVariant() << QVariant(0x1000000) << false << "";
        QTest::newRow("same scope") << "GenderDownload" << QVariant("2") << QVariant(2) << false << "2";
        QTest::newRow("new scope") << "GenderDownload" << QVariant("2") << QVariant(1) << true << "1";
        QTest::newRow("unknown scope") << "GenderDownload" << QVariant("2") << QVariant(3) << false << "2";
        QTest::newRow("auto still on") << "AutoDownload" << QVariant("1") << QVariant(true) << false << "1";
        QTest::newRow("auto switched off")
            << "AutoDownload" << QVariant("1") << QVariant(false) << true << "0";
        QTest::newRow("auto first on") << "AutoDownload" << QVariant() << QVariant(true) << true << "1";
    }
    void settingsWrittenOnlyOnChange() {
        QFETCH(QString, name);
        QFETCH(QVariant, before);
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        QFETCH(QString, after);
        // Something stored either way, so the file exists before the write.
        store({{"Unrelated", "x"}});
        if (before.isValid()) store({{name, before}});
        // The identity must be taken after the last store() and right before the write under test,
        // because a difference is read as proof that the file was written.
        const auto file = testing_support::settingsFileIdentity();
        QVERIFY(file != 0);
        writeTyped(name, value);
        QCOMPARE(testing_support::settingsFileIdentity() != file, written);
        QSettings s("Marovane", "ZEVA");
        QCOMPARE(s.value(name).toString(), after);
        // An empty expected text means that the key must be absent. The text comparison alone
        // could not tell a missing key from an empty value.
        QCOMPARE(s.contains(name), !after.isEmpty());
    }

    void htmlNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<QString>("expected");
        QTest::newRow("swapped") << QString::fromUtf8("Dürr, Zoé") << true << "Zo&eacute; D&uuml;rr";
        QTest::newRow("kept") << QString::fromUtf8("Dürr, Zoé") << false << "D&uuml;rr, Zo&eacute;";
        // The split is at the first comma only. "A" goes to the end, and the rest, "B, C", comes
        // first with its own comma kept.
        QTest::newRow("two commas") << "A, B, C" << true << "B, C A";
        // Nothing follows the comma, so the result is an empty first name, the joining blank and
        // "Last". The leading blank is part of the expected text.
        QTest::newRow("trailing comma") << "Last," << true << " Last";
        QTest::newRow("no comma") << "Plain" << true << "Plain";
        // Trimming removes blanks but not tabs, so the tab after "Last" survives the swap.
        QTest::newRow("only blanks trimmed") << "Last\t ,  First " << true << "First Last\t";
        QTest::newRow("y diaeresis kept")
            << QString::fromUtf8("\u0178\u00FF\u00C5") << false << QString::fromUtf8("\u0178\u00FF&Aring;");
        QTest::newRow("markup untouched") << "A & <b>" << false << "A & <b>";
        QTest::newRow("eszett and thorn")
            << QString::fromUtf8("ß\u00DE\u00D0") << false << QString::fromUtf8("&szlig;\u00DE\u00D0");
    }
    void htmlNames() {
        QFETCH(QString, text);
        QFETCH(bool, swap);
        QFETCH(QString, expected);
        QCOMPARE(ToHtmlName(text, swap), expected);
    }

    void entityTable() {
        BuildHtmlEntityTable();
        QCOMPARE(HtmlEntities[0].entity, QString("&Agrave;"));
        QCOMPARE(HtmlEntities[6].entity, QString("&AElig;"));
        // The table skips some letters, so an index is not simply the code minus 0xC0. 0xC0 to
        // 0xCF take 0 to 15, 0xD0 is left out, and 0xD1 follows at 16. It is also left alone by
        // ToHtmlName(), as is 0xDE.
        QCOMPARE(HtmlEntities[16].letter, QChar(0xD1));
        QCOMPARE(HtmlEntities[22].letter, QChar(0xD8));
        QCOMPARE(HtmlEntities[27].letter, QChar(0xDD));
        QCOMPARE(HtmlEntities[28].entity, QString("&szlig;"));
        QCOMPARE(HtmlEntities[35].entity, QString("&aelig;"));
        QCOMPARE(HtmlEntities[56].letter, QChar(0xFD));
        QCOMPARE(HtmlEntities[56].entity, QString("&yacute;"));
    }

    void htmlEscaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("keepingReferences");
        QTest::newRow("plain") << "Abc"
                               << "Abc"
                               << "Abc";
        QTest::newRow("markup") << "<b>\"x\" & y</b>"
                                << "&lt;b&gt;&quot;x&quot; &amp; y&lt;/b&gt;"
                                << "&lt;b&gt;&quot;x&quot; &amp; y&lt;/b&gt;";
        // HtmlEscape() escapes each ampersand, even one that starts a reference. The keeping
        // variant leaves named, decimal and hexadecimal references as they are, for text that has
        // already been through ToHtmlName().
        QTest::newRow("references") << "Zo&eacute; &#322;&#x142;"
                                    << "Zo&amp;eacute; &amp;#322;&amp;#x142;"
                                    << "Zo&eacute; &#322;&#x142;";
        // A reference needs both a name and a closing semicolon. "&eacute" is followed by a blank
        // and "&;" has no name, so both ampersands are escaped in either variant.
        QTest::newRow("broken reference") << "A &eacute B&;"
                                          << "A &amp;eacute B&amp;;"
                                          << "A &amp;eacute B&amp;;";
    }
    void htmlEscaping() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QFETCH(QString, keepingReferences);
        QCOMPARE(HtmlEscape(text), escaped);
        QCOMPARE(HtmlEscapeKeepingReferences(text), keepingReferences);
    }

    void smallRoutines() {
        QCOMPARE(MinInteger(4, 4), qint16(4));
        QCOMPARE(MinInteger(-3, 2), qint16(-3));
        QCOMPARE(MaxInteger(4, 4), qint16(4));
        QCOMPARE(MaxInteger(-3, 2), qint16(2));
        FakeOption a, b, c;
        // The result is the key of the map and not the position. With no option on it is -1, and
        // with both 3 and 6 on the lower key wins, because a map is walked in key order.
        std::map<int, FakeOption*> group{{0, &a}, {3, &b}, {6, &c}};
        QCOMPARE(GetSelectedOption(group), short(-1));
        c.on = true;
        QCOMPARE(GetSelectedOption(group), short(6));
        b.on = true;
        QCOMPARE(GetSelectedOption(group), short(3));
    }

    void mainSetsStartValues() {
        Ctx().curWeapon = 4;
        Ctx().curRound = 8;
        Ctx().genderDownload = 2;
        Main();
        QCOMPARE(Ctx().curWeapon, qint16(0));
        QCOMPARE(Ctx().curRound, qint16(0));
        QCOMPARE(Ctx().genderDownload, qint16(0));
        QCOMPARE(Ctx().defaultWeaponColor[5], 0x7AA0FF);
    }

    void dbLayer() {
        // Declared before the connection so that it is destroyed after it: the database is closed
        // before its directory is removed.
        auto dir = testing_support::makeTempDir();
        db::Connection c;
        // SQLite can create a missing file on opening. Here a wrong path must be an error and
        // leave no empty database behind, and creating one has to be asked for with CreateNew.
        QVERIFY_THROWS_EXCEPTION(db::Error, c.open(dir->filePath("none.db")));
        QVERIFY(!QFile::exists(dir->filePath("none.db")));
        c.open(dir->filePath("t.db"), db::Connection::OpenMode::CreateNew);
        QCOMPARE(c.scalar("PRAGMA foreign_keys").toInt(), 1);
        // The check allows only 0 and -1, the two values yesNo() gives. It is also what makes the
        // insert of 5 fail further down.
        c.execScript("CREATE TABLE t (a INTEGER, b TEXT, y INTEGER CHECK (y IN (0,-1)))");
        // A bool is never bound directly: the Yes/No value goes through yesNo().
        QVERIFY_THROWS_EXCEPTION(db::Error, c.exec("INSERT INTO t VALUES (1, 'x', ?)", {QVariant(true)}));
        // The semicolon and the SQL words in the text must be stored as data, which reading the
        // same text back confirms.
        c.exec("INSERT INTO t VALUES (?, ?, ?)", {1, "it's; DROP TABLE t", db::yesNo(true)});
        c.exec("INSERT INTO t VALUES (?, ?, ?)", {QVariant(), QVariant(), db::yesNo(false)});
        // The condition is 0 for the first row and 1 for the one with the null, so the null row
        // comes second.
        auto st = c.query("SELECT a, b, y FROM t ORDER BY a IS NULL");
        QVERIFY(st.next());
        // Columns are found by name regardless of case: "B" here and "b" below read the same one.
        QCOMPARE(st.text("B"), QString("it's; DROP TABLE t"));
        QCOMPARE(st.integer("y"), -1);
        QVERIFY(st.yesNo("Y"));
        QVERIFY(st.next());
        QVERIFY(st.isNull("a"));
        QVERIFY(st.isNull("b"));
        // A null reads as an empty text, so code that must tell null from empty has to ask
        // isNull().
        QCOMPARE(st.text("b"), QString());
        QVERIFY(!st.next());
        {
            // An error inside a transaction undoes everything it did.
            try {
                // The transaction is local to the try block, so its destructor runs before the
                // handler. The insert of 5 throws, commit() is not reached, and the delete is
                // undone.
                db::Transaction t(c);
                c.exec("DELETE FROM t");
                c.exec("INSERT INTO t VALUES (1, 'x', 5)");
                t.commit();
            } catch (const db::Error& e) {
                QVERIFY(QString(e.what()).contains("CHECK"));
            }
        }
        QVERIFY(!c.inTransaction());
        // The two original rows are back. Had the failing insert been accepted, the commit would
        // have left a single row, so this count also covers the case of no exception.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
        // A statement that cannot be prepared must fail in query() itself, not at the first
        // next().
        QVERIFY_THROWS_EXCEPTION(db::Error, c.query("SELECT nosuch FROM t"));
    }
};

QTEST_GUILESS_MAIN(tst_shellcore)
#include "tst_shellcore.moc"

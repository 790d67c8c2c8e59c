// Workstation settings, HTML names, the small shared routines and the database layer.
#include "TestSupport.h"
#include "core/app/Colors.h"
#include "core/app/GetSelectedOption.h"
#include "core/app/HtmlNames.h"
#include "core/app/Registry.h"
#include "core/app/ZEVAMain.h"

#include <QSettings>
#include <QTest>

namespace {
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
        s.sync();
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { testing_support::resetState(); }

    void firstStartDefaults() {
        Ctx().GenderDownload = 2;
        Ctx().AutoDownload = true;
        ReadWorkstationSettings();
        auto& c = Ctx();
        QVERIFY(c.DatabasePath.isEmpty());
        QCOMPARE(c.GenderDownload, qint16(0));
        QCOMPARE(c.AutoDownload, false);
        for (int w = 0; w < 6; ++w)
            QCOMPARE(c.WeaponColor[w], BuiltInWeaponColors[w]);
    }

    void settingsRead_data() {
        QTest::addColumn<QVariant>("gender");
        QTest::addColumn<QVariant>("autoDownload");
        QTest::addColumn<int>("expectedGender");
        QTest::addColumn<bool>("expectedAuto");
        QTest::newRow("men's, auto missing") << QVariant("1") << QVariant() << 1 << false;
        QTest::newRow("women's, auto on") << QVariant("2") << QVariant("1") << 2 << true;
        QTest::newRow("auto off") << QVariant("0") << QVariant("0") << 0 << false;
        QTest::newRow("unknown scope 7") << QVariant("7") << QVariant("yes") << 0 << false;
        QTest::newRow("negative scope") << QVariant("-1") << QVariant("1.0") << 0 << true;
        QTest::newRow("rubbish scope") << QVariant("abc") << QVariant("2") << 0 << false;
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
        if (autoDownload.isValid()) v["AutoDownload"] = autoDownload;
        store(v);
        ReadWorkstationSettings();
        QCOMPARE(int(Ctx().GenderDownload), expectedGender);
        QCOMPARE(Ctx().AutoDownload, expectedAuto);
        QCOMPARE(Ctx().DatabasePath, QString("/x/ZEVA2020.mdb"));
    }

    void weaponColours() {
        // 0 and unreadable values give the built-in colour; a stored colour is taken as it is.
        store({{"Color1", 0x123456}, {"Color3", 0}, {"Color4", "not a colour"}, {"Color5", 0x7FFFFFFF}});
        ReadWorkstationSettings();
        auto& c = Ctx();
        QCOMPARE(c.WeaponColor[0], 0x123456);
        QCOMPARE(c.WeaponColor[1], 0xFFFFC0);
        QCOMPARE(c.WeaponColor[2], 0xC0FFC0);
        QCOMPARE(c.WeaponColor[3], 0xDDA0DD);
        QCOMPARE(c.WeaponColor[4], 0xA0FFFF);
    }

    void colourByteOrder() {
        // 0xBBGGRR: red in the low byte.
        const QColor c = colorFromBgr(0x7AA0FF);
        QCOMPARE(c.red(), 0xFF);
        QCOMPARE(c.green(), 0xA0);
        QCOMPARE(c.blue(), 0x7A);
        QCOMPARE(bgrFromColor(QColor(0x11, 0x22, 0x33)), 0x332211u);
    }

    void registryValues() {
        std::unique_ptr<QSettings> key(OpenZevaKey());
        QCOMPARE(SetRegistryValue(*key, "Color2", registry::REG_DWORD, 0xABCDEF), 0);
        QCOMPARE(SetRegistryValue(*key, "Name", registry::REG_SZ, "text"), 0);
        QCOMPARE(SetRegistryValue(*key, "Other", 3, "ignored"), 0);
        QVERIFY(!key->contains("Other"));
        qint32 n = 5;
        QCOMPARE(QueryRegistryValue(*key, "Color2", n), 0);
        QCOMPARE(n, 0xABCDEF);
        n = 5;
        QVERIFY(QueryRegistryValue(*key, "Missing", n) != 0);
        QCOMPARE(n, 5);
        QVERIFY(QueryRegistryValue(*key, "Name", n) != 0); // a text that is no number leaves the value
        QCOMPARE(n, 5);
        QString s = "before";
        QCOMPARE(QueryRegistryValue(*key, "Name", s), 0);
        QCOMPARE(s, QString("text"));
        SetAutoDownload(true);
        QSettings check("Marovane", "ZEVA");
        QCOMPARE(check.value("AutoDownload").toString(), QString("1"));
    }

    void htmlNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<QString>("expected");
        QTest::newRow("swapped") << QString::fromUtf8("Dürr, Zoé") << true << "Zo&eacute; D&uuml;rr";
        QTest::newRow("kept") << QString::fromUtf8("Dürr, Zoé") << false << "D&uuml;rr, Zo&eacute;";
        QTest::newRow("two commas") << "A, B, C" << true << "B, C A";
        QTest::newRow("trailing comma") << "Last," << true << " Last";
        QTest::newRow("no comma") << "Plain" << true << "Plain";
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
        QTest::newRow("references") << "Zo&eacute; &#322;&#x142;"
                                    << "Zo&amp;eacute; &amp;#322;&amp;#x142;"
                                    << "Zo&eacute; &#322;&#x142;";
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
        std::map<int, FakeOption*> group{{0, &a}, {3, &b}, {6, &c}};
        QCOMPARE(GetSelectedOption(group), short(-1));
        c.on = true;
        QCOMPARE(GetSelectedOption(group), short(6));
        b.on = true;
        QCOMPARE(GetSelectedOption(group), short(3));
    }

    void mainSetsStartValues() {
        Ctx().CurWeapon = 4;
        Ctx().CurRound = 8;
        Ctx().GenderDownload = 2;
        Main();
        QCOMPARE(Ctx().CurWeapon, qint16(0));
        QCOMPARE(Ctx().CurRound, qint16(0));
        QCOMPARE(Ctx().GenderDownload, qint16(0));
        QCOMPARE(Ctx().DefaultWeaponColor[5], 0x7AA0FF);
    }

    void dbLayer() {
        auto dir = testing_support::makeTempDir();
        db::Connection c;
        QVERIFY_THROWS_EXCEPTION(db::Error, c.open(dir->filePath("none.db")));
        QVERIFY(!QFile::exists(dir->filePath("none.db")));
        c.open(dir->filePath("t.db"), db::Connection::OpenMode::CreateNew);
        QCOMPARE(c.scalar("PRAGMA foreign_keys").toInt(), 1);
        c.execScript("CREATE TABLE t (a INTEGER, b TEXT, y INTEGER CHECK (y IN (0,-1)))");
        // A bool is never bound directly: the Yes/No value goes through yesNo().
        QVERIFY_THROWS_EXCEPTION(db::Error, c.exec("INSERT INTO t VALUES (1, 'x', ?)", {QVariant(true)}));
        c.exec("INSERT INTO t VALUES (?, ?, ?)", {1, "it's; DROP TABLE t", db::yesNo(true)});
        c.exec("INSERT INTO t VALUES (?, ?, ?)", {QVariant(), QVariant(), db::yesNo(false)});
        auto st = c.query("SELECT a, b, y FROM t ORDER BY a IS NULL");
        QVERIFY(st.next());
        QCOMPARE(st.text("B"), QString("it's; DROP TABLE t"));
        QCOMPARE(st.integer("y"), -1);
        QVERIFY(st.yesNo("Y"));
        QVERIFY(st.next());
        QVERIFY(st.isNull("a"));
        QVERIFY(st.isNull("b"));
        QCOMPARE(st.text("b"), QString());
        QVERIFY(!st.next());
        {
            // An error inside a transaction undoes everything it did.
            try {
                db::Transaction t(c);
                c.exec("DELETE FROM t");
                c.exec("INSERT INTO t VALUES (1, 'x', 5)");
                t.commit();
            } catch (const db::Error& e) {
                QVERIFY(QString(e.what()).contains("CHECK"));
            }
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(db::Error, c.query("SELECT nosuch FROM t"));
    }
};

QTEST_GUILESS_MAIN(tst_shellcore)
#include "tst_shellcore.moc"

#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/RefNum.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/publish/Downloads.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_goto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        testing_support::resetState();
        Ctx().maxRound = 6;
        Ctx().maxStripset = 3;
    }

    // What the operator types (or the scanner types after its "/"), and the number it answers.
    void typedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // 0: "Error" and the chooser stays open
        QTest::newRow("111") << "111" << 111;
        QTest::newRow("764") << "764" << 764;
        QTest::newRow("0123 as scanned") << "0123" << 123;
        QTest::newRow("1 2 3") << "1 2 3" << 123;
        QTest::newRow("slash discarded") << "/0243" << 243;
        QTest::newRow("12.5 rounds to 12") << "12.5" << 0;
        QTest::newRow("123.5 rounds to even 124") << "123.5" << 124;
        QTest::newRow("122.5 rounds to even 122") << "122.5" << 122;
        QTest::newRow("trailing text") << "243abc" << 243;
        QTest::newRow("weapon digit 0") << "101" << 0;
        QTest::newRow("weapon digit 7") << "171" << 0;
        QTest::newRow("strip digit 5") << "115" << 0;
        QTest::newRow("strip digit 0") << "110" << 0;
        QTest::newRow("round digit 8") << "811" << 0;
        QTest::newRow("011") << "011" << 0;
        QTest::newRow("negative") << "-111" << 0;
        QTest::newRow("eleven nines") << "99999999999" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("abc") << "abc" << 0;
    }
    void typedText() {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        frmChooseRefNum dlg(nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.tRefNum));
        QTest::keyClicks(dlg.tRefNum, typed);
        QTest::keyClick(dlg.tRefNum, Qt::Key_Return);
        QCOMPARE(dlg.chosen(), answer);
        if (answer) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(MessageBoxes::count(), 0);
        } else {
            // One message for one Enter; the text stays for correcting.
            QCOMPARE(MessageBoxes::count(), 1);
            QCOMPARE(MessageBoxes::lastText(), QString("Error"));
            QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::Ok);
            QCOMPARE(MessageBoxes::lastTitle(), MessageBoxes::defaultTitle());
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.tRefNum->text(), QString(typed).remove('/'));
        }
    }

    void cancelAnswersZero() {
        for (int way = 0; way < 3; ++way) {
            frmChooseRefNum dlg(nullptr);
            QCOMPARE(dlg.chosen(), 0);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            QTest::keyClicks(dlg.tRefNum, "243");
            if (way == 0) QTest::keyClick(dlg.tRefNum, Qt::Key_Escape);
            if (way == 1) dlg.bCancel->click();
            if (way == 2) dlg.close();
            QVERIFY(!dlg.isVisible());
            QCOMPARE(dlg.chosen(), 0);
        }
    }

    void decoding() {
        const DecodedRef r = DecodeRefNum(243);
        QCOMPARE(r.round, 1);
        QCOMPARE(r.weapon, 3);
        QCOMPARE(r.stripset, 2);
        QCOMPARE(ScoresheetRef(6, 3, 2), 743);
        QCOMPARE(ScoresheetRef(1, 0, 0), 211);
    }

    // A barcode scanner types "/0243" and Enter faster than any window opens: the keys are
    // queued for the dual window, which has the focus when they are typed.
    void scannerBurstOpensTheMatchup() {
        auto dir = testing_support::makeTempDir();
        testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
        testing_support::seedDrawnWeapon(0);
        testing_support::seedDrawnWeapon(3);
        Ctx().curRound = 1;
        frmEnterDual w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Score[0]));
        QWindow* target = w.windowHandle();
        const struct {
            Qt::Key key;
            const char* text;
        } keys[] = {{Qt::Key_Slash, "/"}, {Qt::Key_0, "0"}, {Qt::Key_2, "2"},
                    {Qt::Key_4, "4"},     {Qt::Key_3, "3"}, {Qt::Key_Return, "\r"}};
        for (const auto& k : keys) {
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Delivered as the window system delivers them: to the window that had the focus.
                QMetaObject::invokeMethod(
                    qApp,
                    [=] { qt_handleKeyEvent(target, t, k.key, Qt::NoModifier, QString::fromLatin1(k.text)); },
                    Qt::QueuedConnection);
            }
        }
        QTRY_COMPARE(w.lRefNum->text(), QString("Ref #243"));
        QCOMPARE(Ctx().curWeapon, qint16(3));
        QCOMPARE(Ctx().curRound, qint16(1));
        QCOMPARE(Ctx().curStripset, qint16(2));
        QCOMPARE(MessageBoxes::count(), 0);
        QVERIFY(w.isVisible());
        for (QLineEdit* box : w.Score)
            QCOMPARE(box->text(), QString());
        QVERIFY(!w.bSave->isEnabled());
    }

    // With unsaved changes the same scan saves first, without the automatic export.
    void scannerBurstSavesPendingChanges() {
        auto dir = testing_support::makeTempDir();
        testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
        testing_support::seedDrawnWeapon(0);
        Ctx().curRound = 1;
        Ctx().autoDownload = true;
        int exports = 0;
        SetExportAfterSaveStandIn([&] { ++exports; });
        frmEnterDual w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Typed but not yet left: the scan checks the box first.
        QTest::keyClicks(w.Score[0], "53");
        QWindow* target = w.windowHandle();
        for (const char* text : {"/", "0", "2", "1", "2", "\r"}) {
            const Qt::Key key = text[0] == '/'    ? Qt::Key_Slash
                                : text[0] == '\r' ? Qt::Key_Return
                                                  : Qt::Key(Qt::Key_0 + (text[0] - '0'));
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QMetaObject::invokeMethod(
                    qApp,
                    [=] { qt_handleKeyEvent(target, t, key, Qt::NoModifier, QString::fromLatin1(text)); },
                    Qt::QueuedConnection);
        }
        QTRY_COMPARE(w.lRefNum->text(), QString("Ref #212"));
        QCOMPARE(exports, 0);
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results").toInt(), 2);
        QCOMPARE(Ctx().dbConn.scalar("SELECT Touches FROM Results WHERE FencerNumber = 0").toInt(), 5);
        SetExportAfterSaveStandIn({});
    }
};

QTEST_MAIN(tst_goto)
#include "tst_goto.moc"

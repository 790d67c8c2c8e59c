// What the three entry windows share, driven through the main window's entry loop: a scan read at
// scanner speed into Go To, and a database that cannot be read.
#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/publish/Downloads.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
QWidget* focused() {
    return QApplication::focusWidget();
}

// Runs fn once cond holds, looked at from the event loop, so no test code runs inside a window's handler.
// The owner of a test's waiting steps: a step left waiting by a failed test dies with it.
std::unique_ptr<QObject> g_steps;

void when(std::function<bool()> cond, std::function<void()> fn) {
    auto* t = new QTimer(g_steps.get());
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [=] {
        if (!cond()) return;
        t->stop();
        t->deleteLater();
        fn();
    });
    t->start();
}

// The window the operator types into is of this class, active and focused: ready for keys.
bool readyForKeys(const char* className) {
    QWidget* m = testing_support::topWindow();
    if (!m || !m->inherits(className)) return false;
    // The offscreen platform has no window manager to activate a window again after a dialog closed.
    if (!m->isActiveWindow()) m->activateWindow();
    return m->isActiveWindow() && focused() && focused()->window() == m;
}

void whenModal(const char* className, std::function<void()> fn) {
    when([className] { return readyForKeys(className); }, fn);
}

// A barcode scanner: every key of the scan and the Enter after it queued at once, nothing processed
// between them. The "/" comes from the main row or the keypad.
void scan(const QString& digits, bool keypadSlash) {
    QWidget* target = focused();
    auto post = [target](int key, Qt::KeyboardModifiers mods, const QString& text) {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods, text));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
    };
    post(Qt::Key_Slash, keypadSlash ? Qt::KeypadModifier : Qt::NoModifier, "/");
    for (QChar c : digits)
        post(Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
    post(Qt::Key_Return, Qt::NoModifier, "\r");
}

QString refNumOf(QWidget* w) {
    auto* l = w->findChild<QLabel*>("lRefNum");
    return l ? l->text() : QString();
}

QString poolCells(frmEnterPool* w) {
    QString s;
    for (QLineEdit* box : w->lScore)
        if (box) s += box->text().isEmpty() ? QStringLiteral(".") : box->text();
    return s;
}
} // namespace

class tst_entry_windows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        testing_support::seedDrawnWeapon(2);
        ChildWindows::installDefaults();
        SetExportAfterSaveStandIn({});
        MessageBoxes::setTestMode(true);
        g_steps = std::make_unique<QObject>();
    }
    void cleanup() {
        g_steps.reset();
        Ctx().dbConn.close();
        m_dir.reset();
    }

    void scanGoesToGoTo_data() {
        QTest::addColumn<bool>("keypadSlash");
        QTest::newRow("keypad slash") << true;
        QTest::newRow("main-row slash") << false;
    }
    // A scan read into one window after another: pool to pool, pool to dual, dual to dual, dual to pool.
    // Not one key of a scan may reach a cell or a score box.
    void scanGoesToGoTo() {
        QFETCH(bool, keypadSlash);
        QStringList seen;
        QString emptyPool;
        auto record = [&seen] {
            QWidget* m = testing_support::topWindow();
            seen << m->objectName() + " " + refNumOf(m);
        };
        whenModal("frmEnterPool", [&, record, keypadSlash] {
            auto* pool = qobject_cast<frmEnterPool*>(testing_support::topWindow());
            emptyPool = poolCells(pool);
            record();
            scan("0132", keypadSlash); // pool 2 of weapon 2
            when([pool] { return refNumOf(pool) == "Ref #132" && readyForKeys("frmEnterPool"); },
                 [&, record, keypadSlash, pool] {
                     record();
                     if (poolCells(pool) != emptyPool || pool->DataToSave() != 0)
                         seen << "the pool was typed into";
                     scan("0211", keypadSlash); // round 1, weapon 0, strip set 0
                     whenModal("frmEnterDual", [&, record, keypadSlash] {
                         record();
                         auto* dual = qobject_cast<frmEnterDual*>(testing_support::topWindow());
                         scan("0234", keypadSlash); // round 1, weapon 2, strip set 3
                         when([dual] { return refNumOf(dual) == "Ref #234" && readyForKeys("frmEnterDual"); },
                              [&, record, keypadSlash, dual] {
                                  record();
                                  for (QLineEdit* box : dual->Score)
                                      if (!box->text().isEmpty()) seen << "a score box was typed into";
                                  scan("0114", keypadSlash); // pool 4 of weapon 0
                                  whenModal("frmEnterPool", [&, record] {
                                      record();
                                      QTest::keyClick(focused(), Qt::Key_Escape);
                                  });
                              });
                     });
                 });
        });
        // A scan that went astray leaves a window waiting: close whatever is still open.
        QTimer watchdog;
        connect(&watchdog, &QTimer::timeout, this, [&] {
            if (QWidget* m = testing_support::topWindow()) {
                seen << "left open: " + m->objectName();
                MessageBoxes::answerNext(MessageBoxes::Answer::No);
                m->close();
            }
        });
        watchdog.start(10000);
        RunEntryLoop(nullptr);
        QCOMPARE(seen, (QStringList{"frmEnterPool Ref #111", "frmEnterPool Ref #132", "frmEnterDual Ref #211",
                                    "frmEnterDual Ref #234", "frmEnterPool Ref #114"}));
        QCOMPARE(MessageBoxes::count(), 0);
        QVERIFY(!testing_support::topWindow());
    }

    void unreadableWeaponsKeepsTheWindowShut_data() {
        QTest::addColumn<int>("round");
        QTest::newRow("pool") << 0;
        QTest::newRow("dual") << 1;
        QTest::newRow("final four") << 8;
        QTest::newRow("overview of unreported results") << -1;
    }
    // Every entry window reads the weapon names first: without them it shows one message and stays shut.
    void unreadableWeaponsKeepsTheWindowShut() {
        QFETCH(int, round);
        Ctx().dbConn.exec("PRAGMA foreign_keys = OFF");
        Ctx().dbConn.exec("DROP TABLE Weapons");
        bool opened = false;
        QTimer guard;
        connect(&guard, &QTimer::timeout, this, [&] {
            if (QWidget* m = testing_support::topWindow()) {
                opened = true;
                m->close();
            }
        });
        guard.start(20);
        if (round < 0) {
            ChildWindows::FindMissing(nullptr);
        } else {
            Ctx().curRound = qint16(round);
            RunEntryLoop(nullptr);
        }
        QVERIFY(!opened);
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY2(MessageBoxes::lastText().contains("no such table"), qPrintable(MessageBoxes::lastText()));
        QCOMPARE(MessageBoxes::lastStyle().icon, MessageBoxes::Icon::Critical);
    }

    void unreadableMoveLeavesNothingToSave_data() {
        QTest::addColumn<int>("round");
        QTest::newRow("pool") << 0;
        QTest::newRow("dual") << 1;
    }
    // The next pool or matchup cannot be read: one message, the window stays open with every box locked,
    // so nothing of the one shown before can be saved under the new one's name; closing asks nothing.
    void unreadableMoveLeavesNothingToSave() {
        QFETCH(int, round);
        Ctx().curRound = qint16(round);
        std::unique_ptr<EntryWindow> w;
        if (round == 0)
            w = std::make_unique<frmEnterPool>(nullptr);
        else
            w = std::make_unique<frmEnterDual>(nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        Ctx().dbConn.exec("PRAGMA foreign_keys = OFF");
        Ctx().dbConn.exec("DROP TABLE Roster");
        w->mStrip[1]->trigger();
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY2(MessageBoxes::lastText().contains("no such table: Roster"),
                 qPrintable(MessageBoxes::lastText()));
        QVERIFY(w->isVisible());
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
        w->reject();
        QVERIFY(!w->isVisible());
        QCOMPARE(MessageBoxes::count(), 1);
    }
};

QTEST_MAIN(tst_entry_windows)
#include "tst_entry_windows.moc"

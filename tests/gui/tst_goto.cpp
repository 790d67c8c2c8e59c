#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/entry/PoolGrid.h"
#include "core/entry/RefNum.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/EntryWindow.h"
#include "gui/entry/ScanKeys.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/publish/Downloads.h"

#include <QElapsedTimer>
#include <QInputDevice>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// The key a scanner or the operator types for a character of a test's text: "/" and Enter of a scan,
// digits, and "F" for F5, the operator's key that saves a pool's totals.
Qt::Key keyOf(QChar ch) {
    if (ch == '/') return Qt::Key_Slash;
    if (ch == '\r') return Qt::Key_Return;
    if (ch == 'F') return Qt::Key_F5;
    return Qt::Key(Qt::Key_0 + (ch.unicode() - '0'));
}
// The text that key carries: F5 carries none.
QString textOf(QChar ch) {
    return ch == 'F' ? QString() : QString(ch);
}

// A scanner typing a text at a fixed rate, whatever the program is doing: each key goes to the window
// that has the focus when the window system hands it over, as a real keyboard's key does.
class Scanner : public QObject {
public:
    // `windowBelow`: the window a window manager gives the keyboard to when the one that had it closes.
    explicit Scanner(std::function<QWindow*()> windowBelow) : m_windowBelow(std::move(windowBelow)) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            m_seen = now;
            m_seenAt.start();
        });
    }
    void type(const QString& text, int msPerKey) {
        for (QChar ch : text)
            m_keys.push_back(ch);
        m_timer.setInterval(msPerKey);
        connect(&m_timer, &QTimer::timeout, this, &Scanner::next, Qt::UniqueConnection);
        m_timer.start();
    }
    bool done() const { return m_keys.empty() && m_pending == 0; }

private:
    void next() {
        if (m_keys.empty()) {
            m_timer.stop();
            return;
        }
        const QChar ch = m_keys.front();
        m_keys.pop_front();
        ++m_pending;
        // Queued: the timer never waits for what the key sets off.
        QMetaObject::invokeMethod(
            this,
            [this, ch] {
                --m_pending;
                // A window manager gives the keyboard to a new window a little after it is shown:
                // until then keys still go to the window that had it.
                if (m_seenAt.isValid() && m_seenAt.elapsed() >= FocusLagMs) m_target = m_seen;
                QWindow* target = m_target;
                if (!target || !target->isVisible()) target = QGuiApplication::focusWindow();
                if (!target || !target->isVisible()) {
                    // The offscreen platform has no window manager to give the keyboard to the window
                    // below when one closes: do what a window manager does.
                    target = m_windowBelow();
                    target->requestActivate();
                }
                for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    qt_handleKeyEvent(target, t, keyOf(ch), Qt::NoModifier, textOf(ch));
            },
            Qt::QueuedConnection);
    }
    static constexpr int FocusLagMs = 15;
    std::function<QWindow*()> m_windowBelow;
    QPointer<QWindow> m_seen;
    QPointer<QWindow> m_target;
    QElapsedTimer m_seenAt;
    std::deque<QChar> m_keys;
    int m_pending = 0;
    QTimer m_timer;
};
// A keyboard of its own: a thread types each key at its time, whatever the program is doing, to the
// window that has the keyboard then, as a window manager gives it: to a window as it is shown, to the
// window below as it is hidden. A key typed while the program is busy waits in the queue for it,
// addressed to the window it was typed to; the keyboard does not wait for the program.
class KeyboardThread : public QObject {
public:
    // `windowBelow`: the window that has the keyboard once `hidden` is hidden. `lagMs`: how long a
    // window manager takes to give the keyboard to a window shown: for the first half of it keys still
    // go to the window that had the keyboard, for the second half to the new window before it is
    // active, and then the new window is activated. A window hidden gives the keyboard to the window
    // below; with a lag, keys still go to the hidden window for the first half of it, unless another
    // window is activated meanwhile, and are lost when the program no longer has that window; then the
    // window below is activated.
    explicit KeyboardThread(std::function<QWindow*(QWidget* hidden)> windowBelow, int lagMs = 0)
        : m_windowBelow(std::move(windowBelow)), m_lagMs(lagMs), m_window(QGuiApplication::focusWindow()) {
        qApp->installEventFilter(this);
    }
    ~KeyboardThread() override {
        // A key waits for the program to take it: the program goes on taking keys until the last one.
        m_stop = true;
        while (!m_done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (m_thread.joinable()) m_thread.join();
    }
    void type(const QString& text, int msPerKey) {
        m_done = false;
        // Made on this thread: the window system makes the keyboard device on first use.
        (void)QInputDevice::primaryKeyboard();
        m_thread = std::thread([this, text, msPerKey] {
            for (QChar ch : text) {
                if (m_stop) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(msPerKey));
                for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QPointer<QWindow> window;
                    {
                        // Under the lock, so the window is not destroyed meanwhile.
                        std::lock_guard<std::mutex> hold(m_lock);
                        window = windowNow();
                    }
                    // Waits in the queue for the program, addressed to the window it was typed to; lost
                    // when that window is gone by the time the program takes it.
                    QMetaObject::invokeMethod(
                        qApp,
                        [=] {
                            if (window) qt_handleKeyEvent(window, t, keyOf(ch), Qt::NoModifier, textOf(ch));
                        },
                        Qt::QueuedConnection);
                }
            }
            m_done = true;
        });
    }
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            std::lock_guard<std::mutex> hold(m_lock);
            if (watched == m_hidden) m_hidden = nullptr;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || w->windowType() == Qt::ToolTip) return false;
        if (event->type() == QEvent::Show) {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_lagMs == 0) {
                m_window = w->windowHandle();
            } else {
                m_next = w->windowHandle();
                m_nextShown.start();
            }
        } else if (event->type() == QEvent::Hide) {
            // Taken under the lock, so no key is typed to a window about to go.
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_next == w->windowHandle()) m_next = nullptr;
            if (m_window == w->windowHandle()) {
                if (m_lagMs > 0) {
                    m_hidden = m_window;
                    m_hiddenAt.start();
                }
                m_window = m_windowBelow(w);
            }
        } else if (event->type() == QEvent::WindowActivate && w->windowHandle() != m_hidden) {
            // The keyboard moved to another window: nothing more goes to the one hidden.
            std::lock_guard<std::mutex> hold(m_lock);
            m_hiddenAt.invalidate();
        }
        return false;
    }

private:
    // Called under the lock; none when the key is lost.
    QWindow* windowNow() {
        if (m_hiddenAt.isValid()) {
            if (m_hiddenAt.elapsed() < m_lagMs / 2) return m_hidden;
            m_hiddenAt.invalidate();
            activate(m_window);
        }
        if (m_next && m_nextShown.elapsed() >= m_lagMs) {
            m_window = m_next;
            m_next = nullptr;
            activate(m_window);
        }
        return m_next && m_nextShown.elapsed() >= m_lagMs / 2 ? m_next : m_window;
    }
    static void activate(QWindow* window) {
        QMetaObject::invokeMethod(
            qApp,
            [window = QPointer<QWindow>(window)] {
                if (window) window->requestActivate();
            },
            Qt::QueuedConnection);
    }
    std::function<QWindow*(QWidget*)> m_windowBelow;
    const int m_lagMs;
    std::mutex m_lock;
    QWindow* m_window;
    QWindow* m_next = nullptr; // shown, the keyboard not yet given to it
    QElapsedTimer m_nextShown;
    QWindow* m_hidden = nullptr; // hidden, the keyboard not yet taken from it; none once destroyed
    QElapsedTimer m_hiddenAt;
    std::atomic<bool> m_done{true};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Drives the entry loop for a keyboard: types `typed` once the first entry window is active, and once
// the keyboard is done and nothing happened for a while, closes the entry window left open. `stuck`
// when a chooser was still open, or the window did not close, having kept keys that were not its own or
// scores that were not saved.
class EntryLoopDriver : public QObject {
public:
    EntryLoopDriver(KeyboardThread& keyboard, const QString& typed, int msPerKey) {
        connect(&m_timer, &QTimer::timeout, this, [this, &keyboard, typed, msPerKey] {
            using testing_support::shownWindow;
            EntryWindow* entry = shownWindow<EntryWindow>();
            if (!m_idle.isValid() && entry && entry->isActiveWindow()) {
                m_idle.start();
                keyboard.type(typed, msPerKey);
                return;
            }
            if (!keyboard.done() || !m_idle.isValid()) return;
            if (m_idle.elapsed() < 500) return;
            if (auto* open = shownWindow<frmChooseRefNum>()) {
                stuck = true;
                open->reject();
            } else if (entry) {
                if (m_idle.elapsed() < 1500) return entry->reject();
                stuck = true;
                entry->done(QDialog::Rejected);
            }
        });
        connect(&m_timer, &QTimer::timeout, this, [this, &keyboard] {
            if (!keyboard.done()) m_idle.restart();
        });
        m_timer.start(20);
    }
    void stop() { m_timer.stop(); }
    bool stuck = false;

private:
    QTimer m_timer;
    QElapsedTimer m_idle;
};

// What the message boxes said, in order.
QStringList saidTexts() {
    QStringList said;
    for (const auto& box : MessageBoxes::history())
        said << box.text;
    return said;
}

// One row per rate a scanner types at, "msPerKey" milliseconds a key.
void keyRates(std::initializer_list<int> rates) {
    QTest::addColumn<int>("msPerKey");
    for (int ms : rates)
        QTest::newRow(qPrintable(QStringLiteral("%1 ms a key").arg(ms))) << ms;
}

// The entry windows in the order they were shown.
class EntryWindowsShown : public QObject {
public:
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<EntryWindow*>(watched))
            names << watched->objectName();
        return false;
    }
};

// Queues the keys of `text` as the window system delivers a scanner's burst: all to the window that
// has the focus as they are typed, before the program acts on any of them.
void queueBurst(QWindow* target, const QString& text) {
    const QPointer<QWindow> window = target;
    for (QChar ch : text) {
        const Qt::Key key = keyOf(ch);
        // Lost when the window is gone by the time the program takes the key.
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QMetaObject::invokeMethod(
                qApp,
                [=] {
                    if (window) qt_handleKeyEvent(window, t, key, Qt::NoModifier, textOf(ch));
                },
                Qt::QueuedConnection);
    }
}

// Calls `fn` with each window of the program as it is hidden.
class OnHide : public QObject {
public:
    explicit OnHide(std::function<void(QWidget*)> fn) : m_fn(std::move(fn)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            m_fn(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> m_fn;
};
// A new championship, open, with the men's saber drawn: what every window test of Go To starts from.
std::unique_ptr<QTemporaryDir> championshipDrawn() {
    auto dir = testing_support::makeTempDir();
    testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
    testing_support::seedDrawnWeapon(0);
    return dir;
}

} // namespace

class tst_goto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        // The timing tables type at key rates in real time: ZEVA_GOTO_TESTS=quick skips them, =timing
        // runs them alone (the build registers both halves).
        static const QStringList timing{"scansAtScannerSpeed", "entryLoopAtScannerSpeed",
                                        "scoresReachTheWindowThatOpensDespiteTheKeyboardsLag",
                                        "refusedScanLeavesItsMessageUp"};
        const QByteArray half = qgetenv("ZEVA_GOTO_TESTS");
        const bool timed = timing.contains(QLatin1String(QTest::currentTestFunction()));
        if (half == "quick" && timed) QSKIP("a timing table: run by tst_goto_timing");
        if (half == "timing" && !timed) QSKIP("no timing table: run by tst_goto");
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
        const auto dir = championshipDrawn();
        testing_support::seedDrawnWeapon(3);
        Ctx().curRound = 1;
        frmEnterDual w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Score[0]));
        // Delivered as the window system delivers them: to the window that had the focus.
        queueBurst(w.windowHandle(), "/0243\r");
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

    // Scans typed at 1 to 10 ms a key without waiting, each followed at once by the score of the
    // matchup it opens: the chooser takes every key of its scan and closes, the scores land in the
    // matchups scanned and are saved by the next scan's "/".
    void scansAtScannerSpeed_data() { keyRates({1, 2, 3, 5, 7, 10, 60}); }
    void scansAtScannerSpeed() {
        QFETCH(int, msPerKey);
        const auto dir = championshipDrawn();
        testing_support::seedDrawnWeapon(1);
        Ctx().curRound = 1;
        frmEnterDual w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Round 2 (dual round 1) of weapon 1, strip sets 1 to 4, then weapon 2's, then weapon 1's
        // again; then one scan more that only saves the last score.
        QStringList refs;
        for (int burst = 0; burst < 12; ++burst)
            refs << QStringLiteral("2%1%2").arg(1 + (burst / 4) % 2).arg(1 + burst % 4);
        QString typed;
        for (const QString& ref : refs)
            typed += "/" + ref + "\r" + "53\r";
        typed += "/211\r";
        Scanner scanner([&] { return w.windowHandle(); });
        // A chooser still open well after the last key has kept keys that were not its own: it is
        // closed, so the test can tell.
        bool stuck = false;
        QTimer watchdog;
        QElapsedTimer idle;
        connect(&watchdog, &QTimer::timeout, [&] {
            if (!scanner.done()) return idle.invalidate();
            if (!idle.isValid()) idle.start();
            if (idle.elapsed() < 1000) return;
            if (auto* open = testing_support::shownWindow<frmChooseRefNum>()) {
                stuck = true;
                open->reject();
            }
        });
        watchdog.start(50);
        scanner.type(typed, msPerKey);
        QTRY_VERIFY_WITH_TIMEOUT(scanner.done(), 20000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!stuck);
        QCOMPARE(testing_support::shown("Error"), 0);
        QCOMPARE(w.lRefNum->text(), QString("Ref #211"));
        // Every matchup scanned holds its first bout, 5-3 for the fencer on the left.
        QCOMPARE(
            Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results WHERE Victory = -1 AND Touches = 5").toInt(),
            8);
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results").toInt(), 16);
    }

    // Through the entry loop, scans of pool and dual scoresheets typed at 1 to 10 ms a key on a
    // keyboard of its own, so keys arrive while the program is busy closing one window and opening the
    // next, each scan followed at once by its scores (a pool's with F5 after them, as the operator
    // saves it): pool to pool, pool to dual, dual to dual and back. The keys typed while one window
    // gives way to the other reach the one that opens, so every score lands in the scoresheet scanned
    // before it and no key is left for a chooser or a box.
    void entryLoopAtScannerSpeed_data() { keyRates({1, 2, 3, 5, 7, 10}); }
    void entryLoopAtScannerSpeed() {
        QFETCH(int, msPerKey);
        const auto dir = championshipDrawn();
        testing_support::seedDrawnWeapon(1);
        ChildWindows::installDefaults();
        Ctx().curRound = 0;
        QWidget main;
        main.resize(400, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // A whole pool, row by row: every bout won 5-3 by the fencer of the upper row.
        QString pool;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                if (c != r) pool += c > r ? '5' : '3';
        const QString typed = "/111\r" + pool + "F" + "/112\r" + pool + "F" + "/211\r53\r" + "/212\r53\r" +
                              "/113\r" + pool + "F" + "/221\r53\r" + "/121\r" + pool + "F" + "/114\r";
        // The window below a dialog that closes: the entry window still open, else the main window.
        KeyboardThread keyboard([&](QWidget* hidden) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != hidden && w->isVisible() && qobject_cast<EntryWindow*>(w)) return w->windowHandle();
            return main.windowHandle();
        });
        EntryWindowsShown windows;
        qApp->installEventFilter(&windows);
        EntryLoopDriver driver(keyboard, typed, msPerKey);
        RunEntryLoop(&main);
        driver.stop();
        const QStringList said = saidTexts();
        QVERIFY2(!driver.stuck, qPrintable(said.join(" | ")));
        QCOMPARE(windows.names, QStringList({"frmEnterPool", "frmEnterDual", "frmEnterPool", "frmEnterDual",
                                             "frmEnterPool"}));
        QCOMPARE(said, QStringList());
        // Four pools of 30 results, and three matchups' first bouts: every bout won 5-3 from the left
        // or from the upper row.
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results").toInt(), 4 * 30 + 3 * 2);
        QCOMPARE(
            Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results WHERE Victory = -1 AND Touches = 5").toInt(),
            4 * 15 + 3);
        QCOMPARE(
            Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results WHERE Victory = 0 AND Touches = 3").toInt(),
            4 * 15 + 3);
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(DISTINCT Weapon) FROM Results").toInt(), 2);
    }

    // A scan in the dual window of a pool's scoresheet, followed at once by its first scores: the dual
    // window hands the scores over with the round, and the pool window that opens types them into
    // its first score boxes.
    void scoresFollowTheScanFromDualToPool() {
        const auto dir = championshipDrawn();
        Ctx().curRound = 1;
        // The entry loop's holder, for the two windows opened here.
        ScanKeys keys;
        frmEnterDual dual(nullptr);
        dual.show();
        QVERIFY(QTest::qWaitForWindowActive(&dual));
        queueBurst(dual.windowHandle(), "/112\r54");
        QTRY_VERIFY(!dual.isVisible());
        QCOMPARE(dual.handOverRound(), std::optional<int>(0));
        QCOMPARE(Ctx().curStripset, qint16(1));
        frmEnterPool pool(nullptr);
        pool.show();
        QTRY_COMPARE(pool.lScore[2]->text(), QString("4"));
        QCOMPARE(pool.lScore[1]->text(), QString("5"));
        QCOMPARE(pool.lRefNum->text(), QString("Ref #112"));
        QCOMPARE(testing_support::shown("Error"), 0);
        // Typed as the operator would have: the focus moved on after each score.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pool.lScore[3]));
        QVERIFY(pool.DataToSave() != 0);
        // The keys went to the pool window, and none is held for another.
        QVERIFY(!keys.holding());
    }

    // The other way: a dual scoresheet scanned in the pool window, its score typed at once, shown in
    // the dual window that opens and saved by the next scan there.
    void scoresFollowTheScanFromPoolToDual() {
        const auto dir = championshipDrawn();
        Ctx().curRound = 0;
        ScanKeys keys;
        frmEnterPool pool(nullptr);
        pool.show();
        QVERIFY(QTest::qWaitForWindowActive(&pool));
        queueBurst(pool.windowHandle(), "/212\r53\r");
        QTRY_VERIFY(!pool.isVisible());
        QCOMPARE(pool.handOverRound(), std::optional<int>(1));
        frmEnterDual dual(nullptr);
        dual.show();
        // "53" and Enter: the first bout 5-3, and the focus on to the next box.
        QTRY_COMPARE(dual.Score[0]->text(), QString("5-3"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dual.Score[1]));
        QCOMPARE(dual.lRefNum->text(), QString("Ref #212"));
        QVERIFY(dual.bSave->isEnabled());
        queueBurst(dual.windowHandle(), "/211\r");
        QTRY_COMPARE(dual.lRefNum->text(), QString("Ref #211"));
        QCOMPARE(testing_support::shown("Error"), 0);
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results").toInt(), 2);
        QCOMPARE(
            Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results WHERE Victory = -1 AND Touches = 5").toInt(),
            1);
    }

    // The entry loop keeps one holder of a scan's keys for every window it opens, and none after it.
    void entryLoopKeepsOneHolder() {
        Ctx().curRound = 1;
        std::vector<ScanKeys*> holders;
        ChildWindows::EnterDual = [&](QWidget*) -> std::optional<int> {
            holders.push_back(ScanKeys::current());
            return 0;
        };
        ChildWindows::EnterPool = [&](QWidget*) -> std::optional<int> {
            holders.push_back(ScanKeys::current());
            if (holders.size() < 4) return 1;
            return std::nullopt;
        };
        RunEntryLoop(nullptr);
        ChildWindows::EnterDual = nullptr;
        ChildWindows::EnterPool = nullptr;
        QCOMPARE(int(holders.size()), 4);
        QVERIFY(holders.front());
        QCOMPARE(std::count(holders.begin(), holders.end(), holders.front()), 4);
        QCOMPARE(ScanKeys::current(), nullptr);
    }

    // With unsaved changes the same scan saves first, without the automatic export.
    void scannerBurstSavesPendingChanges() {
        const auto dir = championshipDrawn();
        Ctx().curRound = 1;
        Ctx().autoDownload = true;
        int exports = 0;
        SetExportAfterSaveStandIn([&] { ++exports; });
        frmEnterDual w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Typed but not yet left: the scan checks the box first.
        QTest::keyClicks(w.Score[0], "53");
        queueBurst(w.windowHandle(), "/0212\r");
        QTRY_COMPARE(w.lRefNum->text(), QString("Ref #212"));
        QCOMPARE(exports, 0);
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results").toInt(), 2);
        QCOMPARE(Ctx().dbConn.scalar("SELECT Touches FROM Results WHERE FencerNumber = 0").toInt(), 5);
        SetExportAfterSaveStandIn({});
    }
    // Scores typed right after a scan that opens the other kind of window, or another matchup in the
    // same window, while a window manager takes its time to move the keyboard: keys still go to the
    // chooser closed meanwhile, then to the main window, then to the new window before it is active.
    // Every score lands in the box it was typed for.
    void scoresReachTheWindowThatOpensDespiteTheKeyboardsLag_data() {
        QTest::addColumn<bool>("fromPool");
        QTest::addColumn<bool>("toPool");
        QTest::addColumn<int>("msPerKey");
        const std::pair<bool, bool> routes[] = {{true, false}, {false, true}, {false, false}};
        for (auto [fromPool, toPool] : routes)
            for (int ms : {1, 2, 5, 10, 20})
                QTest::newRow(qPrintable(QStringLiteral("%1 to %2, %3 ms a key")
                                             .arg(fromPool ? "pool" : "dual")
                                             .arg(toPool ? "pool" : "dual")
                                             .arg(ms)))
                    << fromPool << toPool << ms;
    }
    void scoresReachTheWindowThatOpensDespiteTheKeyboardsLag() {
        QFETCH(bool, fromPool);
        QFETCH(bool, toPool);
        QFETCH(int, msPerKey);
        const auto dir = championshipDrawn();
        ChildWindows::installDefaults();
        Ctx().curRound = qint16(fromPool ? 0 : 1);
        QWidget main;
        main.resize(400, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Each bout of the dual its own score; each cell of the pool its own touches.
        const QStringList bouts{"50", "51", "52", "53", "54", "05", "15", "25", "35"};
        QString cells;
        for (int r = 0; r < PoolSize; ++r)
            for (int c = 0; c < PoolSize; ++c)
                if (c != r) cells += c > r ? QChar('5') : QChar('0' + (7 * r + c) % 5);
        // The dual's scores are saved by the scan of the next matchup, the pool's by F5. From the dual
        // window on strip set 0, the dual scanned is that of strip set 1.
        const int stripset = fromPool ? 0 : 1;
        const QString typed = toPool     ? "/0112\r" + cells + "F"
                              : fromPool ? "/0211\r" + bouts.join('\r') + "\r/0212\r"
                                         : "/0212\r" + bouts.join('\r') + "\r/0211\r";
        KeyboardThread keyboard([&](QWidget*) { return main.windowHandle(); }, 40);
        EntryLoopDriver driver(keyboard, typed, msPerKey);
        RunEntryLoop(&main);
        driver.stop();
        const QStringList said = saidTexts();
        QVERIFY2(!driver.stuck, qPrintable(said.join(" | ")));
        QCOMPARE(said, QStringList());
        db::Connection& conn = Ctx().dbConn;
        if (!toPool) {
            const DualMatchupView stored = ReadDualMatchup(conn, 0, 1, stripset, ReadBoutPositions(conn));
            QStringList shown;
            for (const DualBox& box : stored.boxes)
                shown << box.text;
            QStringList expected;
            for (const QString& b : bouts)
                expected << QStringLiteral("%1-%2").arg(b[0]).arg(b[1]);
            QCOMPARE(shown, expected);
            QCOMPARE(conn.scalar("SELECT COUNT(*) FROM Results").toInt(), 2 * 9);
        } else {
            const PoolCells stored = LoadPoolData(conn, 0, 1).cells;
            QString shown;
            for (int r = 0; r < PoolSize; ++r)
                for (int c = 0; c < PoolSize; ++c)
                    if (c != r) shown += stored.text[r][c];
            QCOMPARE(shown, cells);
            QCOMPARE(conn.scalar("SELECT COUNT(*) FROM Results").toInt(), 30);
        }
    }

    // A scan refused, in the pool window for an unsaved edit, in the dual window for a score it cannot
    // take: the scan's keys, its Enter included, do not answer the message, which stays until the
    // operator answers it; nothing of the scan is typed into the window.
    void refusedScanLeavesItsMessageUp_data() {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<int>("msPerKey");
        for (bool pool : {true, false})
            for (int ms : {5, 10, 20})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2 ms a key").arg(pool ? "pool" : "dual").arg(ms)))
                    << pool << ms;
    }
    void refusedScanLeavesItsMessageUp() {
        QFETCH(bool, pool);
        QFETCH(int, msPerKey);
        const auto dir = championshipDrawn();
        Ctx().curRound = qint16(pool ? 0 : 1);
        std::unique_ptr<EntryWindow> window;
        if (pool)
            window = std::make_unique<frmEnterPool>(nullptr);
        else
            window = std::make_unique<frmEnterDual>(nullptr);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* poolWindow = qobject_cast<frmEnterPool*>(window.get());
        auto* dualWindow = qobject_cast<frmEnterDual*>(window.get());
        // An edit the pool window must save first; a score the dual window refuses as it is left.
        if (pool) {
            QTest::keyClick(poolWindow->lScore[1], '5');
            QVERIFY(poolWindow->DataToSave() != 0);
        } else {
            QTest::keyClicks(dualWindow->Score[0], "77");
        }
        const QString message = pool ? "You must save the pool totals first." : "Invalid Score";
        MessageBoxes::setTestMode(false);
        MessageBoxes::installWidgetHandler();
        Scanner scanner([&] { return window->windowHandle(); });
        // Looked at from the box's own loop, once the scan is over: the box still up, then answered.
        QString up;
        QTimer look;
        QElapsedTimer quiet;
        connect(&look, &QTimer::timeout, [&] {
            if (!scanner.done()) return quiet.invalidate();
            if (!quiet.isValid()) quiet.start();
            if (quiet.elapsed() < 300) return;
            look.stop();
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                up = box->text();
                box->accept();
            }
        });
        look.start(10);
        scanner.type("/0212\r", msPerKey);
        QTRY_VERIFY_WITH_TIMEOUT(!look.isActive(), 5000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        MessageBoxes::setHandler({});
        MessageBoxes::setTestMode(true);
        QCOMPARE(up, message);
        QCOMPARE(saidTexts(), QStringList({message}));
        QVERIFY(window->isVisible());
        if (pool) {
            QCOMPARE(poolWindow->lRefNum->text(), QString("Ref #111"));
            for (int x = 0; x < 56; ++x)
                if (poolWindow->lScore[x])
                    QCOMPARE(poolWindow->lScore[x]->text(), QString(x == 1 ? "5" : ""));
            QVERIFY(poolWindow->DataToSave() != 0);
        } else {
            QCOMPARE(dualWindow->lRefNum->text(), QString("Ref #211"));
            for (int i = 1; i < 9; ++i)
                QCOMPARE(dualWindow->Score[i]->text(), QString());
        }
    }

    // Go To from the menu or by Ctrl+G, refused in the pool window for an unsaved edit: no scan's keys
    // follow, so the message is shown at once.
    void refusedGoToByHandSaysSoAtOnce_data() {
        QTest::addColumn<bool>("menu");
        QTest::newRow("menu") << true;
        QTest::newRow("Ctrl+G") << false;
    }
    void refusedGoToByHandSaysSoAtOnce() {
        QFETCH(bool, menu);
        const auto dir = championshipDrawn();
        Ctx().curRound = 0;
        frmEnterPool pool(nullptr);
        pool.show();
        QVERIFY(QTest::qWaitForWindowActive(&pool));
        QTest::keyClick(pool.lScore[1], '5');
        QElapsedTimer shown;
        shown.start();
        if (menu)
            pool.mGoto->trigger();
        else
            QTest::keyClick(pool.lScore[2], Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(saidTexts(), QStringList({"You must save the pool totals first."}));
        QVERIFY2(shown.elapsed() < 100, qPrintable(QString::number(shown.elapsed())));
        QVERIFY(!ScanKeys::current() || !ScanKeys::current()->holding());
    }

    // Keys the window system still addresses to the chooser after the Enter that closes it, typed
    // before the keyboard moves on: they are the next window's, in the order typed.
    void keysForTheClosedChooserReachTheNextWindow() {
        const auto dir = championshipDrawn();
        Ctx().curRound = 0;
        ScanKeys keys;
        frmEnterPool pool(nullptr);
        pool.show();
        QVERIFY(QTest::qWaitForWindowActive(&pool));
        // Queued for the chooser's window as it hides, before the program acts on any of them.
        OnHide late([](QWidget* hidden) {
            if (auto* chooser = qobject_cast<frmChooseRefNum*>(hidden))
                queueBurst(chooser->windowHandle(), "53\r");
        });
        queueBurst(pool.windowHandle(), "/212\r");
        QTRY_VERIFY(!pool.isVisible());
        QCOMPARE(pool.handOverRound(), std::optional<int>(1));
        frmEnterDual dual(nullptr);
        dual.show();
        QTRY_COMPARE(dual.Score[0]->text(), QString("5-3"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dual.Score[1]));
        QCOMPARE(saidTexts(), QStringList());
    }

    // A click on the entry window while Go To's chooser is open: the chooser stays above the window it
    // serves and keeps the keyboard, so nothing it takes is out of sight.
    void chooserStaysAboveItsWindow() {
        const auto dir = championshipDrawn();
        Ctx().curRound = 1;
        frmEnterDual dual(nullptr);
        dual.show();
        QVERIFY(QTest::qWaitForWindowActive(&dual));
        bool above = false;
        bool active = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(testing_support::shownWindow<frmChooseRefNum>());
            frmChooseRefNum* chooser = testing_support::shownWindow<frmChooseRefNum>();
            QTRY_VERIFY(chooser->isActiveWindow());
            // The click, and the window manager activating the window clicked.
            QTest::mouseClick(dual.lWeaponName, Qt::LeftButton);
            dual.windowHandle()->requestActivate();
            QTest::qWait(100);
            above = chooser->windowHandle()->transientParent() == dual.windowHandle();
            active = chooser->isActiveWindow() && chooser->isVisible();
            QTest::keyClick(chooser->tRefNum, Qt::Key_Escape);
        });
        dual.mGoto->trigger();
        QVERIFY(above);
        QVERIFY(active);
        QVERIFY(dual.isVisible());
    }
};

QTEST_MAIN(tst_goto)
#include "tst_goto.moc"

// The keys typed after a scan's "/", held for the window they are meant for: the digits for Go To's
// chooser, the scores after the scan for the window that shows the scoresheet scanned. One holder
// serves the entry loop, whichever of its windows closes and opens meanwhile.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>
#include <set>

class QDialog;
class QWidget;
class QWindow;

class ScanKeys : public QObject, public QAbstractNativeEventFilter {
public:
    // The current holder until it is destroyed.
    ScanKeys();
    ~ScanKeys() override;
    // The holder of the entry loop that runs, or of an entry window opened on its own; none else.
    static ScanKeys* current();

    // Shows the entry window and returns its result once it is closed. It blocks no window of ours:
    // the window system's keys for a window blocked by a modal one are dropped before anything sees
    // them. Its owner's window acts as if blocked: a click, a wheel turn, a close or a shortcut there
    // does nothing, its activation brings the entry window back to the front, and its keys go to the
    // entry window in the order typed.
    int run(QDialog* window);

    // From here on every key typed to one of the program's windows, but a question's own, is held
    // instead of delivered. `scan` when a scanner's "/" started it: a message shown before the chooser
    // opens refuses the scan, and the rest of its keys, up to its Enter, are dropped, the message's
    // own included, so the scan does not answer it.
    void hold(bool scan = false);
    bool holding() const { return m_holding; }
    // Drops the keys held and ends holding.
    void drop();
    // A refused scan: waits until its Enter has been typed, or until no key came for a while, then
    // drops its keys, so a message shown afterwards is not answered by them.
    void dropScan();
    // Shows the chooser and returns once it is closed. Its box is typed into with the keys held and
    // then with every key typed to the program's windows, in order, until a key closes it; the keys
    // after that one stay held. The chooser stays above the window it serves, and that window takes
    // no click meanwhile. Once closed it lives until the keys held are released, for the keys the
    // window system still sends it, and is then deleted: `chooser` is a child of its window, which
    // deletes it when it goes first.
    void runChooser(QDialog* chooser, QWidget* box);
    // The keys held go to the focused control of `window` once it is active, and holding ends.
    void releaseTo(QWidget* window);
    // As releaseTo, for the next entry window activated other than `closing`.
    void releaseToNext(QWidget* closing);
    // The window that closed for the next one lives until the keys held are released, so the keys the
    // window system still addresses to it are held too; destroyed at once when nothing is held.
    void keepUntilReleased(std::unique_ptr<QWidget> window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool isOurs(QWidget* top) const;
    bool isGuarded(QWidget* top) const;
    bool keyArrived(QKeyEvent* key, QWidget* top);
    bool nothingTyped() const;
    void askDelivery();
    void windowActivated(QWidget* window);
    void feedChooser();
    void deliver();
    void endHolding();
    void scanRefused();
    void keepKeyboard();
    void letKeyboardGo();

    ScanKeys* m_previous = nullptr;
    QPointer<QDialog> m_window; // the entry window that runs
    QPointer<QWidget> m_owner;  // its owner's window, guarded meanwhile
    QEventLoop* m_windowLoop = nullptr;

    bool m_holding = false;
    bool m_scan = false;
    bool m_refused = false; // a scan's message is up: its keys are dropped until its Enter
    QTimer m_refusedQuiet;
    std::deque<std::unique_ptr<QKeyEvent>> m_held;
    std::set<int> m_down;      // keys pressed in the program's windows and not yet let go
    std::set<int> m_elsewhere; // keys whose press was not held: typed before the scan, or the chooser's
    const QEvent* m_delivering = nullptr;

    QPointer<QDialog> m_chooser;
    QPointer<QDialog> m_closedChooser; // until the keys held are released
    QWidget* m_chooserBox = nullptr;
    bool m_chooserRunning = false;
    bool m_feeding = false;
    QEventLoop* m_chooserLoop = nullptr;

    QPointer<QWidget> m_releaseTo; // released on this window's activation
    QPointer<QWidget> m_closing;   // released on the activation of the next entry window but this
    bool m_releaseToNext = false;
    bool m_deliveryQueued = false;
    std::unique_ptr<QWidget> m_kept; // the window that handed over, until the keys are released
    // The owner's window has the keyboard from the key that closes the chooser until the keys are
    // released: a window manager moving the keyboard between windows that close and open sends some
    // keys to no window of ours otherwise.
    QPointer<QWindow> m_keyboardKept;
    bool m_lost = false; // a key came for a window the program no longer has
    QEventLoop* m_scanEndLoop = nullptr;
    QTimer* m_quiet = nullptr;
};

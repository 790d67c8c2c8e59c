// The keys typed after a scan's "/", held for the window they are meant for: the digits for Go To's
// chooser, the scores after the scan for the window that shows the scoresheet scanned. One holder
// serves the entry loop, whichever of its windows closes and opens meanwhile.
#pragma once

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

class ScanKeys : public QObject {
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
    // instead of delivered.
    void hold();
    bool holding() const { return m_holding; }
    // Drops the keys held and ends holding.
    void drop();
    // A refused scan: waits until its Enter has been typed, or until no key came for a while, then
    // drops its keys, so a message shown afterwards is not answered by them.
    void dropScan();
    // Shows the chooser and returns once it is closed. Its box is typed into with the keys held and
    // then with every key typed to the program's windows, in order, until a key closes it; the keys
    // after that one stay held. The chooser stays above the window it serves, and that window takes
    // no click meanwhile.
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

    ScanKeys* m_previous = nullptr;
    QPointer<QDialog> m_window; // the entry window that runs
    QPointer<QWidget> m_owner;  // its owner's window, guarded meanwhile
    QEventLoop* m_windowLoop = nullptr;

    bool m_holding = false;
    std::deque<std::unique_ptr<QKeyEvent>> m_held;
    std::set<int> m_down;      // keys pressed in the program's windows and not yet let go
    std::set<int> m_elsewhere; // keys whose press was not held: typed before the scan, or the chooser's
    const QEvent* m_delivering = nullptr;

    QPointer<QDialog> m_chooser;
    QWidget* m_chooserBox = nullptr;
    bool m_chooserRunning = false;
    bool m_feeding = false;
    QEventLoop* m_chooserLoop = nullptr;

    QPointer<QWidget> m_releaseTo; // released on this window's activation
    QPointer<QWidget> m_closing;   // released on the activation of the next entry window but this
    bool m_releaseToNext = false;
    bool m_deliveryQueued = false;
    std::unique_ptr<QWidget> m_kept; // the window that handed over, until the keys are released
    QEventLoop* m_scanEndLoop = nullptr;
    QTimer* m_quiet = nullptr;
};

#include "gui/entry/ScanKeys.h"

#include "gui/app/MessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>

namespace {
ScanKeys* s_current = nullptr;

// A scan with no Enter ends once no key came for this long.
constexpr int ScanQuietMs = 250;

bool isKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::unique_ptr<QKeyEvent> keyCopy(const QKeyEvent& key) {
    return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                                       key.count());
}
} // namespace

ScanKeys::ScanKeys() : m_previous(s_current) {
    s_current = this;
    m_refusedQuiet.setSingleShot(true);
    m_refusedQuiet.setInterval(ScanQuietMs);
    connect(&m_refusedQuiet, &QTimer::timeout, this, [this] { m_refused = false; });
    // On the application, so a key is taken before any control of a window sees it.
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

ScanKeys::~ScanKeys() {
    letKeyboardGo();
    delete m_closedChooser.data();
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
    if (s_current == this) s_current = m_previous;
}

ScanKeys* ScanKeys::current() {
    return s_current;
}

int ScanKeys::run(QDialog* window) {
    const QPointer<QDialog> outerWindow = m_window;
    QEventLoop* const outerLoop = m_windowLoop;
    QEventLoop loop;
    m_window = window;
    m_owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    m_windowLoop = &loop;
    window->show();
    window->raise();
    window->activateWindow();
    if (window->isVisible()) loop.exec(QEventLoop::DialogExec);
    // The owner's window stays known: between two windows its keys are held for the next one.
    m_window = outerWindow;
    m_windowLoop = outerLoop;
    return window->result();
}

void ScanKeys::hold(bool scan) {
    if (m_holding) return;
    m_holding = true;
    m_scan = scan;
    // A key pressed before the scan is let go here: its release belongs to no window of the scan.
    m_elsewhere = m_down;
    m_releaseTo = nullptr;
    m_releaseToNext = false;
    m_lost = false;
}

void ScanKeys::drop() {
    m_held.clear();
    endHolding();
}

void ScanKeys::endHolding() {
    m_holding = false;
    m_scan = false;
    m_releaseTo = nullptr;
    m_releaseToNext = false;
    m_closing = nullptr;
    m_elsewhere.clear();
    letKeyboardGo();
    // Deleted later: holding may end inside the activation of the next window, while the window
    // system still sends its events to the windows that closed.
    if (m_closedChooser) m_closedChooser->deleteLater();
    m_closedChooser = nullptr;
    if (m_kept) m_kept.release()->deleteLater();
}

void ScanKeys::keepKeyboard() {
    if (m_keyboardKept || !m_owner || !m_owner->isVisible() || !m_owner->windowHandle()) return;
    // No window system but X11 grabs the keyboard here; the others move it without a gap.
    if (m_owner->windowHandle()->setKeyboardGrabEnabled(true)) m_keyboardKept = m_owner->windowHandle();
}

void ScanKeys::letKeyboardGo() {
    if (m_keyboardKept) m_keyboardKept->setKeyboardGrabEnabled(false);
    m_keyboardKept = nullptr;
}

void ScanKeys::dropScan() {
    const bool ended = std::any_of(m_held.begin(), m_held.end(), [](const auto& k) {
        return k->type() == QEvent::KeyRelease && isEnter(k->key());
    });
    if (!ended) {
        // Ended by the key that takes the Enter's release, or by the quiet timer.
        QEventLoop loop;
        QTimer quiet;
        quiet.setSingleShot(true);
        quiet.setInterval(ScanQuietMs);
        connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_scanEndLoop = &loop;
        m_quiet = &quiet;
        quiet.start();
        loop.exec();
        m_scanEndLoop = nullptr;
        m_quiet = nullptr;
    }
    drop();
}

void ScanKeys::scanRefused() {
    m_scan = false;
    const bool ended = std::any_of(m_held.begin(), m_held.end(), [](const auto& k) {
        return k->type() == QEvent::KeyRelease && isEnter(k->key());
    });
    m_held.clear();
    if (ended) return;
    m_refused = true;
    m_refusedQuiet.start();
}

void ScanKeys::runChooser(QDialog* chooser, QWidget* box) {
    // One closed chooser kept at a time; its window deletes it when it goes first.
    if (m_closedChooser && m_closedChooser != chooser) delete m_closedChooser.data();
    m_closedChooser = chooser;
    m_chooser = chooser;
    m_chooserBox = box;
    QEventLoop loop;
    m_chooserLoop = &loop;
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
    // Fed once the chooser's loop runs, so the Enter of a scan closes a running chooser.
    QTimer::singleShot(0, chooser, [this] {
        m_chooserRunning = true;
        feedChooser();
    });
    if (chooser->isVisible()) loop.exec(QEventLoop::DialogExec);
    m_chooserLoop = nullptr;
    m_chooserRunning = false;
    m_chooser = nullptr;
    m_chooserBox = nullptr;
}

void ScanKeys::feedChooser() {
    if (m_feeding || !m_chooserRunning) return;
    m_feeding = true;
    // In order, until a key closes the chooser: what follows is the next scoresheet's. An "Error" box
    // opened by a key runs its own loop; keys arriving meanwhile wait in line behind it.
    while (!m_held.empty() && m_chooser && m_chooser->isVisible()) {
        std::unique_ptr<QKeyEvent> key = std::move(m_held.front());
        m_held.pop_front();
        if (key->type() != QEvent::KeyPress) {
            m_elsewhere.erase(key->key());
            continue;
        }
        // Its release, wherever it comes, is the chooser's.
        m_elsewhere.insert(key->key());
        // A key that may close the chooser: the keys after it are typed while windows close and open.
        const bool closing = isEnter(key->key()) || key->key() == Qt::Key_Escape;
        if (closing) keepKeyboard();
        const QEvent* outer = m_delivering;
        m_delivering = key.get();
        QApplication::sendEvent(m_chooserBox, key.get());
        m_delivering = outer;
        // Still open: the number was refused, and the operator types into the chooser again.
        if (closing && m_chooser && m_chooser->isVisible()) letKeyboardGo();
    }
    m_feeding = false;
}

void ScanKeys::releaseTo(QWidget* window) {
    if (!m_holding) return;
    m_releaseTo = window;
    m_releaseToNext = false;
    if (window->isActiveWindow()) return askDelivery();
    // The keyboard comes back a little later: the keys wait for the window's activation.
    window->activateWindow();
}

void ScanKeys::releaseToNext(QWidget* closing) {
    if (!m_holding) return;
    m_releaseTo = nullptr;
    m_releaseToNext = true;
    m_closing = closing;
}

void ScanKeys::keepUntilReleased(std::unique_ptr<QWidget> window) {
    if (m_holding && m_releaseToNext) m_kept = std::move(window);
}

bool ScanKeys::nothingTyped() const {
    return std::all_of(m_held.begin(), m_held.end(), [this](const auto& k) {
        return k->type() == QEvent::KeyRelease && m_elsewhere.count(k->key());
    });
}

void ScanKeys::askDelivery() {
    // Nothing typed but the releases of keys pressed elsewhere: the window takes its keys itself again
    // at once.
    if (nothingTyped()) return drop();
    if (m_deliveryQueued) return;
    m_deliveryQueued = true;
    // Once the activation is handled; keys arriving meanwhile are held behind the others.
    QMetaObject::invokeMethod(this, &ScanKeys::deliver, Qt::QueuedConnection);
}

void ScanKeys::windowActivated(QWidget* window) {
    if (m_chooser && m_chooser->isVisible() && window == m_chooser->parentWidget()) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    if (isGuarded(window)) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    if (!m_holding || m_chooser) return;
    if (m_releaseToNext && window != m_closing && window->inherits("EntryWindow") && window->isVisible()) {
        m_releaseTo = window;
        m_releaseToNext = false;
    }
    if (window == m_releaseTo) askDelivery();
}

void ScanKeys::deliver() {
    m_deliveryQueued = false;
    const QPointer<QWidget> target = m_releaseTo;
    if (!m_holding || !target) return;
    // A release whose press was never seen means a key was lost on its way: no score is typed then,
    // rather than scores in the wrong boxes.
    std::set<int> pressed;
    std::deque<std::unique_ptr<QKeyEvent>> keys;
    bool lost = false;
    for (auto& key : m_held) {
        const int k = key->key();
        if (key->type() == QEvent::KeyPress) {
            pressed.insert(k);
        } else if (!pressed.erase(k)) {
            if (!m_elsewhere.erase(k) && !isModifierKey(k) && !key->isAutoRepeat()) lost = true;
            continue;
        }
        keys.push_back(std::move(key));
    }
    m_held = std::move(keys);
    if (lost || m_lost) {
        drop();
        MsgBox("Keys typed after the scan were lost, so none of them was entered. Type the scores again.",
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning);
        return;
    }
    std::unique_ptr<QWidget> kept = std::move(m_kept);
    endHolding();
    // A "/" among them starts the next scan, which holds the rest.
    while (!m_held.empty() && !m_holding && target) {
        std::unique_ptr<QKeyEvent> key = std::move(m_held.front());
        m_held.pop_front();
        QWidget* to = target->focusWidget() ? target->focusWidget() : target.data();
        const QEvent* outer = m_delivering;
        m_delivering = key.get();
        QApplication::sendEvent(to, key.get());
        m_delivering = outer;
    }
    if (!m_holding) m_held.clear();
}

bool ScanKeys::isOurs(QWidget* top) const {
    return top == m_owner || top == m_chooser || top == m_closedChooser || top == m_kept.get() ||
           top->inherits("EntryWindow");
}

bool ScanKeys::isGuarded(QWidget* top) const {
    return m_owner && top == m_owner && m_window && m_window->isVisible();
}

bool ScanKeys::keyArrived(QKeyEvent* key, QWidget* top) {
    const QEvent::Type type = key->type();
    if (!key->isAutoRepeat()) {
        if (type == QEvent::KeyPress) m_down.insert(key->key());
        if (type == QEvent::KeyRelease) m_down.erase(key->key());
    }
    if (m_holding) {
        if (type != QEvent::ShortcutOverride) m_held.push_back(keyCopy(*key));
        if (m_scanEndLoop) {
            if (type == QEvent::KeyRelease && isEnter(key->key()))
                m_scanEndLoop->quit();
            else
                m_quiet->start();
        }
        // Taken: the key goes on to no parent, where it would be held a second time.
        key->accept();
        feedChooser();
        return true;
    }
    // A key the window system still addresses to the owner's window, or to a window that closed, is the
    // running entry window's.
    const bool elsewhere =
        isGuarded(top) || (m_window && m_window->isVisible() && top != m_window && !top->isVisible() &&
                           (top->inherits("EntryWindow") || top == m_closedChooser));
    if (!elsewhere) return false;
    key->accept();
    if (type == QEvent::ShortcutOverride) return true;
    std::unique_ptr<QKeyEvent> copy = keyCopy(*key);
    QWidget* to = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
    const QEvent* outer = m_delivering;
    m_delivering = copy.get();
    QApplication::sendEvent(to, copy.get());
    m_delivering = outer;
    return true;
}

bool ScanKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // A question asked meanwhile takes its own keys.
    if (type == QEvent::Show && w->isWindow() && m_keyboardKept && !isOurs(w)) letKeyboardGo();
    if (type == QEvent::Show && w->isWindow() && m_holding && m_scan && !m_chooser && !isOurs(w))
        scanRefused();
    switch (type) {
    case QEvent::WindowActivate:
        if (w->isWindow()) windowActivated(w);
        return false;
    case QEvent::Hide:
        if (w == m_window && m_windowLoop) m_windowLoop->quit();
        if (w == m_chooser && m_chooserLoop) m_chooserLoop->quit();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close: {
        QWidget* top = w->window();
        const bool chooserServes = m_chooser && m_chooser->isVisible() && top == m_chooser->parentWidget();
        if (!isGuarded(top) && !chooserServes) return false;
        event->ignore();
        return true;
    }
    default:
        break;
    }
    if (!isKeyEvent(type) || event == m_delivering) return false;
    if (m_refused) {
        // The refused scan's keys, wherever they go.
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyRelease && isEnter(key->key()))
            m_refused = false;
        else
            m_refusedQuiet.start();
        key->accept();
        return true;
    }
    QWidget* top = w->window();
    if (!isOurs(top)) return false; // a question's own keys stay its own
    return keyArrived(static_cast<QKeyEvent*>(event), top);
}

bool ScanKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // An X11 key event for a window the program no longer has is dropped before any filter sees it:
    // seen here, it makes the keys held lost. The event's first byte is its type (KeyPress 2,
    // KeyRelease 3, the top bit set when sent by a client); the window it is for is at byte 12.
    if (!m_holding || eventType != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    const int type = bytes[0] & 0x7f;
    if (type != 2 && type != 3) return false;
    quint32 id = 0;
    std::memcpy(&id, bytes + 12, sizeof id);
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    const bool known = std::any_of(windows.begin(), windows.end(),
                                   [id](QWindow* w) { return w->handle() && w->winId() == id; });
    if (!known) m_lost = true;
    return false;
}

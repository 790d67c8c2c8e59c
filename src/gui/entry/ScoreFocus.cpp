/*
 * Turns the focus events of the watched boxes into enter and leave callbacks around one shared
 * index, m_current. A FocusIn on another box sets it and runs m_enter; a FocusOut not caused by a
 * pop-up clears it and runs m_leave. checkCurrent() runs leave and then enter without moving the
 * focus.
 */
#include "gui/entry/ScoreFocus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void selectOnEntry(QLineEdit* box, Qt::FocusReason reason) {
    box->selectAll();
    if (reason != Qt::MouseFocusReason) return;
    QTimer::singleShot(0, box, [box = QPointer<QLineEdit>(box)] {
        // By now the focus may have moved on, and a box that lost it must not be selected.
        if (box && box->hasFocus()) box->selectAll();
    });
}

ScoreFocusWatcher::ScoreFocusWatcher(QObject* parent, Enter enter, Leave leave)
    : QObject(parent), m_enter(std::move(enter)), m_leave(std::move(leave)) {}

void ScoreFocusWatcher::watch(QWidget* box, int index) {
    // Indexes may come in any order: watching index 3 first makes four slots, the lower three null
    // until filled.
    if (int(m_boxes.size()) <= index) m_boxes.resize(index + 1, nullptr);
    m_boxes[index] = box;
    box->installEventFilter(this);
}

int ScoreFocusWatcher::indexOf(QObject* o) const {
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i] == o) return int(i);
    return -1;
}

bool ScoreFocusWatcher::checkCurrent() {
    if (m_current < 0) return true;
    const int index = m_current;
    if (!m_leave(index)) return false;
    // The box stays the one being typed in, with its checked text as the text on entry.
    m_current = index;
    m_enter(index);
    return true;
}

bool ScoreFocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    // While suspended m_current keeps its old value, so the caller sets or forgets it as needed.
    if (m_suspended || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QObject::eventFilter(watched, event);
    const int index = indexOf(watched);
    if (index < 0) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Coming back from a menu or a message box is no new entry.
        if (index != m_current) {
            m_current = index;
            m_enter(index);
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                selectOnEntry(box, static_cast<QFocusEvent*>(event)->reason());
        }
    } else {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leftForPopup = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
                                  reason == Qt::MenuBarFocusReason;
        if (index == m_current && !leftForPopup) {
            // Cleared before the callback: if m_leave gives the focus back, that FocusIn differs
            // from m_current and enters the box anew.
            m_current = -1;
            m_leave(index);
        }
    }
    return QObject::eventFilter(watched, event);
}

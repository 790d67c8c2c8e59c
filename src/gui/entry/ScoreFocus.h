// Tells when the operator really enters and leaves a score box: focus taken by a menu, a pop-up
// or a message box does not count, and returning from one is no new entry.
#pragma once

#include <QObject>
#include <Qt>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

// A score box selects its whole text on entry, so the next character typed replaces it. A click puts
// the cursor where it lands after the focus arrives, so a box entered by the mouse selects again
// once the click is handled; boxes entered by keys select at once (a burst of keys must not be
// overtaken by a late selection).
void selectOnEntry(QLineEdit* box, Qt::FocusReason reason);

class ScoreFocusWatcher : public QObject {
public:
    using Enter = std::function<void(int index)>;
    // Checks the box that was left; false when it refused its text (it then takes the focus back).
    using Leave = std::function<bool(int index)>;

    ScoreFocusWatcher(QObject* parent, Enter enter, Leave leave);

    void watch(QWidget* box, int index);

    // The box being typed in, -1 when none.
    int current() const { return m_current; }
    // Makes index the box being typed in without entering it anew (after a reload put the focus there).
    void setCurrent(int index) { m_current = index; }
    // No box is being typed in: the next focus change checks nothing.
    void forget() { m_current = -1; }
    // While suspended (the window rewrites its boxes) focus changes are neither entries nor leaves.
    void setSuspended(bool on) { m_suspended = on; }

    // Checks the box being typed in as if it were left, before a save, a move or a close;
    // false when it refused, which stops that action. The box keeps the focus either way.
    bool checkCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(QObject* o) const;

    Enter m_enter;
    Leave m_leave;
    std::vector<QWidget*> m_boxes;
    int m_current = -1;
    bool m_suspended = false;
};

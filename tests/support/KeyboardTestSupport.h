// Windows driven from the keyboard as the operator drives them, for the tests of the entry windows.
#pragma once

#include "gui/entry/EntryWindow.h"
#include "gui/entry/frmChooseRefNum.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

inline QWidget* focused() {
    return QApplication::focusWidget();
}

// One key pressed in the widget that has the focus.
inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(focused(), k, mods);
}

// The window of class W that is shown, if any: the entry windows and Go To's chooser block no window,
// so they are not modal windows to Qt.
template <class W> W* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<W*>(w); shown && shown->isVisible()) return shown;
    return nullptr;
}

// The window the operator types into: the newest modal one, else Go To's chooser or the entry window
// shown.
inline QWidget* topWindow() {
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    if (QWidget* chooser = shownWindow<frmChooseRefNum>()) return chooser;
    return shownWindow<EntryWindow>();
}

// Runs fn once the window the operator types into (topWindow) is of this class, active and focused: the
// window's own loop has started by then, as when the operator types into it.
inline void whenModal(const char* className, std::function<void()> fn) {
    auto* t = new QTimer(qApp);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [=] {
        QWidget* m = topWindow();
        if (!m || !m->inherits(className) || !m->isActiveWindow() || !focused() || focused()->window() != m)
            return;
        t->stop();
        t->deleteLater();
        fn();
    });
    t->start();
}

} // namespace testing_support

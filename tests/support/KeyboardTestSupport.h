// Windows driven from the keyboard as the operator drives them, for the tests of the entry windows.
#pragma once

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

// Runs fn once the newest modal window is of this class, active and focused: the window's own loop
// has started by then, as when the operator types into it.
inline void whenModal(const char* className, std::function<void()> fn) {
    auto* t = new QTimer(qApp);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [=] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->inherits(className) || !m->isActiveWindow() || !focused() || focused()->window() != m)
            return;
        t->stop();
        t->deleteLater();
        fn();
    });
    t->start();
}

} // namespace testing_support

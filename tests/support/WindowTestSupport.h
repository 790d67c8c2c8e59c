// Windows shown and message boxes counted, for the window tests.
#pragma once

#include "gui/app/MessageBoxes.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace testing_support {

// The window shown and active, as the operator finds it.
template <class W> std::unique_ptr<W> showActive(QWidget* owner = nullptr) {
    auto w = std::make_unique<W>(owner);
    w->show();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
    return w;
}

// Acts on the modal window of class W once its own loop runs; fails the test when another is shown.
template <class W> void whenShown(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        QVERIFY(w);
        act(w);
    });
}

// How many message boxes said exactly this text.
inline int shown(const QString& text) {
    int n = 0;
    for (const auto& r : MessageBoxes::history())
        n += r.text == text;
    return n;
}

// How many message boxes said a text beginning with start.
inline int shownStartingWith(const QString& start) {
    int n = 0;
    for (const auto& r : MessageBoxes::history())
        n += r.text.startsWith(start);
    return n;
}

} // namespace testing_support

// Windows shown and message boxes counted, for the window tests.
#pragma once

#include "core/app/MessageBoxes.h"

#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>

namespace testing_support {

// The window shown and active, as the operator finds it.
template <class W> std::unique_ptr<W> showActive(QWidget* owner = nullptr) {
    auto w = std::make_unique<W>(owner);
    w->show();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
    return w;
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

// How every window of the program opens: made with its owner, then shown modally. The main window's
// own children open from the slots of ChildWindows (gui/app/ChildWindows.h), so a test can put a
// stand-in there; the windows they open in turn call openWindow themselves.
#pragma once

#include "core/database/Db.h"
#include "gui/app/ErrorReports.h"

#include <QString>
#include <concepts>
#include <memory>
#include <utility>

class QWidget;

// A window that tells the operator itself when it cannot read what it shows, and says so by loaded().
template <class W>
concept TellsItsOwnLoadFailure = requires(const W& w) {
    { w.loaded() } -> std::convertible_to<bool>;
};

// What the main window's children say when they cannot read what they show.
inline const QString WindowNotOpened = QStringLiteral("The window could not be opened.");

// Makes the window and runs it modally; returns it closed, for what it hands back, or nullptr when it
// did not open. A window that cannot read what it shows does not open and the operator is told why
// once: a db::Error thrown by its constructor is reported here with `what`, and a window that told the
// operator itself reports loaded() false.
template <class W, class... Args>
std::unique_ptr<W> openWindow(QWidget* owner, const QString& what, Args&&... args) {
    std::unique_ptr<W> w;
    try {
        w = std::make_unique<W>(owner, std::forward<Args>(args)...);
    } catch (const db::Error& e) {
        reportDatabaseError(e, what);
        return nullptr;
    }
    if constexpr (TellsItsOwnLoadFailure<W>) {
        if (!w->loaded()) return nullptr;
    }
    w->exec();
    return w;
}

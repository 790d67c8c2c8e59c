// The windows the main window opens, each shown modally with the given owner.
// installDefaults() fills the slots with openWindow (gui/app/OpenWindow.h); a test may put a stand-in
// there.
#pragma once

#include <QKeyEvent>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// Keys typed ahead of the window they are meant for, in the order typed; `typing` when the keyboard
// was still typing for the next window as the last one closed, so keys may still be on their way.
struct TypedKeys : std::vector<std::unique_ptr<QKeyEvent>> {
    bool typing = false;
};

// What an entry window hands over as it closes for another kind of round: the round, and the keys
// typed after the Go To that chose it, which the next window replays into its first score box.
struct EntryHandOver {
    EntryHandOver(int toRound, TypedKeys typed = {}) : round(toRound), keys(std::move(typed)) {}
    int round;
    TypedKeys keys;
};

struct ChildWindows {
    using Show = std::function<void(QWidget* owner)>;
    // An entry window, given the keys the previous one handed over: what it hands over when it closes
    // for another kind of round, else none.
    using Enter = std::function<std::optional<EntryHandOver>(QWidget* owner, TypedKeys typedAhead)>;
    static Enter EnterPool;
    static Enter EnterDual;
    static Enter EnterFinal4;
    static Show EditRosters;
    static Show FindMissing;
    static Show PrintScoresheets;
    static Show PrintSchedule;
    static Show ShowResults;
    static Show ConfirmInd;
    static Show Utilities;

    // Fills the slots with the program's windows.
    static void installDefaults();
};

// The result-entry loop: shows the entry window for curRound, and the next one while a window hands over.
void RunEntryLoop(QWidget* owner);

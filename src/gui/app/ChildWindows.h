// The windows the main window opens, each shown modally with the given owner.
// installDefaults() fills the slots with openWindow (gui/app/OpenWindow.h); a test may put a stand-in
// there.
#pragma once

#include <functional>
#include <optional>

class QWidget;

struct ChildWindows {
    using Show = std::function<void(QWidget* owner)>;
    // An entry window: the round it hands over to when it closes for another kind of round, else none.
    using Enter = std::function<std::optional<int>(QWidget* owner)>;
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

// The result-entry loop: shows the entry window for curRound, and the next one while a window hands over;
// one holder of a scan's keys (gui/entry/ScanKeys.h) serves all of them.
void RunEntryLoop(QWidget* owner);

/*
 * Runs result entry as a chain of modal windows: the context's curRound picks the slot, the
 * window's return value becomes the next curRound, and a window that returns none ends the chain.
 */
#include "gui/app/ChildWindows.h"

#include "core/app/ZEVAMain.h"
#include "gui/entry/ScanKeys.h"

ChildWindows::Enter ChildWindows::EnterPool;
ChildWindows::Enter ChildWindows::EnterDual;
ChildWindows::Enter ChildWindows::EnterFinal4;
ChildWindows::Show ChildWindows::EditRosters;
ChildWindows::Show ChildWindows::FindMissing;
ChildWindows::Show ChildWindows::PrintScoresheets;
ChildWindows::Show ChildWindows::PrintSchedule;
ChildWindows::Show ChildWindows::ShowResults;
ChildWindows::Show ChildWindows::ConfirmInd;
ChildWindows::Show ChildWindows::Utilities;

void RunEntryLoop(QWidget* owner) {
    auto& c = Ctx();
    // Outlives the windows: keys typed after a scan reach the window that opens for it.
    ScanKeys keys;
    for (;;) {
        const ChildWindows::Enter& show = c.curRound == 0   ? ChildWindows::EnterPool
                                          : c.curRound == 8 ? ChildWindows::EnterFinal4
                                                            : ChildWindows::EnterDual;
        // An empty slot ends the loop, since calling an empty std::function would throw.
        if (!show) return;
        const std::optional<int> next = show(owner);
        if (!next) return;
        // Stored before the next pass chooses by it: EnterPool at round 0 handing over 3 leads to
        // EnterDual.
        c.curRound = qint16(*next);
    }
}

#include "gui/app/ChildWindows.h"

#include "core/app/ZEVAMain.h"

ChildWindows::Show ChildWindows::EnterPool;
ChildWindows::Show ChildWindows::EnterDual;
ChildWindows::Show ChildWindows::EnterFinal4;
ChildWindows::Show ChildWindows::EditRosters;
ChildWindows::Show ChildWindows::FindMissing;
ChildWindows::Show ChildWindows::PrintScoresheets;
ChildWindows::Show ChildWindows::PrintSchedule;
ChildWindows::Show ChildWindows::ShowResults;
ChildWindows::Show ChildWindows::ConfirmInd;
ChildWindows::Show ChildWindows::Utilities;
std::function<void()> ChildWindows::LoadResultsUnseen;

void RunEntryLoop(QWidget* owner) {
    auto& c = Ctx();
    c.KeepEntering = false;
    do {
        c.KeepEntering = false;
        const ChildWindows::Show& show = c.CurRound == 0   ? ChildWindows::EnterPool
                                         : c.CurRound == 8 ? ChildWindows::EnterFinal4
                                                           : ChildWindows::EnterDual;
        if (!show) break;
        show(owner);
    } while (c.KeepEntering);
}

void HandOverToRound(int round) {
    auto& c = Ctx();
    c.CurRound = qint16(round);
    c.KeepEntering = true;
}

void RunAutomaticExport() {
    Ctx().DownloadOnLoad = true;
    if (!ChildWindows::LoadResultsUnseen) return;
    try {
        ChildWindows::LoadResultsUnseen();
    } catch (...) {
        // The results are saved by now; an export that fails must not undo or interrupt that, and the
        // next save or the results window writes the files again.
    }
}

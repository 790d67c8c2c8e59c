// The program's windows in the slots of ChildWindows; kept with the windows, not the core.
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/OpenWindow.h"
#include "gui/entry/ScanKeys.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterFinal4.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/entry/frmFindMissing.h"
#include "gui/printing/frmPrintSchedule.h"
#include "gui/printing/frmPrintScoresheets.h"
#include "gui/results/frmConfirmInd.h"
#include "gui/results/frmShowResults.h"
#include "gui/setup/frmEditRosters.h"
#include "gui/setup/frmUtilities.h"

namespace {
// The round an entry window handed over to; none when it did not open or the operator closed it. A
// window that hands over the keys of a scan lives until they reach the next window.
template <class W> std::optional<int> handOver(std::unique_ptr<W> w) {
    if (!w) return std::nullopt;
    const std::optional<int> round = w->handOverRound();
    if (round && ScanKeys::current()) ScanKeys::current()->keepUntilReleased(std::move(w));
    return round;
}

} // namespace

void ChildWindows::installDefaults() {
    EditRosters = [](QWidget* owner) {
        openWindow<frmEditRosters>(owner, "The roster window could not be opened.");
    };
    EnterPool = [](QWidget* owner) {
        return handOver(openWindow<frmEnterPool>(owner, "The pool window could not be opened."));
    };
    EnterDual = [](QWidget* owner) {
        return handOver(openWindow<frmEnterDual>(owner, "The dual entry window could not be opened."));
    };
    EnterFinal4 = [](QWidget* owner) {
        return handOver(openWindow<frmEnterFinal4>(owner, "The final-four window could not be opened."));
    };
    FindMissing = [](QWidget* owner) {
        openWindow<frmFindMissing>(owner, "The overview of unreported results could not be opened.");
    };
    PrintScoresheets = [](QWidget* owner) { openWindow<frmPrintScoresheets>(owner, WindowNotOpened); };
    ShowResults = [](QWidget* owner) { openWindow<frmShowResults>(owner, WindowNotOpened); };
    ConfirmInd = [](QWidget* owner) { openWindow<frmConfirmInd>(owner, WindowNotOpened, Ctx().curWeapon); };
    Utilities = [](QWidget* owner) { openWindow<frmUtilities>(owner, WindowNotOpened); };
    PrintSchedule = [](QWidget* owner) { openWindow<frmPrintSchedule>(owner, WindowNotOpened); };
}

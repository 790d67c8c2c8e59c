// The program's windows in the slots of ChildWindows; kept with the windows, not the core.
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/entry/EnterDual.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/printing/frmPrintSchedule.h"
#include "gui/printing/frmPrintScoresheets.h"
#include "gui/results/frmConfirmInd.h"
#include "gui/results/frmShowResults.h"
#include "gui/setup/EditRosters.h"
#include "gui/setup/frmUtilities.h"

class QWidget;
// Defined with the windows they show.
std::optional<int> ShowEnterFinal4(QWidget* owner);
void ShowFindMissing(QWidget* owner);

void ChildWindows::installDefaults() {
    EditRosters = ShowEditRosters;
    EnterDual = ShowEnterDual;
    EnterPool = [](QWidget* owner) { return frmEnterPool::Show(owner); };
    EnterFinal4 = ShowEnterFinal4;
    FindMissing = ShowFindMissing;
    PrintScoresheets = ShowPrintScoresheets;
    ShowResults = ShowResultsWindow;
    ConfirmInd = ShowConfirmInd;
    Utilities = [](QWidget* owner) { frmUtilities::Show(owner); };
    PrintSchedule = frmPrintSchedule::Show;
}

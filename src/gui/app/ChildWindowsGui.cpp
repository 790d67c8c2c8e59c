// The program's windows in the slots of ChildWindows; kept with the windows, not the core.
#include "gui/app/ChildWindows.h"
#include "gui/entry/EnterDual.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/setup/EditRosters.h"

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
}

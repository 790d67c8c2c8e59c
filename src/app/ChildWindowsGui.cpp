// The program's windows in the slots of ChildWindows; kept with the windows, not the core.
#include "ChildWindows.h"

#include "../entry/EnterDual.h"
#include "../setup/EditRosters.h"

void ChildWindows::installDefaults() {
    EditRosters = ShowEditRosters;
    EnterDual = ShowEnterDual;
}

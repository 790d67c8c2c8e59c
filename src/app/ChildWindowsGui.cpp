// The slots are filled here, in the GUI library, because they name the windows themselves.
#include "../entry/frmEnterPool.h"
#include "ChildWindows.h"

void ChildWindows::installDefaults() {
    // Each window module assigns its slot here as it is added.
    EnterPool = [](QWidget* owner) { frmEnterPool::Show(owner); };
}

// Linked into every window test: each reset also forgets the message boxes and their queued answers,
// and the windows are fitted to their titles as the program fits them.
#include "TestSupport.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/TitleWidth.h"

namespace {
const bool registered = testing_support::addResetStep([] {
    MessageBoxes::setTestMode(true);
    MessageBoxes::clear();
    FitEveryWindowToItsTitle();
});
} // namespace

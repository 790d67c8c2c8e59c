// Linked into every window test: each reset also forgets the message boxes and their queued answers.
#include "TestSupport.h"
#include "gui/app/MessageBoxes.h"

namespace {
const bool registered = testing_support::addResetStep([] {
    MessageBoxes::setTestMode(true);
    MessageBoxes::clear();
});
} // namespace

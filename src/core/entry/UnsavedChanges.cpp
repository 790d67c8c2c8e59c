/*
 * Asks whether to save pending changes, and answers No by itself when there are none.
 */
#include "core/entry/UnsavedChanges.h"

#include "core/app/MessageBoxes.h"

int AskSaveChanges(bool unsaved) {
    if (!unsaved) return MessageBoxes::No;
    return MsgBox("Changes have not been saved. Do you want to save now?",
                  MessageBoxes::YesNoCancel | MessageBoxes::Exclamation, "Save Changes");
}

// The question an entry window asks before a move or a close while it holds unsaved changes.
#pragma once

// MessageBoxes::Yes, No or Cancel; No without asking when nothing is unsaved.
int AskSaveChanges(bool unsaved);

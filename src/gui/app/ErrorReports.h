// How a window tells the operator that the database refused something, and the wait cursor of long steps.
#pragma once

#include <QString>

class InputRefused;
namespace db {
class Error;
}

// One message with the engine's reason: the action stops there, nothing of it is kept.
// `what` says what could not be done (for example "The results could not be saved.").
void reportDatabaseError(const db::Error& error, const QString& what = QString());

// One message for input the program's rules refused (not the database): under "Cannot save".
void reportRefusedInput(const InputRefused& refusal, const QString& what);

// The wait cursor for as long as the object lives, restored on every way out (also an exception).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

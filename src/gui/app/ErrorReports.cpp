/*
 * Puts refusals before the operator: database errors as critical messages, refused input as
 * warnings. It also provides a scoped wait cursor.
 */
#include "gui/app/ErrorReports.h"

#include "core/app/InputRefused.h"
#include "core/database/Db.h"
#include "gui/app/MessageBoxes.h"

#include <QApplication>

void reportDatabaseError(const db::Error& error, const QString& what) {
    const QString lead = what.isEmpty() ? QStringLiteral("The database refused the operation.") : what;
    MsgBox(lead + "\n\n" + error.message(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical,
           "Database Error");
}

void reportRefusedInput(const InputRefused& refusal, const QString& what) {
    MsgBox(what + "\n\n" + refusal.message(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning,
           "Cannot save");
}

WaitCursor::WaitCursor() {
    // Qt stacks override cursors and the destructor pops one, so nested objects keep the wait
    // cursor until the outermost ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

/*
 * Shows database errors as a critical message, with a general lead sentence when none is given,
 * and provides a scoped wait cursor.
 */
#include "gui/app/DatabaseErrorGui.h"

#include "core/app/MessageBoxes.h"
#include "core/database/Db.h"

#include <QApplication>

void reportDatabaseError(const db::Error& error, const QString& what) {
    const QString lead = what.isEmpty() ? QStringLiteral("The database refused the operation.") : what;
    MsgBox(lead + "\n\n" + error.message(), MessageBoxes::OKOnly | MessageBoxes::Critical, "Database Error");
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    // Undoes one level of Qt's stack of override cursors.
    QApplication::restoreOverrideCursor();
}

/*
 * Clears the results in one transaction and words the matching warning; the roster flags are reset
 * in either case, before the rows themselves may be deleted.
 */
#include "core/setup/InitializeResults.h"

void InitializeResults(db::Connection& c, bool eraseRosters) {
    db::Transaction t(c);
    c.exec("DELETE FROM FinalFour");
    c.exec("DELETE FROM Results");
    c.exec("UPDATE Roster SET Excluded = 0, ExcludedButCount = 0, Injury = 0, Advanced = 0");
    if (eraseRosters) c.exec("DELETE FROM Roster");
    t.commit();
}

QString InitializationWarning(bool eraseRosters) {
    return QStringLiteral("All results") + (eraseRosters ? " and rosters" : "") +
           " will be erased.\r\n\r\nThis action cannot be reversed.";
}

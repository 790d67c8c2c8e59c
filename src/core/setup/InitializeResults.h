// Erasing the results of a championship to start afresh.
#pragma once

#include "core/database/Db.h"

// In one transaction: the final four and the results go, every fencer loses the exclusion, injury and
// final-four flags, and with eraseRosters the roster rows go too. Schools, regions, referees, strip names,
// groups, bout orders, referee assignments, weapons and the options stay. Throws and keeps everything
// when a statement is refused.
void InitializeResults(db::Connection& c, bool eraseRosters);

// The third question: "All results[ and rosters] will be erased." and the warning line.
QString InitializationWarning(bool eraseRosters);

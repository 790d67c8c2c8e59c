/*
 * Checks a chosen rule against the listed values and writes the database before the context, so a
 * refused statement leaves both unchanged.
 */
#include "core/setup/InjuryRule.h"

#include "core/app/ZEVAMain.h"

#include <algorithm>

bool IsInjuryRule(int value) {
    return std::find(InjuryRuleValues.begin(), InjuryRuleValues.end(), value) != InjuryRuleValues.end();
}

bool SaveInjuryRule(db::Connection& c, int chosen) {
    if (!IsInjuryRule(chosen) || chosen == Ctx().wdRule) return false;
    c.exec("UPDATE VersionInfo SET WDRule = ?", {chosen});
    Ctx().wdRule = quint8(chosen);
    return true;
}

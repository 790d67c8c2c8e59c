// Bringing a championship file of an older schema version up to the current one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

// "4.4" to "4.10": the versions a step starts from, in chain order.
const QStringList& UpgradableVersions();
bool IsUpgradableVersion(const QString& version);

// The one question of an opening: "This database is version 4.6." and so on.
QString UpgradeQuestion(const QString& version);

// The team-points views as the step from "4.5" writes them: those of a new file without the school's number.
QStringList FirstFormTeamPointsViews();

// Runs every step from the file's version up to the current one in one transaction. A refused statement
// throws db::Error and the file is left exactly at its old version.
void UpgradeChampionshipFile(db::Connection& conn);

// What the one question of an opening came to.
struct UpgradeOffer {
    enum class Result {
        Upgraded, // the file now has the current version
        Declined, // No, or no function to ask: the file is untouched
        Failed,   // the upgrade failed and was rolled back; `reason` is what the operator is told
    };
    Result result = Result::Declined;
    QString reason;
};

// The opening's hook: asks once through confirm (no function: not upgraded) and upgrades on true.
UpgradeOffer OfferUpgrade(db::Connection& conn, const QString& version,
                          const std::function<bool(const QString& question)>& confirm);

/*
 * Reads the requested final-four bouts of a weapon in a single query and turns each row into a
 * sheet. The table of bout names drives the query and everything else is joined loosely to it, so
 * a bout whose fencers are not yet stored still comes out with its name, weapon and date.
 */
#include "core/printing/FinalFourScoresheets.h"

#include "core/app/ZEVAMain.h"
#include "core/database/Db.h"
#include "core/database/Schema.h"
#include "core/printing/DualScoresheets.h"

#include <QLocale>

std::vector<FinalFourSheet> ReadFinalFourScoresheets(db::Connection& conn, int weapon,
                                                     const std::vector<int>& bouts, const QDate& today) {
    // Other bout numbers are dropped. A request of 11, 0, 0, 5 becomes the list 11,0,0, and the
    // query still returns each stored bout once, in ascending order.
    std::vector<int> asked;
    for (int b : bouts)
        if (b == 0 || b == 1 || b == 10 || b == 11) asked.push_back(b);
    std::vector<FinalFourSheet> sheets;
    if (asked.empty()) return sheets;
    const QString weaponName = weapon >= 0 && weapon < 7 ? WeaponsOf(conn).names[size_t(weapon)] : QString();
    const QString date = QLocale::system().toString(today, QLocale::LongFormat);
    // A missing roster row leaves FencerNumber null, and the name then becomes an empty text,
    // which is what known() tests.
    const auto name = [](const char* t) {
        return QStringLiteral("CASE WHEN %1.FencerNumber IS NULL THEN '' ELSE %2 END")
            .arg(QLatin1String(t), FirstLastNameSql(QLatin1String(t)));
    };
    // The weapon is tested in the join, not in WHERE, where it would remove the bouts that have no
    // FinalFour row yet.
    db::Statement q = conn.query(
        QStringLiteral("SELECT FinalFourBouts.Bout AS Bout, FinalFourBouts.BoutName AS BoutName, ") +
        name("Roster") + QStringLiteral(" AS TopFencer, ") + name("RO1") +
        QStringLiteral(" AS BottomFencer, Teams.MediumTeamName AS TopTeam, T1.MediumTeamName AS BottomTeam "
                       "FROM FinalFourBouts "
                       "LEFT JOIN FinalFour ON FinalFour.Bout = FinalFourBouts.Bout AND FinalFour.Weapon=%1 "
                       "LEFT JOIN Roster ON Roster.Weapon = FinalFour.Weapon AND Roster.FencerNumber = "
                       "FinalFour.TopFencer "
                       "LEFT JOIN Teams ON Teams.Team = Roster.Team "
                       "LEFT JOIN Roster AS RO1 ON RO1.Weapon = FinalFour.Weapon AND RO1.FencerNumber = "
                       "FinalFour.BottomFencer "
                       "LEFT JOIN Teams AS T1 ON T1.Team = RO1.Team "
                       "WHERE FinalFourBouts.Bout IN (%2) ORDER BY FinalFourBouts.Bout")
            .arg(weapon)
            .arg(RoundsText(asked)));
    while (q.next()) {
        FinalFourSheet s;
        s.weaponName = weaponName;
        s.bout = q.integer("Bout");
        s.boutName = q.text("BoutName");
        s.topFencer = q.text("TopFencer");
        s.bottomFencer = q.text("BottomFencer");
        s.topTeam = q.text("TopTeam").toUpper();
        s.bottomTeam = q.text("BottomTeam").toUpper();
        s.date = date;
        sheets.push_back(s);
    }
    return sheets;
}

// The final-four scoresheets of one weapon as plain data for the report layout: one sheet per asked
// bout, with both fencers and their schools once they are known, else blank with the bout's name.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

struct FinalFourSheet {
    QString weaponName;
    int bout = 0; // 0 and 1 the semifinals, 10 gold, 11 bronze
    QString boutName;
    QString topFencer; // first name, blank, last name; empty while not known
    QString bottomFencer;
    QString topTeam; // the school's medium name in capitals; empty while not known
    QString bottomTeam;
    QString date; // the day it is printed, in the system's long date form
    bool known() const { return !topFencer.isEmpty() || !bottomFencer.isEmpty(); }
};

// The asked bouts (0, 1, 10, 11) in bout order. A bout without a stored row of the weapon is a blank
// sheet; a stored bout whose fencer cannot be read still prints, with that fencer's lines empty.
std::vector<FinalFourSheet> ReadFinalFourScoresheets(db::Connection& conn, int weapon,
                                                     const std::vector<int>& bouts, const QDate& today);

// One fencer's bouts as the confirmation sheet lists them: opponents in fencing order with the stored
// results and the totals. Reads only.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <vector>

namespace confirm {

// One item of the sheet's fencer menu: "Last, First (ABBR)" and the fencer number.
struct FencerItem {
    QString name;
    int fencerNumber = 0;
};
// The weapon's rostered fencers in the alphabetical order of their composed names.
std::vector<FencerItem> ListFencers(db::Connection& conn, int weapon);

// "Last, First (ABBR)" becomes "First Last (ABBR)"; a text without parenthesis ends with one blank.
QString FormatFencerName(const QString& name);

struct BoutLine {
    int round = 0; // shown as Round + 1
    QString name;  // the opponent, first name first
    QString school;
    int opponent = 0;
    bool hasResult = false; // both rows of the bout are stored
    bool victory = false;   // the fencer's row carries the victory
    bool defeat = false;    // the opponent's row carries it
    int ts = 0;
    int tr = 0;
};

struct FencerBouts {
    bool boutOrderForm = false; // the fencer's place has all 23 bout-order entries
    std::vector<BoutLine> lines;
    int victories = 0;
    int defeats = 0;
    int touchesScored = 0;
    int touchesReceived = 0;
    QString totalVictory() const;
    QString totalScore() const;
    QString indicator() const;
};
// The opponents of fencer f of weapon w in bout order (or by schedule when the bout order is not
// complete) with each bout's stored result. Throws db::Error.
FencerBouts ShowFencerBouts(db::Connection& conn, int w, int f);

} // namespace confirm

// The dual-round scoresheets of one weapon, as plain data for the report layout: one sheet per
// matchup, its three subrounds and nine bouts, the title, date and reference number with barcode.
#pragma once

#include "core/printing/ScoresheetDate.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The width of the date field of the matchup header; the layout measures the date against it.
constexpr int DualDateFieldTwips = 3030;

// One bout (the report's ScoresheetData level).
struct DualScoresheetRow {
    int subround = 0;
    int leftOrder = 0;  // 3 minus the left fencer's subgroup: 3, 2, 1
    int rightOrder = 0; // 6 minus the right fencer's subgroup: 6, 5, 4
    QString leftName;   // first name, blank, last name, or "EXCLUDED"
    QString rightName;
    QString leftAddl; // the school's medium name
    QString rightAddl;
    QString leftST; // the fencer's scoresheet text
    QString rightST;
};

struct DualSubround {
    int subround = 0;
    std::vector<DualScoresheetRow> scoresheetData;
};

// One matchup, one page (the report's Matchups level).
struct DualMatchupSheet {
    int weapon = 0;
    QString weaponName;
    int round = 0;    // stored round + 1
    int stripset = 0; // stored strip set + 1
    QString stripName;
    int leftGroupNum = 0;
    int rightGroupNum = 0;
    QString leftGroup;
    QString rightGroup;
    QString refNum;           // three digits
    QString refNumBC;         // the barcode text, one character per symbol
    std::vector<int> barcode; // the symbol values to draw as bars
    std::vector<DualSubround> subrounds;
};

struct DualScoresheetsData {
    QString title;    // "2025 ZEVA Championships"
    SheetDate date;   // choose the form with FittingDate against DualDateFieldTwips
    QString refLabel; // "Ref #2025-", followed on the page by RefNum
    std::vector<DualMatchupSheet> matchups;
};

// The strip a matchup is fenced on: the first name up to stored round 3, the second from round 4.
QString DualStripName(int storedRound, const QString& stripName, const QString& stripName2);

// Rounds as the list text "2,5,6".
QString RoundsText(const std::vector<int>& rounds);

// The matchups of the stored dual rounds (1 to 6) of a weapon, ordered by round and strip set, all
// strip sets or the one; a matchup without any bout (no fencer drawn into its groups) gives no sheet.
DualScoresheetsData ReadDualScoresheets(db::Connection& conn, int weapon, const std::vector<int>& rounds,
                                        std::optional<int> stripset, const QString& year,
                                        const SheetDate& date);

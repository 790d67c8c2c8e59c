// The first-round pool scoresheet of one pool, as plain data for the page layout: the fencer block,
// the fifteen bouts, the order label, the header and footer in the print-header code language and
// the reference number with its barcode.
#pragma once

#include "core/printing/ScoresheetDate.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

constexpr int PoolSheetDateWidth = 24;  // characters of the date field
constexpr int PoolSheetFieldWidth = 21; // characters of the pool and strip fields

// One row of the fencer block (sheet numbers 1 to 6).
struct PoolSheetFencer {
    int fencerNumber = -1; // -1: no member at this place; its row stays blank
    QString name;          // first name and last name, or "EXCLUDED"
    QString school;        // the school's abbreviation; empty for an excluded fencer
    bool excluded = false;
};

// One row of the bout list: bout n is printed in grid row n + 10.
struct PoolSheetBout {
    int bout = 0; // 1 to 15
    int left = 0; // sheet numbers 1 to 6
    int right = 0;
    QString label; // "3-1"
    QString leftName;
    QString rightName;
};

struct PoolScoresheet {
    int weapon = 0;
    int stripset = 0;
    std::array<PoolSheetFencer, 6> fencers; // by sheet number, after the exchange
    std::array<QString, 6> shortNames;      // "Last, F" or "EXCLUDED", by sheet number
    bool SpecialOrder = false;              // the pool's stored bout order is the teammate/sibling one
    bool exchanged = false;                 // sheet numbers 2 and 4 exchanged, special order printed
    QString orderLabel;                     // "Standard", "Teammate" or "Special" (before "Bout Order")
    std::array<PoolSheetBout, 15> bouts;
    QString stripText;        // "Strip " and the strip name
    QString header;           // print-header codes
    QString footer;           // print-footer codes, the barcode as its font text
    std::vector<int> barcode; // the symbol values to draw as bars
    QString refText;          // "Ref #2025-132"
};

// What every sheet of one printing shares.
struct PoolSheetTexts {
    QString year;
    QString weaponName;
    SheetDate date;
    QString legalNotice;
};

// The standard order and the special order as (left, right) sheet numbers of bouts 1 to 15.
const std::array<std::pair<int, int>, 15>& PoolStandardOrder();
const std::array<std::pair<int, int>, 15>& PoolSpecialOrder();

// Completes a pool whose fencer block, ShortNames and SpecialOrder are filled in place order: the
// exchange by the shared swap rule, the bouts, the order label, header, footer and reference.
void CompletePoolSheet(PoolScoresheet& sheet, const PoolSheetTexts& texts);

// The page header and footer of a pool in print-header codes; values have their slashes doubled.
QString PoolSheetHeader(const PoolSheetTexts& texts, int stripset, const QString& stripText);
QString PoolSheetFooter(const PoolSheetTexts& texts, int weapon, int stripset);
// The date field: the fitting form padded to the field's 24 characters.
QString PoolSheetDateField(const SheetDate& date);

// The pools of a weapon in strip-set order, all of them or the one strip set; a pool without any
// member gives no sheet. Only fencers drawn into the pool's two groups are placed.
std::vector<PoolScoresheet> ReadPoolScoresheets(db::Connection& conn, int weapon, std::optional<int> stripset,
                                                const PoolSheetTexts& texts);

// The group places (slots) of a weapon: what the group view shows, and their save.
#pragma once

#include "core/app/InputRefused.h"
#include "core/setup/BoutOrder.h"

#include <QString>
#include <array>
#include <stdexcept>

// Slot k is group k / 3, spot k % 3 (shown as spot 1 to 3).
struct SlotInfo {
    int fencerNumber = -1; // -1: an empty slot
    QString caption;       // "First Last (ABBR)"
    int region = 0;
};

struct StoredSlots {
    std::array<SlotInfo, 24> perSlot;
    int placesFilled = 0; // distinct places that hold exactly one fencer
    bool complete() const { return placesFilled == 24; }
};

// The weapon's drawn fencers on their stored places.
StoredSlots LoadGroupSlots(int weapon);

// The caption of a slot: first name, blank, last name and the abbreviation in parentheses.
QString SlotCaption(const QString& firstName, const QString& lastName, const QString& abbreviation);

// The text between the last "(" and the closing parenthesis of a slot caption; empty without "(".
QString TeamAbbrevOfCaption(const QString& caption);

// The fill colour (0xBBGGRR) of a region's circle; regions outside the table draw white.
quint32 RegionColor(int region);

// Whether the fencer (a fencer number, -1 for an empty slot) has a stored bout in the weapon.
bool FencerHasResults(int weapon, int fencerNumber);

// The question before two slots are exchanged: "Swap <clicked> and <selected>?", and when either
// fencer already has results in the weapon, a warning that the bouts stay recorded with the fencers
// and do not move to the new places. Such a swap is asked with No as the default.
struct SwapQuestion {
    QString text;
    bool withResults = false;
};
SwapQuestion SwapSlotsQuestion(const QString& clicked, bool clickedHasResults, const QString& selected,
                               bool selectedHasResults);

// A set of slots that cannot be stored; nothing was written.
class SlotError : public InputRefused {
public:
    using InputRefused::InputRefused;
};

// Stores the slots (fencerOfSlot[k], -1 for an empty slot) and rebuilds the weapon's bout order,
// all in one transaction. Fencers of the weapon on no slot become unassigned. A fencer named twice,
// or one whose update changes no row, is refused with SlotError; database refusals throw db::Error.
void SaveGroupSlots(int weapon, const std::array<int, 24>& fencerOfSlot, const PoolTypes& types);

// Bout orders: for every group place (slot) of a weapon, the order of its 23 opponents.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The order in which a first-round pool of six is fenced.
enum PoolOrderType { StandardOrder = 1, TeammateSiblingOrder = 2 };

// The order types of pools 1 to 4 (index 0 to 3).
using PoolTypes = std::array<int, 4>;
constexpr PoolTypes AllStandardPools{StandardOrder, StandardOrder, StandardOrder, StandardOrder};

// PoolBoutTable[type - 1][position - 1][bout - 1]: the opponent position (1 to 6) of a position in
// its own bout 1 to 5.
extern const int PoolBoutTable[2][6][5];

// The position 1 to 6 of slot k (0 to 23) in its pool; pool 4 counts group H before group G.
int PoolPosition(int slot);
// The other group of the first-round pool of group g.
int PartnerGroup(int group);

struct BoutOrderRow {
    int group = 0;
    int subgroup = 0;
    int btOrder = 0;
    int opponentGroup = 0;
    int opponentSubgroup = 0;
};

// One Schedule row: Group1 fences Group2 in Round.
struct SchedulePairing {
    int round = 0;
    int group1 = 0;
    int group2 = 0;
};

// One Suborder row: in Subround the first group's place Subgroup1 meets the second group's place
// Subgroup2 (counted 3 to 5).
struct SuborderBout {
    int subround = 0;
    int subgroup1 = 0;
    int subgroup2 = 0;
};

// The rows of all 24 slots, slot by slot: the dual bouts from the schedule (rounds 1 and later),
// then the five pool bouts by each pool's type.
std::vector<BoutOrderRow> ComputeBoutOrder(const std::vector<SchedulePairing>& schedule,
                                           const std::vector<SuborderBout>& suborder, const PoolTypes& types);

// Reads the dual schedule and the bout order of a dual from the open database.
std::vector<SchedulePairing> ReadSchedule();
std::vector<SuborderBout> ReadSuborder();

// Replaces the weapon's BoutOrder rows in the open database. Runs inside the caller's transaction
// when one is open, else in its own; on any error nothing is changed and db::Error is thrown.
void BuildBoutOrder(int weapon, const PoolTypes& types = AllStandardPools);

// The order type stored for pool 1 to 4, read back from the pool's probe row (spot 2 of the pool's
// first group, bout 2); empty when the weapon has no bout order yet.
std::optional<int> StoredPoolType(int weapon, int pool);

// The types to propose for a rebuild: the stored type of each pool, else Teammate/Sibling when the
// two spot-3 slots of the pool hold one school (by the abbreviations shown), else Standard.
PoolTypes ProposePoolTypes(int weapon, const std::array<QString, 24>& abbrevOfSlot);

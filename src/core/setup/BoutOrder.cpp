/*
 * Works out the order of opponents for each of the 24 slots and stores it as a weapon's BoutOrder
 * rows. ComputeBoutOrder does the arithmetic without the database; BuildBoutOrder feeds it the
 * Schedule and Suborder tables and replaces the weapon's old rows. StoredPoolType later recovers a
 * pool's type from those rows, so ProposePoolTypes needs the abbreviations just for pools with
 * none stored.
 */
#include "core/setup/BoutOrder.h"

#include "core/app/ZEVAMain.h"

const int PoolBoutTable[2][6][5] = {
    // Standard: 1-2, 4-5, 2-3, 5-6, 3-1, 6-4, 2-5, 1-4, 5-3, 1-6, 4-2, 3-6, 5-1, 3-4, 6-2
    {{2, 3, 4, 6, 5}, {1, 3, 5, 4, 6}, {2, 1, 5, 6, 4}, {5, 6, 1, 2, 3}, {4, 6, 2, 3, 1}, {5, 4, 1, 3, 2}},
    // Teammate/Sibling: positions 3 and 6 meet first
    {{2, 5, 3, 4, 6}, {1, 4, 6, 3, 5}, {6, 1, 5, 2, 4}, {5, 2, 6, 1, 3}, {4, 1, 3, 6, 2}, {3, 4, 2, 5, 1}},
};

// The added 3 swaps the halves of the last pool: slot 18 gives 21 % 6 + 1 = 4, slot 21 gives 1.
int PoolPosition(int slot) {
    return ((slot >= 18 ? slot + 3 : slot) % 6) + 1;
}

int PartnerGroup(int group) {
    return group % 2 == 0 ? group + 1 : group - 1;
}

std::vector<BoutOrderRow> ComputeBoutOrder(const std::vector<SchedulePairing>& schedule,
                                           const std::vector<SuborderBout>& suborder,
                                           const PoolTypes& types) {
    std::vector<BoutOrderRow> rows;
    rows.reserve(24 * 23);
    for (int k = 0; k < 24; ++k) {
        const int g = k / 3, s = k % 3;
        for (const auto& p : schedule) {
            if (p.round < 1 || p.group1 != g) continue;
            // Pool bouts take orders 1 to 5, so round 1 with subround 0 gives 1 * 3 + 0 + 3 = 6,
            // the next free one.
            for (const auto& b : suborder)
                if (b.subgroup1 == s)
                    rows.push_back({g, s, p.round * 3 + b.subround + 3, p.group2, b.subgroup2 - 3});
        }
        // The same pairings seen from the second group, whose places the suborder counts 3 to 5;
        // hence s + 3 here and the - 3 above.
        for (const auto& p : schedule) {
            if (p.round < 1 || p.group2 != g) continue;
            for (const auto& b : suborder)
                if (b.subgroup2 == s + 3)
                    rows.push_back({g, s, p.round * 3 + b.subround + 3, p.group1, b.subgroup1});
        }
        // Any value but TeammateSiblingOrder counts as Standard, which keeps the table index type
        // - 1 at 0 or 1.
        const int type = types[k / 6] == TeammateSiblingOrder ? TeammateSiblingOrder : StandardOrder;
        const int P = PoolPosition(k);
        for (int b = 1; b <= 5; ++b) {
            const int Q = PoolBoutTable[type - 1][P - 1][b - 1];
            // Positions 1 to 3 are one group and 4 to 6 the other. Slot 0 (P = 1) in Standard bout
            // 3 meets Q = 4: the other half, so group 1, subgroup 0.
            const int og = (P - 1) / 3 == (Q - 1) / 3 ? g : PartnerGroup(g);
            rows.push_back({g, s, b, og, (Q - 1) % 3});
        }
    }
    return rows;
}

std::vector<SchedulePairing> ReadSchedule() {
    std::vector<SchedulePairing> out;
    auto q = Ctx().dbConn.query(
        "SELECT Round, Group1, Group2 FROM Schedule WHERE Round >= 1 ORDER BY Round, Stripset");
    while (q.next())
        out.push_back({q.integer("Round"), q.integer("Group1"), q.integer("Group2")});
    return out;
}

std::vector<SuborderBout> ReadSuborder() {
    std::vector<SuborderBout> out;
    auto q =
        Ctx().dbConn.query("SELECT Subround, Subgroup1, Subgroup2 FROM Suborder ORDER BY Subround, Bout");
    while (q.next())
        out.push_back({q.integer("Subround"), q.integer("Subgroup1"), q.integer("Subgroup2")});
    return out;
}

namespace {
void writeBoutOrder(db::Connection& conn, int weapon, const PoolTypes& types) {
    const auto rows = ComputeBoutOrder(ReadSchedule(), ReadSuborder(), types);
    conn.exec("DELETE FROM BoutOrder WHERE Weapon = ?", {weapon});
    auto ins = conn.prepare("INSERT INTO BoutOrder (Weapon, [Group], Subgroup, BtOrder, OpponentGroup, "
                            "OpponentSubgroup) VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto& r : rows) {
        ins.reset();
        ins.bindAll({weapon, r.group, r.subgroup, r.btOrder, r.opponentGroup, r.opponentSubgroup});
        ins.exec();
    }
}
} // namespace

void BuildBoutOrder(int weapon, const PoolTypes& types) {
    auto& conn = Ctx().dbConn;
    // With a transaction already open, the commit is left to the caller.
    if (conn.inTransaction()) {
        writeBoutOrder(conn, weapon, types);
        return;
    }
    db::Transaction t(conn);
    writeBoutOrder(conn, weapon, types);
    t.commit();
}

std::optional<int> StoredPoolType(int weapon, int pool) {
    // Bout 2 of this place tells the types apart: position 2 meets 3 (subgroup 2) in Standard but
    // 4 (subgroup 0) in Teammate/Sibling. In pool 4 the place is position 5, which meets 6 or 1,
    // again subgroup 2 or 0.
    const QVariant v = Ctx().dbConn.scalar("SELECT OpponentSubgroup FROM BoutOrder WHERE Weapon = ? AND "
                                           "[Group] = ? AND Subgroup = 1 AND BtOrder = 2",
                                           {weapon, (pool - 1) * 2});
    if (!v.isValid()) return std::nullopt;
    return v.toInt() == 0 ? TeammateSiblingOrder : StandardOrder;
}

PoolTypes ProposePoolTypes(int weapon, const std::array<QString, 24>& abbrevOfSlot) {
    PoolTypes types = AllStandardPools;
    for (int p = 1; p <= 4; ++p) {
        if (const auto stored = StoredPoolType(weapon, p)) {
            types[p - 1] = *stored;
            continue;
        }
        // An empty spot 3 is no evidence of teammates.
        const QString& a = abbrevOfSlot[6 * p - 4];
        const QString& b = abbrevOfSlot[6 * p - 1];
        types[p - 1] = !a.isEmpty() && a == b ? TeammateSiblingOrder : StandardOrder;
    }
    return types;
}

/*
 * Carries a weapon's 24 slots to and from the Group and Subgroup columns of Roster, and words the
 * captions and the swap question shown with them. Loading turns group and subgroup into a slot
 * index, saving splits the index again, and 99 in both columns marks a fencer without a place.
 * Saving clears all places of the weapon before it writes the new ones, then rebuilds the bout
 * order.
 */
#include "core/setup/Groups.h"

#include "core/app/ZEVAMain.h"
#include "core/database/Schema.h"

#include <set>

namespace {
// Blue is in the high byte: entry 1 (0xFF0000) draws blue and entry 3 (0x0000FF) red.
constexpr quint32 RegionColors[15] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF,
                                      0xFFFF00, 0xFF00FF, 0x000000, 0x800000, 0x008000,
                                      0x000080, 0x808000, 0x800080, 0x008080, 0x808080};
}

quint32 RegionColor(int region) {
    return region >= 0 && region < 15 ? RegionColors[region] : 0xFFFFFF;
}

QString SlotCaption(const QString& firstName, const QString& lastName, const QString& abbreviation) {
    const QString c =
        firstName + QLatin1Char(' ') + lastName + QStringLiteral(" (") + abbreviation + QLatin1Char(')');
    // Three empty parts leave just the separators, one blank between the names and one before the
    // parenthesis; that text stands for an empty slot and becomes an empty caption.
    return c == QLatin1String("  ()") ? QString() : c;
}

QString TeamAbbrevOfCaption(const QString& caption) {
    QString t = caption.trimmed();
    if (t.isEmpty()) return QString();
    // The last character is taken to be the closing parenthesis: "Ann Lee (ABC)" becomes "Ann Lee
    // (ABC", and the text after the last "(" is "ABC". Searching from the end skips a parenthesis
    // inside a name.
    t.chop(1);
    const qsizetype p = t.lastIndexOf(QLatin1Char('('));
    return p < 0 ? QString() : t.mid(p + 1);
}

// A bout counts from either side, as the fencer's own row or as the opponent in another's. The
// query selects a constant, so a valid value means that a row was found.
bool FencerHasResults(int weapon, int fencerNumber) {
    if (fencerNumber < 0) return false;
    return Ctx()
        .dbConn
        .scalar("SELECT 1 FROM Results WHERE Weapon = ? AND (FencerNumber = ? OR Opponent = ?) LIMIT 1",
                {weapon, fencerNumber, fencerNumber})
        .isValid();
}

SwapQuestion SwapSlotsQuestion(const QString& clicked, bool clickedHasResults, const QString& selected,
                               bool selectedHasResults) {
    SwapQuestion q;
    q.text = QStringLiteral("Swap ") + clicked + QStringLiteral(" and ") + selected + QStringLiteral("?");
    q.withResults = clickedHasResults || selectedHasResults;
    // The bouts are stored under the fencers, not under their places: after the swap they are no
    // longer on the sheets of either place, yet they still count.
    if (clickedHasResults && selectedHasResults)
        q.text += QStringLiteral("\r\n\r\nBoth fencers already have results in this weapon. Their bouts stay "
                                 "recorded with them and do not move to the new places.");
    else if (q.withResults)
        q.text += QStringLiteral("\r\n\r\n") + (clickedHasResults ? clicked : selected) +
                  QStringLiteral(" already has results in this weapon. The bouts stay recorded with this "
                                 "fencer and do not move to the new place.");
    return q;
}

StoredSlots LoadGroupSlots(int weapon) {
    StoredSlots out;
    auto q = Ctx().dbConn.query("SELECT Roster.FencerNumber, " + FirstLastNameSql("Roster") +
                                    " AS Name, Teams.Abbreviation, Roster.[Group], Roster.Subgroup, "
                                    "Teams.Region FROM Teams INNER JOIN Roster "
                                    "ON Teams.Team = Roster.Team WHERE Weapon = ? AND [Group] <> 99 AND "
                                    "Subgroup <> 99 ORDER BY [Group], "
                                    "Subgroup",
                                {weapon});
    std::array<int, 24> onPlace{};
    while (q.next()) {
        const int g = q.integer("Group"), s = q.integer("Subgroup");
        // A larger subgroup would land in the next group: group 0, subgroup 3 gives slot 3, which
        // is the first spot of group 1.
        if (s > 2) continue;
        const int k = g * 3 + s;
        if (k < 0 || k > 23) continue;
        // Two fencers stored on one place raise its count to 2. The slot then shows the one read
        // last, and the place is not counted as filled, so complete() stays false.
        ++onPlace[size_t(k)];
        SlotInfo& slot = out.perSlot[size_t(k)];
        slot.fencerNumber = q.integer("FencerNumber");
        slot.caption = q.text("Name") + QStringLiteral(" (") + q.text("Abbreviation") + QLatin1Char(')');
        slot.region = q.integer("Region");
    }
    for (int n : onPlace)
        if (n == 1) ++out.placesFilled;
    return out;
}

void SaveGroupSlots(int weapon, const std::array<int, 24>& fencerOfSlot, const PoolTypes& types) {
    // Duplicates are found before the transaction opens; -1 may repeat, since many slots can be
    // empty.
    std::set<int> seen;
    for (int f : fencerOfSlot)
        if (f >= 0 && !seen.insert(f).second)
            throw SlotError(
                QStringLiteral("Fencer number %1 holds more than one place. The groups were not saved.")
                    .arg(f));
    auto& conn = Ctx().dbConn;
    db::Transaction t(conn);
    // Whoever is on no slot of the view must not keep an old place that someone else now holds.
    conn.exec("UPDATE Roster SET [Group] = 99, Subgroup = 99 WHERE Weapon = ?", {weapon});
    auto upd =
        conn.prepare("UPDATE Roster SET [Group] = ?, Subgroup = ? WHERE Weapon = ? AND FencerNumber = ?");
    for (int k = 0; k < 24; ++k) {
        const int f = fencerOfSlot[size_t(k)];
        if (f < 0) continue;
        upd.reset();
        // Slot 7 is stored as group 2, subgroup 1.
        upd.bindAll({k / 3, k % 3, weapon, f});
        // No changed row means the number is not in this weapon. Throwing here skips the commit,
        // so the clearing above is not kept either.
        if (upd.exec() == 0)
            throw SlotError(QStringLiteral("Fencer number %1 is not on the roster of this weapon. "
                                           "The groups were not saved.")
                                .arg(f));
    }
    // Must come before the commit, so that a failure here also discards the new places.
    BuildBoutOrder(weapon, types);
    t.commit();
}

/*
 * Draws 24 entrants into the slots of eight groups of three. DrawGroups gives each school a random
 * key, sorts by it and deals the result out, returning for each slot the index into teams. The
 * same seed and teams repeat the same draw.
 */
#include "core/setup/Draw.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>

RandomSource SeededRandom(quint32 seed) {
    // Copies of the returned function share this generator and continue one sequence.
    auto gen = std::make_shared<QRandomGenerator>(seed);
    return [gen] { return gen->generateDouble(); };
}

RandomSource SystemRandom() {
    return SeededRandom(QRandomGenerator::system()->generate());
}

std::optional<std::array<int, 24>> DrawGroups(const std::vector<int>& teams, const RandomSource& random) {
    if (teams.size() != 24) return std::nullopt;
    struct Entry {
        int row;
        int team;
        double key;
    };
    std::vector<Entry> e;
    for (int i = 0; i < 24; ++i) {
        if (teams[size_t(i)] < 0) return std::nullopt;
        e.push_back({i, teams[size_t(i)], 0.0});
    }
    // Brings a school's entrants together, as the key loop compares neighbours only.
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.team < b.team; });
    // One key per school in (0, 1]; negated for a school with several entrants, so those sort first.
    // A key of 0 could not be told from its negation.
    int remembered = -9999;
    for (size_t i = 0; i < e.size(); ++i) {
        if (e[i].team == remembered) {
            // Negated once: with key 0.3, the second entrant turns both to -0.3 and a third just
            // copies it.
            if (e[i - 1].key > 0) e[i - 1].key = -e[i - 1].key;
            e[i].key = e[i - 1].key;
        } else {
            e[i].key = 1.0 - random();
            remembered = e[i].team;
        }
    }
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.team < b.team;
    });
    std::array<int, 24> rowOfSlot{};
    for (int i = 1; i <= 24; ++i) {
        // The last eight fill subgroup 2 backwards: i = 17 goes to group 7, i = 24 to group 0.
        const int group = i <= 16 ? (i - 1) / 2 : 24 - i;
        const int subgroup = i <= 16 ? (i - 1) % 2 : 2;
        rowOfSlot[size_t(group * 3 + subgroup)] = e[size_t(i - 1)].row;
    }
    return rowOfSlot;
}

// The draw into groups, checked by its properties over many seeds rather than by exact places.
#include "core/setup/Draw.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>

namespace {
// Roster rows: counts[s] fencers of school s, in a shuffled row order so the draw has to gather them.
std::vector<int> roster(const std::vector<int>& counts, quint32 seed) {
    std::vector<int> teams;
    for (size_t s = 0; s < counts.size(); ++s)
        for (int i = 0; i < counts[s]; ++i)
            teams.push_back(int(s) * 3 + 1);
    QRandomGenerator g(seed);
    for (size_t i = teams.size(); i > 1; --i)
        std::swap(teams[i - 1], teams[g.bounded(quint32(i))]);
    return teams;
}
int teamOf(const std::vector<int>& teams, const std::array<int, 24>& drawn, int k) {
    return teams[size_t(drawn[size_t(k)])];
}
// The place of a slot in the draw's order: spots 1 and 2 of A to H, then spot 3 of H to A.
int drawPosition(int k) {
    return k % 3 < 2 ? (k / 3) * 2 + k % 3 : 16 + (7 - k / 3);
}
bool isPermutation(const std::array<int, 24>& drawn) {
    std::set<int> rows(drawn.begin(), drawn.end());
    return rows.size() == 24 && *rows.begin() == 0 && *rows.rbegin() == 23;
}
RandomSource constant(double v) {
    return [v] { return v; };
}
void addSeeds() {
    QTest::addColumn<quint32>("seed");
    for (quint32 s : {1u, 2u, 3u, 17u, 99u, 1234u, 65535u, 4000000000u})
        QTest::newRow(qPrintable(QString::number(s))) << s;
}
} // namespace

class tst_draw : public QObject {
    Q_OBJECT
private slots:
    void eightPairsEightSingles_data() { addSeeds(); }
    void eightPairsEightSingles() {
        QFETCH(quint32, seed);
        std::vector<int> counts(16, 1);
        std::fill(counts.begin(), counts.begin() + 8, 2);
        const auto teams = roster(counts, seed);
        const auto drawn = DrawGroups(teams, SeededRandom(seed));
        QVERIFY(drawn);
        QVERIFY(isPermutation(*drawn));
        std::map<int, int> size;
        for (int t : teams)
            ++size[t];
        std::set<int> pairSeen;
        for (int g = 0; g < 8; ++g) {
            const int a = teamOf(teams, *drawn, g * 3), b = teamOf(teams, *drawn, g * 3 + 1);
            QCOMPARE(a, b);
            QCOMPARE(size[a], 2);
            QVERIFY(pairSeen.insert(a).second);
            QCOMPARE(size[teamOf(teams, *drawn, g * 3 + 2)], 1);
        }
    }

    // A key of 0 must not let a school's pair sort among the singles.
    void extremeRandomValues_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("almost one") << 0.99999999;
    }
    void extremeRandomValues() {
        QFETCH(double, value);
        std::vector<int> counts(16, 2);
        std::fill(counts.begin(), counts.begin() + 8, 1); // the singles have the lower school codes
        const auto teams = roster(counts, 5);
        const auto drawn = DrawGroups(teams, constant(value));
        QVERIFY(drawn);
        for (int g = 0; g < 8; ++g)
            QCOMPARE(teamOf(teams, *drawn, g * 3), teamOf(teams, *drawn, g * 3 + 1));
    }

    void twelvePairs_data() { addSeeds(); }
    void twelvePairs() {
        QFETCH(quint32, seed);
        const auto teams = roster(std::vector<int>(12, 2), seed);
        const auto drawn = DrawGroups(teams, SeededRandom(seed));
        QVERIFY(drawn);
        QVERIFY(isPermutation(*drawn));
        for (int g = 0; g < 8; ++g)
            QCOMPARE(teamOf(teams, *drawn, g * 3), teamOf(teams, *drawn, g * 3 + 1));
        // The four later pairs take spot 3 of partner groups: H and G, F and E, D and C, B and A.
        for (int g = 0; g < 8; g += 2)
            QCOMPARE(teamOf(teams, *drawn, g * 3 + 2), teamOf(teams, *drawn, (g + 1) * 3 + 2));
        std::set<int> teamsSeen;
        for (int k = 0; k < 24; ++k)
            teamsSeen.insert(teamOf(teams, *drawn, k));
        QCOMPARE(int(teamsSeen.size()), 12);
    }

    // A school of three takes three consecutive places of the draw's order.
    void schoolOfThree_data() { addSeeds(); }
    void schoolOfThree() {
        QFETCH(quint32, seed);
        std::vector<int> counts{3, 2, 2, 2, 2, 2, 2, 2};
        counts.resize(counts.size() + 7, 1);
        const auto teams = roster(counts, seed);
        QCOMPARE(int(teams.size()), 24);
        const auto drawn = DrawGroups(teams, SeededRandom(seed));
        QVERIFY(drawn);
        std::vector<int> positions;
        for (int k = 0; k < 24; ++k)
            if (teamOf(teams, *drawn, k) == 1) positions.push_back(drawPosition(k));
        std::sort(positions.begin(), positions.end());
        QCOMPARE(int(positions.size()), 3);
        QCOMPARE(positions[1], positions[0] + 1);
        QCOMPARE(positions[2], positions[0] + 2);
        QVERIFY(positions[2] < 17);
    }

    void allDifferentSchools() {
        const auto teams = roster(std::vector<int>(24, 1), 7);
        std::set<std::array<int, 24>> outcomes;
        for (quint32 seed = 1; seed <= 20; ++seed) {
            const auto drawn = DrawGroups(teams, SeededRandom(seed));
            QVERIFY(drawn);
            QVERIFY(isPermutation(*drawn));
            outcomes.insert(*drawn);
        }
        QVERIFY(outcomes.size() > 15); // the singles are shuffled, not kept in school order
        // The same seed draws the same groups.
        QCOMPARE(*DrawGroups(teams, SeededRandom(3)), *DrawGroups(teams, SeededRandom(3)));
    }

    void incompleteRoster() {
        auto teams = roster(std::vector<int>(24, 1), 7);
        teams[10] = -1;
        QVERIFY(!DrawGroups(teams, SeededRandom(1)));
        teams.pop_back();
        QVERIFY(!DrawGroups(teams, SeededRandom(1)));
    }
};

QTEST_GUILESS_MAIN(tst_draw)
#include "tst_draw.moc"

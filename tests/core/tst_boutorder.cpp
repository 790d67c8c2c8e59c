// Bout orders of a weapon: every slot meets every other slot exactly once, in 23 numbered bouts.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/BoutOrder.h"
#include "core/setup/Groups.h"

#include <QTest>
#include <map>
#include <set>

namespace {
struct Opp {
    int slot;
    int bt;
};
// slot -> its rows (BtOrder -> opponent slot)
std::map<int, std::map<int, int>> readBoutOrder(int weapon) {
    std::map<int, std::map<int, int>> out;
    auto q = Ctx().dbConn.query(
        "SELECT [Group], Subgroup, BtOrder, OpponentGroup, OpponentSubgroup FROM BoutOrder WHERE Weapon = ?",
        {weapon});
    while (q.next()) {
        const int k = q.integer("Group") * 3 + q.integer("Subgroup");
        const int bt = q.integer("BtOrder");
        // The map would silently overwrite the first of two rows with the same number and hide the
        // fault, so the run is stopped instead.
        if (out[k].count(bt)) qFatal("BtOrder %d twice for slot %d", bt, k);
        out[k][bt] = q.integer("OpponentGroup") * 3 + q.integer("OpponentSubgroup");
    }
    return out;
}
int rowCount(int weapon) {
    return Ctx().dbConn.scalar("SELECT COUNT(*) FROM BoutOrder WHERE Weapon = ?", {weapon}).toInt();
}
// Writes a slot as group letter and subgroup counted from 0, so group 0, subgroup 1 is "A1", which
// the test names call spot 2.
QString opp(int g, int s) {
    return QStringLiteral("%1%2").arg(QChar('A' + g)).arg(s);
}
} // namespace

// All the tests work on one database, made once, so their order and what they leave behind matter.
// Weapon 0 starts with fencer k on slot k, and a test that moves fencers puts them back for the
// next ones.
class tst_boutorder : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() {
        testing_support::initTestEnvironment();
        m_dir = testing_support::makeTempDir();
        testing_support::createAndOpen(m_dir->filePath("ZEVA2025.mdb"));
        testing_support::seedDrawnWeapon(0, 16);
    }

    // Four pools with two possible types each give 2 to the power 4 = 16 combinations, one for
    // each value of the mask.
    void everyCombination_data() {
        QTest::addColumn<int>("mask");
        for (int m = 0; m < 16; ++m)
            QTest::newRow(qPrintable(QStringLiteral("types %1").arg(m))) << m;
    }
    void everyCombination() {
        QFETCH(int, mask);
        PoolTypes types;
        // Bit p sets the type of pool p + 1. Mask 5, binary 0101, gives the teammate order to
        // pools 1 and 3 and the standard order to pools 2 and 4.
        for (int p = 0; p < 4; ++p)
            types[size_t(p)] = (mask >> p) & 1 ? TeammateSiblingOrder : StandardOrder;
        BuildBoutOrder(0, types);
        // Each of the 24 slots has a row for each of its 23 bouts: 24 * 23 = 552. Rows left from
        // the previous mask would raise the count.
        QCOMPARE(rowCount(0), 552);
        const auto rows = readBoutOrder(0);
        QCOMPARE(int(rows.size()), 24);
        for (const auto& [k, bouts] : rows) {
            QCOMPARE(int(bouts.size()), 23);
            // There are 23 different whole numbers, the lowest 1 and the highest 23, so none is
            // missing in between.
            QCOMPARE(bouts.begin()->first, 1);
            QCOMPARE(bouts.rbegin()->first, 23);
            // With 23 different opponents, all within 0 to 23 and none the slot itself, each other
            // slot is met exactly once.
            std::set<int> opponents;
            for (const auto& [bt, o] : bouts) {
                QVERIFY2(o != k, qPrintable(QStringLiteral("slot %1 meets itself").arg(k)));
                QVERIFY(o >= 0 && o < 24);
                opponents.insert(o);
                if (bt <= 5) {
                    // Pool bouts stay inside the pool; the opponent lists this slot among its pool bouts.
                    QCOMPARE(o / 6, k / 6);
                    // The two fencers of a pool bout may have it under different numbers, so the
                    // opponent's five pool bouts are searched rather than compared at the same
                    // number.
                    bool back = false;
                    for (int b = 1; b <= 5; ++b)
                        back = back || rows.at(o).at(b) == k;
                    QVERIFY(back);
                } else {
                    // A dual bout is the same bout seen from both sides, never within one group.
                    QCOMPARE(rows.at(o).at(bt), k);
                    QVERIFY(o / 3 != k / 3);
                }
            }
            QCOMPARE(int(opponents.size()), 23);
        }
        // The stored types are asked for by pool number from 1, while the array counts from 0.
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(StoredPoolType(0, p), std::optional<int>(types[size_t(p - 1)]));
        // With every place filled, the rows name each ordered pair of fencers exactly once.
        std::map<int, int> fencerOfSlot;
        auto q =
            Ctx().dbConn.query("SELECT FencerNumber, [Group]*3+Subgroup AS k FROM Roster WHERE Weapon = 0");
        while (q.next())
            fencerOfSlot[q.integer("k")] = q.integer("FencerNumber");
        // Fewer than 24 entries would mean that two fencers share a slot, and the pairs below
        // would then prove nothing.
        QCOMPARE(int(fencerOfSlot.size()), 24);
        std::set<std::pair<int, int>> pairs;
        for (const auto& [k, bouts] : rows)
            for (const auto& [bt, o] : bouts)
                pairs.insert({fencerOfSlot[k], fencerOfSlot[o]});
        // Each bout is seen from both sides, so the 276 different pairings give 552 ordered pairs.
        QCOMPARE(int(pairs.size()), 552);
    }

    // The opponents of single slots, as the operator reads them on the scoresheets.
    void poolOpponents_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        // Slot 1 is group A, subgroup 1. The two types give him the same five opponents in a
        // different order.
        QTest::newRow("A spot 2 standard")
            << 1 << int(StandardOrder) << QStringList{"A0", "A2", "B1", "B0", "B2"};
        QTest::newRow("A spot 2 teammate")
            << 1 << int(TeammateSiblingOrder) << QStringList{"A0", "B0", "B2", "A2", "B1"};
        QTest::newRow("H spot 3 teammate")
            << 23 << int(TeammateSiblingOrder) << QStringList{"G2", "H0", "G1", "H1", "G0"};
        // Slot 18 is group 18 / 3 = 6, subgroup 0, the first fencer of the last pool.
        QTest::newRow("G spot 1 standard")
            << 18 << int(StandardOrder) << QStringList{"G1", "G2", "H0", "H1", "H2"};
    }
    void poolOpponents() {
        QFETCH(int, slot);
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        // All four pools get the same type, so the case need not work out which pool the slot
        // belongs to.
        BuildBoutOrder(0, {type, type, type, type});
        QStringList got;
        // Bouts 1 to 5 are the pool bouts. They have to be sorted by number, because the expected
        // list is in fencing order.
        auto q =
            Ctx().dbConn.query("SELECT OpponentGroup, OpponentSubgroup FROM BoutOrder WHERE Weapon = 0 AND "
                               "[Group] = ? AND Subgroup = ? AND BtOrder <= 5 ORDER BY BtOrder",
                               {slot / 3, slot % 3});
        while (q.next())
            got << opp(q.integer("OpponentGroup"), q.integer("OpponentSubgroup"));
        QCOMPARE(got, expected);
    }

    void proposal() {
        // A stored bout order would decide the proposal, so it is removed to let the abbreviations
        // decide.
        Ctx().dbConn.exec("DELETE FROM BoutOrder WHERE Weapon = 0");
        std::array<QString, 24> abbr;
        for (int k = 0; k < 24; ++k)
            abbr[size_t(k)] = QStringLiteral("S%1").arg(k);
        // Slots 2 and 5 are the third spots of groups A and B, which share pool 1. One team on
        // both is what makes the teammate order the proposal there.
        abbr[2] = abbr[5] = "SAME";
        // Slots 20 and 23 are the third spots of the last pool. Their abbreviations are equal but
        // empty, so that pool must stay standard.
        abbr[20] = "";
        abbr[23] = ""; // empty spot 3 slots are no teammates
        PoolTypes expected{TeammateSiblingOrder, StandardOrder, StandardOrder, StandardOrder};
        QCOMPARE(ProposePoolTypes(0, abbr), expected);
        // Once built, the stored type is proposed again, whoever holds the places.
        BuildBoutOrder(0, {StandardOrder, TeammateSiblingOrder, StandardOrder, TeammateSiblingOrder});
        // Pool 1 is now standard although slots 2 and 5 still share a team, so the stored type was
        // used and not the abbreviations.
        expected = {StandardOrder, TeammateSiblingOrder, StandardOrder, TeammateSiblingOrder};
        QCOMPARE(ProposePoolTypes(0, abbr), expected);
        // No bout order was built for weapon 1, so there is no type to return.
        QCOMPARE(StoredPoolType(1, 1), std::optional<int>());
    }

    // A rebuild that fails leaves the earlier bout order; a slot save with it leaves the places too.
    void failedRebuildChangesNothing() {
        // Gives the test a known order to compare with, whatever the earlier tests left.
        BuildBoutOrder(0, AllStandardPools);
        const auto before = readBoutOrder(0);
        // A tenth bout in a dual collides with the key of an existing row.
        Ctx().dbConn.exec("INSERT INTO Suborder (Subround, Bout, Subgroup1, Subgroup2) VALUES (0, 3, 0, 4)");
        QVERIFY_THROWS_EXCEPTION(db::Error, BuildBoutOrder(0, {2, 2, 2, 2}));
        QCOMPARE(readBoutOrder(0), before);

        // The index is the place and the value is the fencer on it. The array starts with each
        // fencer on his own place, then fencers 0 and 23 are exchanged.
        std::array<int, 24> swapped;
        for (int k = 0; k < 24; ++k)
            swapped[size_t(k)] = k;
        std::swap(swapped[0], swapped[23]);
        // The save changes the roster and rebuilds the bout order. When the rebuild fails the
        // roster must go back too, so fencer 0 is still expected on slot 0.
        QVERIFY_THROWS_EXCEPTION(db::Error, SaveGroupSlots(0, swapped, AllStandardPools));
        QCOMPARE(
            Ctx()
                .dbConn.scalar("SELECT [Group]*3+Subgroup FROM Roster WHERE Weapon = 0 AND FencerNumber = 0")
                .toInt(),
            0);
        QCOMPARE(readBoutOrder(0), before);
        // With the extra bout gone, the same save has to succeed, which shows that the earlier
        // failure left nothing behind that blocks it.
        Ctx().dbConn.exec("DELETE FROM Suborder WHERE Bout = 3");

        SaveGroupSlots(0, swapped, AllStandardPools);
        QCOMPARE(
            Ctx()
                .dbConn.scalar("SELECT [Group]*3+Subgroup FROM Roster WHERE Weapon = 0 AND FencerNumber = 0")
                .toInt(),
            23);
        QCOMPARE(rowCount(0), 552);
        // Exchanges the two back, because the later tests expect fencer k on slot k.
        std::swap(swapped[0], swapped[23]);
        SaveGroupSlots(0, swapped, AllStandardPools);
    }

    void slotSaveRefusals() {
        std::array<int, 24> places;
        for (int k = 0; k < 24; ++k)
            places[size_t(k)] = k;
        // Removing the order first makes the count of 0 below mean that the refused save wrote no
        // bouts.
        Ctx().dbConn.exec("DELETE FROM BoutOrder WHERE Weapon = 2");
        // A fencer that is not on the weapon's roster: the update changes no row.
        QVERIFY_THROWS_EXCEPTION(SlotError, SaveGroupSlots(2, places, AllStandardPools));
        QCOMPARE(rowCount(2), 0);
        // Fencer 4 is now named for places 4 and 5, and fencer 5 for none. The save must be
        // refused and leave fencer 5 where he was.
        places[5] = 4; // one fencer on two places
        QVERIFY_THROWS_EXCEPTION(SlotError, SaveGroupSlots(0, places, AllStandardPools));
        QCOMPARE(
            Ctx()
                .dbConn.scalar("SELECT [Group]*3+Subgroup FROM Roster WHERE Weapon = 0 AND FencerNumber = 5")
                .toInt(),
            5);
    }

    // Distinct places count: two fencers on one place leave the groups incomplete.
    void storedSlotsCountPlaces() {
        StoredSlots s = LoadGroupSlots(0);
        QCOMPARE(s.placesFilled, 24);
        QVERIFY(s.complete());
        // The caption is the fencer's name followed by the team's abbreviation in brackets, the
        // form that TeamAbbrevOfCaption takes apart again.
        QCOMPARE(s.perSlot[4].caption,
                 QString("First4 Last4 (%1)")
                     .arg(Ctx().dbConn.scalar("SELECT Abbreviation FROM Teams WHERE Team = 4").toString()));
        QCOMPARE(s.perSlot[4].fencerNumber, 4);
        // Puts fencer 7 on slot 0 beside fencer 0 and leaves slot 7 empty.
        Ctx().dbConn.exec(
            "UPDATE Roster SET [Group] = 0, Subgroup = 0 WHERE Weapon = 0 AND FencerNumber = 7");
        s = LoadGroupSlots(0);
        QCOMPARE(s.placesFilled, 22);
        QVERIFY(!s.complete());
        // Group 2, subgroup 1 is slot 2 * 3 + 1 = 7, the fencer's own place, so the draw is whole
        // again.
        Ctx().dbConn.exec(
            "UPDATE Roster SET [Group] = 2, Subgroup = 1 WHERE Weapon = 0 AND FencerNumber = 7");
    }

    void captions() {
        QCOMPARE(TeamAbbrevOfCaption("Ann Lee (ABC)"), QString("ABC"));
        // Only the last brackets hold the team. A nickname in brackets is passed over, and a space
        // after the caption does no harm.
        QCOMPARE(TeamAbbrevOfCaption("Ann (Jo) Lee (XY) "), QString("XY"));
        QCOMPARE(TeamAbbrevOfCaption("Ann Lee"), QString());
        QCOMPARE(TeamAbbrevOfCaption(""), QString());
        // An empty slot gives an empty caption, not a pair of empty brackets.
        QCOMPARE(SlotCaption("", "", ""), QString());
        QCOMPARE(RegionColor(0), 0xFFFFFFu);
        QCOMPARE(RegionColor(3), 0x0000FFu);
        QCOMPARE(RegionColor(15), 0xFFFFFFu);
    }

    // Before two slots are exchanged: a fencer with a bout in the weapon, either side of it, makes
    // the question a warning that is answered No by default.
    void swapQuestion_data() {
        QTest::addColumn<bool>("clickedHas");
        QTest::addColumn<bool>("selectedHas");
        QTest::addColumn<QString>("text");
        // Without results the text is the bare question. In the other cases it is followed by a
        // blank line and a note on the bouts.
        QTest::newRow("no results") << false << false << "Swap Ann Lee (ABC) and Bo Kim (XY)?";
        QTest::newRow("both") << true << true
                              << "Swap Ann Lee (ABC) and Bo Kim (XY)?\r\n\r\nBoth fencers already have "
                                 "results in this weapon. Their bouts stay recorded with them and do not "
                                 "move to the new places.";
        // When only one fencer has results the note names that one, whether he was clicked or
        // selected, and speaks of him in the singular.
        QTest::newRow("the clicked one")
            << true << false
            << "Swap Ann Lee (ABC) and Bo Kim (XY)?\r\n\r\nAnn Lee (ABC) already "
               "has results in this weapon. The bouts stay recorded with this "
               "fencer and do not move to the new place.";
        QTest::newRow("the selected one") << false << true
                                          << "Swap Ann Lee (ABC) and Bo Kim (XY)?\r\n\r\nBo Kim (XY) already "
                                             "has results in this weapon. The bouts stay recorded with this "
                                             "fencer and do not move to the new place.";
    }
    void swapQuestion() {
        QFETCH(bool, clickedHas);
        QFETCH(bool, selectedHas);
        QFETCH(QString, text);
        const SwapQuestion q = SwapSlotsQuestion("Ann Lee (ABC)", clickedHas, "Bo Kim (XY)", selectedHas);
        QCOMPARE(q.text, text);
        // One fencer with results is enough to turn the question into a warning.
        QCOMPARE(q.withResults, clickedHas || selectedHas);
    }

    void fencerHasResults() {
        // A fencer counts as having results when he is on either side of a stored row, so one row
        // must be enough for both 3 and 5.
        testing_support::storeResult(0, 3, 5, true, 5); // only fencer 3's row of the bout
        QVERIFY(FencerHasResults(0, 3));
        QVERIFY(FencerHasResults(0, 5)); // the opponent of a stored row
        QVERIFY(!FencerHasResults(0, 4));
        QVERIFY(!FencerHasResults(1, 3));  // another weapon
        QVERIFY(!FencerHasResults(0, -1)); // an empty slot
        // The database is shared by the whole class, so the stored result is removed again.
        Ctx().dbConn.exec("DELETE FROM Results");
    }
};

// The tests need no display, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is in this source file.
QTEST_GUILESS_MAIN(tst_boutorder)
#include "tst_boutorder.moc"

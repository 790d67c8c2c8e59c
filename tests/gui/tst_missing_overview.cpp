// The overview of unreported results: the three states of a box and the entry windows it opens.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/Unreported.h"
#include "gui/app/ChildWindows.h"
#include "gui/entry/frmFindMissing.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {
// Stores a bout that a wins 5 to 2. A complete bout is two rows, one from the side of each fencer;
// with bothRows false the loser's row is left out and the bout is half stored.
void bout(int w, int a, int b, bool bothRows = true) {
    auto& c = Ctx().dbConn;
    c.exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (?, ?, ?, ?, 5)",
           {w, a, b, db::yesNo(true)});
    if (bothRows)
        c.exec(
            "INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (?, ?, ?, ?, 2)",
            {w, b, a, db::yesNo(false)});
}
// Fencer f stands on place f: group f / 3. Round 1, strip set 0 is groups 0 and 4 (fencers 0-2 against
// 12-14); round 0, strip set 0 is the pool of groups 0 and 1 (fencers 0-5).
std::vector<std::pair<int, int>> pairs(int round) {
    std::vector<std::pair<int, int>> p;
    if (round == 0) {
        // Six fencers who each meet the others once give 6 * 5 / 2 = 15 bouts, the number used by
        // "pool all".
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                p.push_back({a, b});
    } else {
        // Three fencers against three give 9 bouts; nobody meets a member of the own group here.
        for (int a = 0; a < 3; ++a)
            for (int b = 12; b < 15; ++b)
                p.push_back({a, b});
    }
    return p;
}
} // namespace

class tst_missing_overview : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Each data row gets a newly drawn database, so exclusions and results of one row do not add
    // up with those of the next.
    void init() { m_dir = testing_support::drawnChampionship(0); }

    void states_data() {
        QTest::addColumn<int>("round");
        QTest::addColumn<QList<int>>("excluded");
        QTest::addColumn<int>("entered"); // bouts entered between fencers who are not excluded
        // 0 is nothing entered, 1 complete and 2 partly entered. These are not the values of
        // Qt::CheckState, where 1 is partly checked and 2 is checked, so the numbers cannot be
        // passed to a check box as they are.
        QTest::addColumn<int>("state");
        using L = QList<int>;
        QTest::newRow("dual none") << 1 << L{} << 0 << 0;
        QTest::newRow("dual five") << 1 << L{} << 5 << 2;
        QTest::newRow("dual all") << 1 << L{} << 9 << 1;
        // Excluding fencer 0 takes away his 3 bouts, so 9 - 3 = 6 entered bouts are already
        // complete and 5 are not.
        QTest::newRow("dual one excluded, six") << 1 << L{0} << 6 << 1;
        QTest::newRow("dual one excluded, five") << 1 << L{0} << 5 << 2;
        // With one fencer out on each side 2 * 2 = 4 bouts remain.
        QTest::newRow("dual one excluded each side, four") << 1 << L{0, 12} << 4 << 1;
        QTest::newRow("dual one excluded each side, three") << 1 << L{0, 12} << 3 << 2;
        QTest::newRow("pool none") << 0 << L{} << 0 << 0;
        QTest::newRow("pool some") << 0 << L{} << 14 << 2;
        QTest::newRow("pool all") << 0 << L{} << 15 << 1;
        // Five fencers remain and have 5 * 4 / 2 = 10 bouts among them.
        QTest::newRow("pool one excluded, ten") << 0 << L{2} << 10 << 1;
        QTest::newRow("pool one excluded, nine") << 0 << L{2} << 9 << 2;
        // Four fencers remain, with 4 * 3 / 2 = 6 bouts. It makes no difference whether the two
        // excluded ones share a group, as the rows with 0 and 3 show.
        QTest::newRow("pool two excluded in one group") << 0 << L{0, 1} << 6 << 1;
        QTest::newRow("pool two excluded in one group, five") << 0 << L{0, 1} << 5 << 2;
        QTest::newRow("pool one excluded each group") << 0 << L{0, 3} << 6 << 1;
        QTest::newRow("pool one excluded each group, five") << 0 << L{0, 3} << 5 << 2;
    }
    void states() {
        QFETCH(int, round);
        QFETCH(QList<int>, excluded);
        QFETCH(int, entered);
        QFETCH(int, state);
        for (int f : excluded)
            Ctx().dbConn.exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = ?", {f});
        int n = 0;
        for (auto [a, b] : pairs(round)) {
            // Bouts of excluded fencers are skipped before n is counted, so "entered" bouts are
            // really stored between fencers who still take part.
            if (excluded.contains(a) || excluded.contains(b)) continue;
            if (n++ < entered) bout(0, a, b);
        }
        const auto states = unreported::CheckRoundReported(Ctx().dbConn, 0, round);
        QCOMPARE(int(states[0]), state);
        QCOMPARE(int(states[1]), 0); // the other matchups of the round are untouched
    }

    void halfStoredBoutCountsNothing() {
        const auto p = pairs(1);
        // The first bout gets one row and the other eight get two. The half-stored bout must not
        // count, which gives 8 of 9 and the state Partial.
        for (size_t i = 0; i < p.size(); ++i)
            bout(0, p[i].first, p[i].second, i != 0);
        QCOMPARE(unreported::ReportedBouts(Ctx().dbConn, 0, 1)[0], 8);
        QCOMPARE(int(unreported::CheckRoundReported(Ctx().dbConn, 0, 1)[0]), int(unreported::Partial));
    }

    void windowShowsAndOpens() {
        // Completes strip set 0 of round 1, which is box 10. The single bout after it belongs to
        // the pool of round 0 and makes box 0 partly checked.
        for (auto [a, b] : pairs(1))
            bout(0, a, b);
        bout(0, 0, 1); // pool 1 of round 1 partly entered
        QList<QString> opened;
        ChildWindows::EnterPool = [&](QWidget* owner) -> std::optional<int> {
            opened << QStringLiteral("pool %1 %2 %3")
                          .arg(Ctx().curWeapon)
                          .arg(Ctx().curRound)
                          .arg(Ctx().curStripset);
            // QVERIFY returns without a value when it fails, so it needs a lambda of its own
            // inside one that returns a std::optional.
            [&] { QVERIFY(owner && owner->objectName() == "frmFindMissing"); }();
            // The operator switches to round 3: the pool window hands over to the dual window.
            Ctx().dbConn.exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) "
                              "VALUES (2, 0, 1, -1, 5), (2, 1, 0, 0, 1)");
            // The window that opened this one has to store the 2 in Ctx().curRound before it opens
            // the next; the dual window then reads it back as its round.
            return 2;
        };
        ChildWindows::EnterDual = [&](QWidget*) -> std::optional<int> {
            opened << QStringLiteral("dual %1 %2 %3")
                          .arg(Ctx().curWeapon)
                          .arg(Ctx().curRound)
                          .arg(Ctx().curStripset);
            return std::nullopt;
        };
        // Weapon 2 is drawn before the window is built, because the states are checked below
        // before the window has even been shown.
        testing_support::seedDrawnWeapon(2);
        frmFindMissing w(nullptr);
        QCOMPARE(w.windowTitle(), QString("Missing Results"));
        // The boxes are found by weapon * 100 + round * 10 + strip set: 203 is weapon 2, round 0,
        // strip set 3. There are 168 boxes although keys above 200 are in use, so the keys have
        // gaps.
        QCOMPARE(int(w.cbReported.size()), 168);
        QCOMPARE(w.lWeaponName[2]->text(), QString("Men's Epée"));
        QCOMPARE(w.lStripSet[23]->text(), QString("12"));
        QCOMPARE(w.cbReported[10]->checkState(), Qt::Checked);
        QCOMPARE(w.cbReported[0]->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w.cbReported[11]->checkState(), Qt::Unchecked);
        QCOMPARE(w.cbReported[203]->checkState(), Qt::Unchecked);

        w.show();
        // A mouse click needs a window that is really on the screen, so the test waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.cbReported[203], Qt::LeftButton);
        // One click opened two windows in turn. Weapon and strip set stay the same and the round
        // alone changes, from 0 to 2.
        QCOMPARE(opened, (QList<QString>{"pool 2 0 3", "dual 2 2 3"}));
        // Recomputed after the last window closed: the pool of weapon 2 now has a result.
        QCOMPARE(w.cbReported[200]->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w.cbReported[203]->checkState(), Qt::Unchecked); // the click itself ticks nothing
        // Both functions refer to the local list and must not outlive it.
        ChildWindows::EnterPool = nullptr;
        ChildWindows::EnterDual = nullptr;
    }
};

QTEST_MAIN(tst_missing_overview)
#include "tst_missing_overview.moc"

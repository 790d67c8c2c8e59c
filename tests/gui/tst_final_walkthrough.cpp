// A whole weapon as the operator meets it: seven rounds entered, the final four seeded and fenced,
// referees assigned, and the overview showing what is complete and what is missing.
#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/entry/frmEditFinalFencers.h"
#include "gui/entry/frmEnterFinal4.h"
#include "gui/entry/frmFindMissing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Runs act on the next modal window of type T once it is shown.
template <class T> void onModal(std::function<void(T*)> act) {
    // Register the handler before the call that opens the window. That call blocks in the window's
    // own event loop, and it is that loop which delivers these timeouts.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<T*>(testing_support::topWindow()); w && w->isVisible()) {
            // Stopped before act runs: act may open another modal window, whose loop would
            // otherwise fire this timer again.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}
void chooseReferee(frmChooseReferee* dlg, int list, const QString& name) {
    // A name that matches no item leaves the selection as it was; with several matches the last
    // one stays selected.
    for (int i = 0; i < dlg->cReferee[list]->count(); ++i)
        if (dlg->cReferee[list]->itemText(i).startsWith(name)) dlg->cReferee[list]->setCurrentIndex(i);
}
} // namespace

// One long test whose stages build on each other: the database and context left by one stage are
// the input of the next, so their order matters.
class tst_final_walkthrough : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }

    void weaponFromRoundsToMedals() {
        auto dir = testing_support::makeTempDir();
        testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
        testing_support::seedDrawnWeapon(0);
        // Weapon 1 is drawn but gets no results, which gives the overview at the end its
        // incomplete half.
        testing_support::seedDrawnWeapon(1);
        auto& c = Ctx();
        c.dbConn.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (1, 'Smith', 'Anna', 0), "
                      "(2, 'Jones', 'Bob', 0)");
        // Every pair of fencers meets once over the seven rounds; the lower number wins.
        {
            db::Transaction t(c.dbConn);
            for (int a = 0; a < 24; ++a)
                for (int b = a + 1; b < 24; ++b) {
                    // The winner's row has 5 touches, the loser's the sum of both numbers modulo
                    // 5, so 0 to 4: fencers 3 and 4 meet 5-2. Fencer a wins 23 - a bouts, so no
                    // two fencers tie on victories and the standings follow the numbers.
                    c.dbConn.exec("INSERT INTO Results VALUES (0, ?, ?, -1, 5)", {a, b});
                    c.dbConn.exec("INSERT INTO Results VALUES (0, ?, ?, 0, ?)", {b, a, (a + b) % 5});
                }
            t.commit();
        }
        const auto standings = finalfour::LoadStandings(c.dbConn, 0, c.wdRule, false);
        ChildWindows::installDefaults();
        c.curWeapon = 0;
        c.curRound = 8;
        c.bronzeBout = true;

        // "Seed now?" Yes: the proposal is the top of the standings; saved as it stands.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        QStringList proposal;
        // Both handlers wait at once, each for its own window class, so the one for the bracket
        // stays idle while the seeding window is up.
        onModal<frmEditFinalFencers>([&](frmEditFinalFencers* seeding) {
            for (int row = 0; row < 4; ++row)
                proposal << seeding->fpStandings->item(row, 0)->text();
            MessageBoxes::answerNext(MessageBoxes::Answer::Ok);
            seeding->bSave->click();
        });
        // A failed check inside the handler returns from the handler only. The flag is set after
        // the last of them, so the test also notices a bracket that never opened.
        bool bracketDone = false;
        onModal<frmEnterFinal4>([&](frmEnterFinal4* w) {
            // Semifinals come first: the names clicked for gold and bronze are filled from their
            // winners and losers.
            QTest::mouseClick(w->lName[0], Qt::LeftButton); // seed 1 wins semifinal A
            QTest::keyClicks(w->Score[10], "15-4");
            QTest::mouseClick(w->lName[3], Qt::LeftButton); // seed 2 wins semifinal B
            QTest::keyClicks(w->Score[11], "15-13");
            QTest::mouseClick(w->lName[11], Qt::LeftButton); // seed 2 takes gold
            QTest::keyClicks(w->Score[20], "15-14");
            QTest::mouseClick(w->lName[13], Qt::LeftButton); // seed 3 takes bronze
            QTest::keyClicks(w->Score[21], "15-10");
            w->bSave->click();
            QVERIFY(!w->bSave->isEnabled());
            onModal<frmChooseReferee>([](frmChooseReferee* dlg) {
                chooseReferee(dlg, 0, "Jones");
                dlg->bSave->click();
            });
            w->bRef[20]->click();
            QCOMPARE(w->lblRef[20]->text(), QString("Ref: Jones, B"));
            bracketDone = true;
            // Closes the bracket so that RunEntryLoop can return.
            w->bCancel->click();
        });
        RunEntryLoop(nullptr);
        QVERIFY(bracketDone);
        QStringList expected;
        for (int i = 0; i < 4; ++i) {
            expected << standings[size_t(i)].name;
            QCOMPARE(standings[size_t(i)].fencerNumber, i);
        }
        QCOMPARE(proposal, expected);

        // Each entry reads bout, two fencers, winner, score. Fencer numbers are seeds less one,
        // and the bout is the score box's index less 10: box 11 is stored as 1:2:1:1:15-13, fencer
        // 1 beating fencer 2.
        QCOMPARE(testing_support::storedFinalFour(0),
                 QString("0:0:3:0:15-4 1:2:1:1:15-13 10:0:1:1:15-14 11:3:2:2:15-10"));
        QCOMPARE(
            c.dbConn.scalar("SELECT Ref1 FROM RefAssign WHERE Weapon = 0 AND Group1 = 255 AND Group2 = 20")
                .toInt(),
            2);

        // Referees of a pool (groups 0 and 1) and of a dual (round 2, strip set 1: groups 5 and 7).
        QWidget host;
        auto* lblReferees = new QLabel(&host);
        lblReferees->setObjectName("lblReferees");
        quint8 g1 = 255, g2 = 255;
        std::optional<referees::Pair> stored;
        // The groups are passed higher first on purpose: load sets g1 and g2 in ascending order,
        // so 7 and 5 are stored as 5-7.
        for (auto [a, b] : {std::pair{1, 0}, std::pair{7, 5}}) {
            c.curRound = a == 1 ? 0 : 2;
            stored = matchupReferees::load(lblReferees, a, b, g1, g2);
            onModal<frmChooseReferee>([](frmChooseReferee* dlg) {
                chooseReferee(dlg, 0, "Smith");
                chooseReferee(dlg, 1, "Jones");
                dlg->bSave->click();
            });
            QVERIFY(matchupReferees::choose(&host, lblReferees, g1, g2, stored));
            QCOMPARE(lblReferees->text(), QString("Smith, Anna\nJones, Bob"));
        }
        // Group1 255 marks the final's referee row stored earlier, which is left out here.
        QCOMPARE(
            c.dbConn
                .scalar("SELECT group_concat(Group1 || '-' || Group2 || ':' || Ref1 || ',' || Ref2, ' ') "
                        "FROM (SELECT * FROM RefAssign WHERE Group1 <> 255 ORDER BY Group1)")
                .toString(),
            QString("0-1:1,2 5-7:1,2"));

        // The overview: weapon 0 complete, weapon 1 missing everything; a click opens its dual window.
        QString opened;
        ChildWindows::EnterDual = [&](QWidget*) -> std::optional<int> {
            opened = QStringLiteral("%1 %2 %3").arg(c.curWeapon).arg(c.curRound).arg(c.curStripset);
            return std::nullopt;
        };
        frmFindMissing overview(nullptr);
        for (int r = 0; r < 7; ++r)
            for (int s = 0; s < 4; ++s) {
                // The index is 100 * weapon + 10 * round + strip set, so box 153 clicked below is
                // weapon 1, round 5, strip set 3.
                QCOMPARE(overview.cbReported[10 * r + s]->checkState(), Qt::Checked);
                QCOMPARE(overview.cbReported[100 + 10 * r + s]->checkState(), Qt::Unchecked);
            }
        overview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overview));
        QTest::mouseClick(overview.cbReported[153], Qt::LeftButton);
        QCOMPARE(opened, QString("1 5 3"));
        // The hook refers to locals of this test, so it must not outlive them.
        ChildWindows::EnterDual = nullptr;
    }
};

QTEST_MAIN(tst_final_walkthrough)
#include "tst_final_walkthrough.moc"

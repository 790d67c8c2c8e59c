// The schedule printing window and the member chooser: enabling, toggles, typed digits, the answers.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/BoutOrder.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/frmMain.h"
#include "gui/printing/frmChooseOne.h"
#include "gui/printing/frmPrintSchedule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace schedules;

namespace {

using testing_support::conn;

// The controls whose enabling follows the ticked weapons. The array is read from index 1, because
// command 0 is reached here through the menu action mPrint0; commandsEnabled() checks the menu
// separately.
QList<QWidget*> printCommands(frmPrintSchedule& w) {
    return {w.bPrint[1],        w.bPrint[2],        w.bPrint[3],        w.bPrint[4],
            w.bPrintReferee[0], w.bPrintReferee[1], w.bPrintCompetitor, w.bPrintTeam};
}

// True when each print button and the Print menu are all in the state asked for. A mixed state
// gives false for both values of enabled, so checking against false is stricter than negating a
// check against true.
bool commandsEnabled(frmPrintSchedule& w, bool enabled) {
    for (QWidget* b : printCommands(w))
        if (b->isEnabled() != enabled) return false;
    return w.mPrintMenu->menuAction()->isEnabled() == enabled;
}

// Writes the boxes as one string, box 0 first, so a single comparison covers all six. "100100"
// means boxes 0 and 3 are ticked.
QString ticks(frmPrintSchedule& w) {
    QString s;
    for (QCheckBox* b : w.cbWeapon)
        s += b->isChecked() ? '1' : '0';
    return s;
}

// The inverse of ticks(). The pattern must have at least six characters, since positions 0 to 5
// are read. It sets the state directly, so a box already in the wanted state is left alone, where
// a click would flip it.
void setTicks(frmPrintSchedule& w, const QString& pattern) {
    for (int i = 0; i < 6; ++i)
        w.cbWeapon[i]->setChecked(pattern[i] == '1');
}

// Looks an entry up by the key stored as its item data, not by its text or position. A key that is
// not in the list gives -1, which some tests check on purpose.
int indexOfKey(QComboBox* box, int key) {
    return box->findData(key);
}

// The chooser is modal: act on it once it is shown.
void whenChooserOpens(std::function<void(frmChooseOne*)> act) {
    // This has to be arranged before the call that opens the chooser, because that call does not
    // return until the chooser is closed.
    testing_support::whenShown<frmChooseOne>(std::move(act));
}

// Captures what a print command hands on.
struct PrintedJobs {
    // Sheets of successive print calls are appended, so a test that prints twice sees both runs in
    // order.
    std::vector<ScheduleJob> jobs;
    // Counted apart from the jobs: a command that hands on three sheets in one go still counts as
    // one call.
    int calls = 0;
    // The hook installed here keeps a pointer to this object, so the object must stay where it is
    // until its destructor removes the hook. Tests create it as a local before the window.
    PrintedJobs() {
        frmPrintSchedule::Print = [this](QWidget*, const std::vector<ScheduleJob>& j) {
            ++calls;
            jobs.insert(jobs.end(), j.begin(), j.end());
        };
    }
    // Removes the hook together with the object it points to. init() puts the real print function
    // back before the next test.
    ~PrintedJobs() { frmPrintSchedule::Print = nullptr; }
};

} // namespace

// Drives the chooser and the schedule window through their public widgets. Each test starts on a
// new championship from init(), seeds the draws it needs, then clicks, types or triggers. Results
// are read from the chooser's answer, the sheets caught by PrintedJobs and the recorded message
// boxes. Modal windows need their reaction arranged before the click that opens them.
class tst_schedule_window : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // The print function as it stood when the test object was built, before a PrintedJobs could
    // replace it.
    frmPrintSchedule::PrintJobs m_defaultPrint = frmPrintSchedule::Print;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        // The new folder is made before the assignment deletes the folder of the previous test.
        m_dir = testing_support::freshChampionship();
        frmPrintSchedule::Print = m_defaultPrint;
    }

    // ---- the member chooser ----

    void chooserTeamMode() {
        testing_support::seedDrawnWeapon(0, 4);
        frmChooseOne dlg(nullptr, {0}, true);
        QVERIFY(dlg.loaded());
        // The dialog is not shown in this test, so isVisible() would be false for every control.
        // isHidden() tells whether a control was hidden explicitly.
        QVERIFY(dlg.cFencer->isHidden() && dlg.lblFencer->isHidden());
        QCOMPARE(dlg.cTeam->currentText(), QStringLiteral("ALL TEAMS..."));
        // Seeding with 4 spreads the fencers over schools 0 to 3: four schools and the "ALL
        // TEAMS..." entry make 5.
        QCOMPARE(dlg.cTeam->count(), 5);
        dlg.cTeam->setCurrentIndex(indexOfKey(dlg.cTeam, 2));
        dlg.bRun->click();
        QCOMPARE(dlg.answer(), (std::optional<MemberChoice>{{2, AllMembers}}));
        // Built for comparison alone: without the fencer list the chooser must also be shorter,
        // not just have a gap.
        frmChooseOne fencerMode(nullptr, {0}, false);
        QVERIFY(dlg.height() < fencerMode.height());
    }

    void chooserFencerMode_data() {
        QTest::addColumn<QList<int>>("teamKeys"); // school keys chosen one after the other
        QTest::addColumn<int>("fencerKey");       // then this fencer, -1 for none
        QTest::addColumn<int>("team");
        QTest::addColumn<int>("fencer");
        QTest::newRow("run at once") << QList<int>{} << -1 << AllMembers << AllMembers;
        QTest::newRow("one school") << QList<int>{1} << -1 << 1 << AllMembers;
        // Key 307 is fencer 7 of weapon 3 (3 * 100 + 7), while weapon 0 gives plain numbers such
        // as 3 or 7. The key therefore tells apart two entries with the same fencer number.
        QTest::newRow("one fencer of another weapon") << QList<int>{3} << 307 << 3 << 307;
        QTest::newRow("one fencer") << QList<int>{3} << 3 << 3 << 3;
        QTest::newRow("fencer, then all schools")
            << QList<int>{3, AllMembers} << -1 << AllMembers << AllMembers;
        QTest::newRow("fencer, then another school") << QList<int>{3, 1} << -1 << 1 << AllMembers;
    }
    void chooserFencerMode() {
        QFETCH(QList<int>, teamKeys);
        QFETCH(int, fencerKey);
        QFETCH(int, team);
        QFETCH(int, fencer);
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::seedDrawnWeapon(3, 4);
        frmChooseOne dlg(nullptr, {0, 3}, false);
        // isVisibleTo() asks whether the list would be seen if the dialog were shown, which works
        // without showing it.
        QVERIFY(dlg.cFencer->isVisibleTo(&dlg));
        QVERIFY(!dlg.cFencer->isEnabled());
        for (int key : teamKeys) {
            dlg.cTeam->setCurrentIndex(indexOfKey(dlg.cTeam, key));
            if (key == 3) { // choose one of its fencers before moving on
                // Leaves a fencer selected on purpose. In the rows that go on to another school or
                // to all schools, the final answer must have dropped fencer 7 again.
                dlg.cFencer->setCurrentIndex(indexOfKey(dlg.cFencer, 7));
                // The answer follows the lists as they change; it can be read before Run is
                // clicked.
                QCOMPARE(dlg.answer()->fencer, 7);
            }
        }
        if (fencerKey >= 0) {
            const int i = indexOfKey(dlg.cFencer, fencerKey);
            // Rules out both -1 for a missing fencer and 0, the "ALL FENCERS..." entry.
            QVERIFY(i > 0);
            dlg.cFencer->setCurrentIndex(i);
        }
        // The fencer list is usable while one school is chosen and is disabled again when the
        // choice returns to all schools.
        QCOMPARE(dlg.cFencer->isEnabled(), team != AllMembers);
        dlg.bRun->click();
        QCOMPARE(dlg.answer(), (std::optional<MemberChoice>{{team, fencer}}));
    }

    // A school's list holds its entries in every listed weapon, each keyed by its own weapon.
    void chooserFencerKeys() {
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::seedDrawnWeapon(3, 4);
        frmChooseOne dlg(nullptr, {0, 3}, false);
        dlg.cTeam->setCurrentIndex(indexOfKey(dlg.cTeam, 3));
        // School 3 has fencers 3, 7, 11, 15, 19 and 23 in each of the two weapons: 12 entries, and
        // "ALL FENCERS..." makes 13.
        QCOMPARE(dlg.cFencer->count(), 13);
        QCOMPARE(dlg.cFencer->itemText(0), QStringLiteral("ALL FENCERS..."));
        QCOMPARE(dlg.cFencer->itemData(0).toInt(), AllMembers);
        const int i = indexOfKey(dlg.cFencer, 307);
        QVERIFY(i > 0);
        QCOMPARE(dlg.cFencer->itemText(i), QStringLiteral("Last7, First7"));
        QCOMPARE(dlg.cTeam->itemText(indexOfKey(dlg.cTeam, 3)),
                 conn().scalar("SELECT MediumTeamName FROM Teams WHERE Team = 3").toString());
        // A school without entries in the listed weapons is not offered.
        QCOMPARE(indexOfKey(dlg.cTeam, 4), -1);
    }

    void chooserCancelAndClose_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answered");
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Esc") << "escape" << false;
        QTest::newRow("File > Exit") << "exit" << false;
        // The close box is the exception: it keeps the current choice as the answer, where the
        // three other ways give none.
        QTest::newRow("close box") << "close" << true;
    }
    void chooserCancelAndClose() {
        QFETCH(QString, how);
        QFETCH(bool, answered);
        testing_support::seedDrawnWeapon(0, 4);
        whenChooserOpens([how](frmChooseOne* dlg) {
            // A school is chosen before leaving, so that cancelling has a choice to discard and
            // closing has one to return.
            dlg->cTeam->setCurrentIndex(indexOfKey(dlg->cTeam, 2));
            if (how == "cancel") dlg->bCancel->click();
            if (how == "escape") QTest::keyClick(dlg, Qt::Key_Escape);
            if (how == "exit") dlg->mExit->trigger();
            if (how == "close") dlg->close();
        });
        // Blocks until the action arranged above has closed the chooser.
        const auto answer = frmChooseOne::choose(nullptr, {0}, false);
        QCOMPARE(answer.has_value(), answered);
        if (answered) QCOMPARE(*answer, (MemberChoice{2, AllMembers}));
    }

    // ---- the schedule window ----

    void openingAndEnabling() {
        frmPrintSchedule w(nullptr);
        QVERIFY(w.loaded());
        QCOMPARE(w.windowTitle(), QStringLiteral("Print Schedules"));
        QCOMPARE(w.cbWeapon[0]->text(), QStringLiteral("Men's Saber"));
        QCOMPARE(w.cbWeapon[5]->text(), QString::fromUtf8("Women's Epée"));
        QCOMPARE(w.bGender[0]->text(), QStringLiteral("All &Men"));
        QCOMPARE(w.bGender[1]->text(), QStringLiteral("All &Women"));
        QCOMPARE(w.bGender[2]->text(), QStringLiteral("A&ll Weapons"));
        QCOMPARE(ticks(w), QStringLiteral("000000"));
        QVERIFY(commandsEnabled(w, false));
        QVERIFY(w.bExit->isEnabled());
        // These stay enabled with nothing ticked, since they are themselves a way to tick boxes.
        for (QPushButton* b : w.bGender)
            QVERIFY(b->isEnabled());
        w.cbWeapon[4]->click();
        QVERIFY(commandsEnabled(w, true));
        // The second box is ticked before the first is cleared, to show that one remaining tick is
        // enough. The commands go off when the last tick goes.
        w.cbWeapon[1]->click();
        w.cbWeapon[4]->click();
        QVERIFY(commandsEnabled(w, true));
        w.cbWeapon[1]->click();
        QVERIFY(commandsEnabled(w, false));
    }

    void genderToggles_data() {
        // The rule behind the rows: if all boxes of the button's group are ticked they are
        // cleared, otherwise all of them are ticked, and boxes outside the group keep their state.
        // For "111010" and button 0, boxes 0 to 2 are full and are cleared, box 4 stays, giving
        // "000010".
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("after");
        QTest::newRow("all weapons, some ticked") << "100100" << 2 << "111111";
        QTest::newRow("all weapons, all ticked") << "111111" << 2 << "000000";
        QTest::newRow("men, all ticked") << "111010" << 0 << "000010";
        QTest::newRow("men, some ticked") << "010001" << 0 << "111001";
        QTest::newRow("women, none ticked") << "100000" << 1 << "100111";
        QTest::newRow("women, all ticked") << "000111" << 1 << "000000";
    }
    void genderToggles() {
        QFETCH(QString, before);
        QFETCH(int, button);
        QFETCH(QString, after);
        frmPrintSchedule w(nullptr);
        setTicks(w, before);
        w.bGender[button]->click();
        QCOMPARE(ticks(w), after);
        // Enabling must follow a change made by these buttons just as it follows a click on a box.
        QVERIFY(commandsEnabled(w, after != "000000"));
    }

    void typedDigitsToggleBoxes() {
        frmPrintSchedule w(nullptr);
        w.cbWeapon[0]->setChecked(true);
        // Digit n toggles box n - 1, so '4' turns "100000" into "100100". The keys go to a print
        // button, a box and Exit in turn, as the window must catch them whichever control receives
        // them.
        QTest::keyClick(w.bPrint[1], '4'); // the "&Groupings" button has the focus
        QCOMPARE(ticks(w), QStringLiteral("100100"));
        QTest::keyClick(w.cbWeapon[0], '1');
        QCOMPARE(ticks(w), QStringLiteral("000100"));
        QTest::keyClick(w.bExit, '4');
        QCOMPARE(ticks(w), QStringLiteral("000000"));
        QVERIFY(commandsEnabled(w, false));
        // Just six boxes exist, so 7 and 0 lie outside the range 1 to 6 and change nothing.
        QTest::keyClick(w.bExit, '7');
        QTest::keyClick(w.bExit, '0');
        QCOMPARE(ticks(w), QStringLiteral("000000"));
    }

    void womenFirst() {
        conn().exec("UPDATE Weapons SET WeaponName = 'Women''s Saber' WHERE Weapon = 0");
        // The new name is in the table but not yet in the loaded weapon list, so the list is read
        // again before the window takes its captions from it.
        ReloadChampionshipWeapons();
        frmPrintSchedule w(nullptr);
        QCOMPARE(w.bGender[0]->text(), QStringLiteral("All &Women"));
        QCOMPARE(w.bGender[1]->text(), QStringLiteral("All &Men"));
        // Just the captions have swapped. Button 0 still toggles boxes 0 to 2, whatever gender
        // they hold.
        w.bGender[0]->click();
        QCOMPARE(ticks(w), QStringLiteral("111000"));
    }

    void withoutDatabase() {
        // Drops the state that init() set up, so the window has no championship to load from.
        testing_support::resetState();
        ChildWindows::installDefaults();
        ChildWindows::PrintSchedule(nullptr); // returns at once: nothing is shown
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("The schedule window could not be opened."));
    }

    // Each command hands its sheets on in weapon order; a weapon without a draw is named to the operator.
    void printCommandsHandOnTheirSheets_data() {
        // An object name: those starting with b are buttons, those starting with m are menu
        // actions.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("jobs");
        // The expected end of the message; empty means that no message may appear.
        QTest::addColumn<QString>("told");
        QTest::newRow("groupings and schedules")
            << "mPrint0"
            << QStringList{"ZEVA Groupings - Men's Saber", "ZEVA Schedule - Men's Saber",
                           "ZEVA Schedule - Men's Foil"}
            << "Group Assignments - Men's Foil";
        QTest::newRow("groupings") << "bPrint1" << QStringList{"ZEVA Groupings - Men's Saber"}
                                   << "Group Assignments - Men's Foil";
        // Schedules do not need a draw, so Men's Foil is printed too and there is nothing to tell.
        QTest::newRow("schedules") << "mPrint2"
                                   << QStringList{"ZEVA Schedule - Men's Saber", "ZEVA Schedule - Men's Foil"}
                                   << "";
        QTest::newRow("announcer day 1") << "bPrint3" << QStringList{"ZEVA Announcer Day 1 - Men's Saber"}
                                         << "Announcer - Day 1 - Men's Foil";
        QTest::newRow("announcer menu") << "mPrint3" << QStringList{"ZEVA Announcer Day 1 - Men's Saber"}
                                        << "Announcer - Day 1 - Men's Foil";
        QTest::newRow("announcer day 2") << "bPrint4" << QStringList{"ZEVA Announcer Day 2 - Men's Saber"}
                                         << "Announcer - Day 2 - Men's Foil";
        QTest::newRow("day 2 grid") << "bPrintReferee1" << QStringList{"ZEVA Ref Assign Day 2 - Men's Saber"}
                                    << "Complete - Day 2 - Men's Foil";
    }
    void printCommandsHandOnTheirSheets() {
        QFETCH(QString, command);
        QFETCH(QStringList, jobs);
        QFETCH(QString, told);
        // Just weapon 0 gets a draw; Men's Foil, weapon 1, stays without one.
        testing_support::seedDrawnWeapon(0);
        PrintedJobs printed;
        frmPrintSchedule w(nullptr);
        // Foil is ticked before Saber, so the order of the sheets cannot come from the order of
        // the clicks.
        w.cbWeapon[1]->click();
        w.cbWeapon[0]->click();
        // The name fits either a button or an action, so one of these two lookups finds nothing
        // and is skipped.
        if (auto* b = w.findChild<QPushButton*>(command)) b->click();
        if (auto* a = w.findChild<QAction*>(command)) a->trigger();
        // All sheets of a command arrive in a single call, even when there are three.
        QCOMPARE(printed.calls, 1);
        QStringList names;
        for (const ScheduleJob& job : printed.jobs)
            names << JobName(job);
        QCOMPARE(names, jobs);
        if (told.isEmpty()) {
            QCOMPARE(MessageBoxes::count(), 0);
        } else {
            QCOMPARE(MessageBoxes::count(), 1);
            QVERIFY(MessageBoxes::lastText().endsWith(told));
        }
    }

    void competitorSchedulesAfterTheChooser() {
        testing_support::seedDrawnWeapon(0, 12);
        // The competitor sheets are asked for after the bout order of weapon 0 has been built; the
        // team test below works from the draw alone.
        BuildBoutOrder(0);
        PrintedJobs printed;
        frmPrintSchedule w(nullptr);
        w.cbWeapon[0]->click();
        whenChooserOpens([](frmChooseOne* dlg) {
            QVERIFY(dlg->cFencer->isVisibleTo(dlg));
            dlg->cTeam->setCurrentIndex(indexOfKey(dlg->cTeam, 5));
            dlg->bRun->click();
        });
        w.bPrintCompetitor->click();
        QCOMPARE(int(printed.jobs.size()), 1);
        // std::get throws if the job holds another kind of sheet, so this line checks the kind as
        // well.
        const auto& s = std::get<CompetitorSchedules>(printed.jobs[0]);
        // With 12 schools a fencer's school is the number modulo 12, and both 5 and 17 give 5.
        QCOMPARE(int(s.pages.size()), 2); // fencers 5 and 17
        QCOMPARE(s.pages[0].team, 5);

        // Cancel prints nothing and says nothing.
        whenChooserOpens([](frmChooseOne* dlg) { dlg->bCancel->click(); });
        w.mPrintCompetitor->trigger();
        // Still the one call from the first run, so the cancelled command did not reach the print
        // hook.
        QCOMPARE(printed.calls, 1);
        QCOMPARE(MessageBoxes::count(), 0);
    }

    void teamSchedulesAfterTheChooser() {
        testing_support::seedDrawnWeapon(0, 12);
        PrintedJobs printed;
        frmPrintSchedule w(nullptr);
        w.cbWeapon[0]->click();
        whenChooserOpens([](frmChooseOne* dlg) {
            QVERIFY(!dlg->cFencer->isVisibleTo(dlg));
            dlg->bRun->click();
        });
        w.bPrintTeam->click();
        QCOMPARE(int(printed.jobs.size()), 1);
        // One page for each of the 12 seeded schools.
        QCOMPARE(int(std::get<TeamSchedules>(printed.jobs[0]).pages.size()), 12);

        // Nobody drawn: the operator is told, nothing is printed.
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99");
        whenChooserOpens([](frmChooseOne* dlg) { dlg->bRun->click(); });
        w.mPrintTeam->trigger();
        // The count stays at 1 from the first run: with no pages left the print hook is not called
        // at all.
        QCOMPARE(printed.calls, 1);
        QVERIFY(MessageBoxes::lastText().startsWith("No team schedule was printed"));
    }

    void openedFromTheMainWindow() {
        ChildWindows::installDefaults();
        frmMain main;
        bool opened = false;
        // The timer fires once the modal window runs its event loop, inside the click below. That
        // click returns after the window closes, so the reference to opened stays valid.
        QTimer::singleShot(0, [&opened] {
            auto* w = qobject_cast<frmPrintSchedule*>(QApplication::activeModalWidget());
            opened = w != nullptr;
            if (w) w->bExit->click();
        });
        main.bPrintSchedule->click();
        QVERIFY(opened);
    }
};

// Supplies main() with a QApplication and runs the test slots. The moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_schedule_window)
#include "tst_schedule_window.moc"

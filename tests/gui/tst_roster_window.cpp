// The roster window driven as an operator would: entering fencers, drawing, exchanging, saving.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/BoutOrder.h"
#include "core/setup/Roster.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/setup/frmChooseBoutOrders.h"
#include "gui/setup/frmEditRosters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <set>

using namespace testing_support;

namespace {
// Answers the next bout-order dialog: optionally changes pool 1, then Save or Cancel.
void answerBoutOrders(bool save, int pool1Index = -1, int* proposedPool1 = nullptr) {
    // The zero timer fires inside the modal dialog's own event loop, so this has to be called
    // before the click that opens the dialog; that click does not return until the dialog closes.
    // The lambda copies the pointer, so the caller's int must still be alive at that moment.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<frmChooseBoutOrders*>(QApplication::activeModalWidget());
        if (!dlg) qFatal("the bout-order dialog is not shown");
        // The proposal is read before the selection is touched, so the caller sees what the window
        // offered and not the index set next. An index of -1 leaves the proposal standing.
        if (proposedPool1) *proposedPool1 = dlg->cmbPoolType[0]->currentData().toInt();
        if (pool1Index >= 0) dlg->cmbPoolType[0]->setCurrentIndex(pool1Index);
        (save ? dlg->bSave : dlg->bCancel)->click();
    });
}

// Types the fencers into the grid: school code teams[r] for row r.
void typeRoster(frmEditRosters& w, const std::vector<int>& teams, const QString& prefix) {
    // With prefix "A", row 3 becomes first name "AF3" and last name "AL03". The two-digit padding
    // makes last names sort as text in row order.
    for (int r = 0; r < int(teams.size()); ++r) {
        w.fpRoster->item(r, frmEditRosters::colFName)->setText(QStringLiteral("%1F%2").arg(prefix).arg(r));
        w.fpRoster->item(r, frmEditRosters::colLName)
            ->setText(QStringLiteral("%1L%2").arg(prefix).arg(r, 2, 10, QChar('0')));
        // The school is looked up by the code stored as item data, not by its position in the
        // list. A code the list lacks gives index -1, which leaves the row without a school.
        QComboBox* school = w.cellCombo(r, frmEditRosters::colSchool);
        school->setCurrentIndex(school->findData(teams[size_t(r)]));
    }
}

// Schools 10 to 17 appear twice and 18 to 25 once: 8 * 2 + 8 = 24 fencers, a full roster. The
// eight pairs of teammates match the eight groups of three, so each group can take one pair.
std::vector<int> sixteenSchools() {
    std::vector<int> teams;
    for (int s = 0; s < 16; ++s) {
        teams.push_back(s + 10);
        if (s < 8) teams.push_back(s + 10);
    }
    return teams;
}

// Every ordered pair of the weapon's fencers named exactly once, 23 distinct places per place.
void verifyBoutOrder(int weapon) {
    // 24 fencers with 23 opponents each give 24 * 23 = 552 rows, since a bout is stored once from
    // each side.
    QCOMPARE(count("SELECT COUNT(*) FROM BoutOrder WHERE Weapon = ?", {weapon}), 552);
    std::map<int, int> fencerOfSlot;
    // A place is numbered group * 3 + subgroup, the numbering the window's slots use as well:
    // group 3, subgroup 0 is place 9, and group 7, subgroup 2 is the last one, 23.
    auto r = Ctx().dbConn.query("SELECT FencerNumber, [Group]*3+Subgroup AS k FROM Roster WHERE Weapon = ?",
                                {weapon});
    while (r.next())
        fencerOfSlot[r.integer("k")] = r.integer("FencerNumber");
    // Two fencers stored in the same place would overwrite each other in the map and bring its
    // size below 24, so this also proves that the places are distinct.
    QCOMPARE(int(fencerOfSlot.size()), 24);
    // Sets drop repetitions, so an opponent met twice leaves a place with fewer than 23 entries or
    // the weapon with fewer than 552 pairs, even though the row count above still fits.
    std::map<int, std::set<int>> met;
    std::set<std::pair<int, int>> pairs;
    auto q = Ctx().dbConn.query(
        "SELECT [Group]*3+Subgroup AS k, OpponentGroup*3+OpponentSubgroup AS o FROM BoutOrder "
        "WHERE Weapon = ?",
        {weapon});
    while (q.next()) {
        met[q.integer("k")].insert(q.integer("o"));
        pairs.insert({fencerOfSlot[q.integer("k")], fencerOfSlot[q.integer("o")]});
    }
    // This loop sees just the places that have rows. A place with no bouts at all is caught by the
    // pair count after it.
    for (const auto& [k, others] : met) {
        QCOMPARE(int(others.size()), 23);
        QVERIFY(!others.count(k));
    }
    QCOMPARE(int(pairs.size()), 552);
}

// Turns the stored places, last names and bout order of a weapon into one string. Both queries are
// sorted, so unchanged data gives an equal string, and a test can show that work on one weapon
// left another alone.
QString snapshot(int weapon) {
    QStringList out;
    auto q =
        Ctx().dbConn.query("SELECT FencerNumber || ':' || [Group] || ':' || Subgroup || ':' || LName AS x "
                           "FROM Roster WHERE Weapon = ? ORDER BY FencerNumber",
                           {weapon});
    while (q.next())
        out << q.text("x");
    auto b =
        Ctx().dbConn.query("SELECT [Group] || Subgroup || BtOrder || OpponentGroup || OpponentSubgroup AS x "
                           "FROM BoutOrder WHERE Weapon = ? ORDER BY [Group], Subgroup, BtOrder",
                           {weapon});
    while (b.next())
        out << b.text("x");
    return out.join(',');
}

// Delivers a bare key release straight to the widget, without a press and without needing keyboard
// focus. sendEvent returns after the event is handled, so the event can live on the stack and the
// result can be checked on the next line.
void releaseKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &e);
}
} // namespace

// Answers to message boxes and dialogs are queued before the action that raises them, because the
// action blocks until it is answered. Most checks then compare the widgets with what the database
// holds, so a screen that looks right but was not stored still fails.
class tst_roster_window : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { initTestEnvironment(); }
    // Runs before each test. The new championship is made first, and the assignment then deletes
    // the temporary directory of the previous test, so no rows carry over.
    void init() { m_dir = testing_support::freshChampionship(); }

    // A new user's first championship, from empty roster to bout orders, then a second weapon.
    void newUserPreparesTwoWeapons() {
        frmEditRosters w(nullptr);
        w.show();
        // A fixed seed makes the draw repeatable, and it must be set before the groups are made.
        w.Random = SeededRandom(42);
        QCOMPARE(w.lWeaponName->text(), QString("Men's Saber"));
        QVERIFY(!w.bSave->isEnabled());
        QVERIFY(w.bPrint->isEnabled());
        typeRoster(w, sixteenSchools(), "A");
        QVERIFY(w.bSave->isEnabled());
        QVERIFY(w.mSave->isEnabled());
        w.bSave->click();
        QVERIFY(!w.bSave->isEnabled());
        // Saving the roster does not draw it: group 99 marks a fencer who has no place yet.
        QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE Weapon = 0 AND [Group] = 99"), 24);
        QCOMPARE(count("SELECT COUNT(DISTINCT Team) FROM Roster WHERE Weapon = 0"), 16);

        MessageBoxes::answerNext(MessageBoxes::Answer::Yes); // "Create groups now?"
        w.bMakeGroups->click();
        QVERIFY(w.inGroupView());
        QCOMPARE(MessageBoxes::history().first().title, QString("Incomplete Groups"));
        // Drawn groups exist only in the window until they are saved, so Save becomes available
        // again.
        QVERIFY(w.bSave->isEnabled());
        QVERIFY(w.mTools->isEnabled());
        // The first two places of each group hold teammates, for example slots 6 and 7 in group 2.
        // This can hold for all eight groups because the roster has exactly eight pairs.
        for (int g = 0; g < 8; ++g)
            QCOMPARE(w.TeamAbbrevOfSlot(g * 3), w.TeamAbbrevOfSlot(g * 3 + 1));

        // Fencers and captions are noted before the exchange, because afterwards both slots show
        // the other one. Slot 4 is group 1, subgroup 1 and slot 9 is group 3, subgroup 0.
        const int f4 = w.slotFencer(4), f9 = w.slotFencer(9);
        const QString c4 = w.lName[4]->text(), c9 = w.lName[9]->text();
        w.lName_Click(4);
        // This colour marks the slot selected for an exchange. A click on a second slot asks the
        // question, and a completed swap turns the slot white again.
        QCOMPARE(w.lName[4]->property("BackColor").toUInt(), 0x0080FFu);
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.lName_Click(9);
        // The name clicked last comes first in the question.
        QCOMPARE(MessageBoxes::lastText(), QString("Swap %1 and %2?").arg(c9, c4));
        QCOMPARE(w.slotFencer(4), f9);
        QCOMPARE(w.slotFencer(9), f4);
        QCOMPARE(w.lName[4]->property("BackColor").toUInt(), 0xFFFFFFu);

        int proposed = 0;
        // Saving in the group view opens the bout-order dialog within the click, so its answer is
        // arranged first. The proposed value can be read once the click has returned.
        answerBoutOrders(true, -1, &proposed);
        w.bSave->click();
        QCOMPARE(proposed, int(StandardOrder));
        QVERIFY(!w.bSave->isEnabled());
        // count returns the first value of the query, here the stored place, which shows that the
        // exchange reached the database and not just the labels.
        QCOMPARE(count("SELECT [Group]*3+Subgroup FROM Roster WHERE Weapon = 0 AND FencerNumber = ?", {f4}),
                 9);
        QCOMPARE(count("SELECT [Group]*3+Subgroup FROM Roster WHERE Weapon = 0 AND FencerNumber = ?", {f9}),
                 4);
        verifyBoutOrder(0);
        const QString first = snapshot(0);

        // Ctrl+2 from the grid's focus: the second weapon, drawn and saved the same way.
        MessageBoxes::answerNext(MessageBoxes::Answer::No); // no groups for the empty roster yet
        // The window stays in the group view when the weapon changes. Weapon 1 has no groups, so
        // the question about incomplete groups comes up at once and needs the answer queued above.
        releaseKey(w.lName[0], Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(w.weapon(), 1);
        QVERIFY(w.inGroupView());
        QCOMPARE(MessageBoxes::lastTitle(), QString("Incomplete Groups"));
        // In the group view Cancel goes back to the roster grid instead of closing the window.
        w.bCancel->click();
        QVERIFY(!w.inGroupView());
        typeRoster(w, sixteenSchools(), "B");
        w.bSave->click();
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.bMakeGroups->click();
        answerBoutOrders(true);
        w.bSave->click();
        verifyBoutOrder(1);
        // Drawing and saving weapon 1 must leave the places and bouts of weapon 0 as they were.
        QCOMPARE(snapshot(0), first);
    }

    void openedFromTheMainWindowSlot() {
        ChildWindows::installDefaults();
        QVERIFY(bool(ChildWindows::EditRosters));
        QString shown;
        // The call below blocks while the window is open, so the timer reads the title and closes
        // it from inside. If no such window appears, the title stays empty and the comparison at
        // the end fails.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmEditRosters*>(QApplication::activeModalWidget());
            if (!w) return;
            shown = w->windowTitle();
            w->bCancel->click();
        });
        ChildWindows::installDefaults();
        ChildWindows::EditRosters(nullptr);
        QCOMPARE(shown, QString("Edit Competitors"));
    }

    void incompleteRosterRefusesTheDraw() {
        // 23 fencers are one short of the 24 places.
        std::vector<int> teams(23, 3);
        frmEditRosters w(nullptr);
        typeRoster(w, teams, "C");
        w.bSave->click();
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.bMakeGroups->click();
        QCOMPARE(MessageBoxes::lastText(), QString("You must complete the roster before making groups."));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Incomplete Roster"));
        // A slot without a fencer reports -1. The refusal must come before any place is filled, or
        // a partial draw would remain.
        for (int k = 0; k < 24; ++k)
            QCOMPARE(w.slotFencer(k), -1);
        QVERIFY(!w.bSave->isEnabled());
    }

    void twelvePairsAreReported() {
        // Twelve pairs for eight groups: a group of three can hold one whole pair, so at least
        // four pairs have to be split.
        std::vector<int> teams;
        for (int s = 0; s < 12; ++s)
            teams.insert(teams.end(), {s, s});
        frmEditRosters w(nullptr);
        w.Random = SeededRandom(7);
        typeRoster(w, teams, "D");
        w.bSave->click();
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.bMakeGroups->click();
        QCOMPARE(MessageBoxes::lastText(), QString("There are more than 8 pairs of teammates\r\nAccordingly, "
                                                   "not all teammates are in the same group."));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Multiple teammates"));
        // Slots 20 and 23 are the third places of groups 6 and 7, so this pair of teammates was
        // divided between two groups.
        QCOMPARE(w.TeamAbbrevOfSlot(23), w.TeamAbbrevOfSlot(20));
    }

    // Unsaved roster rows never reach the draw: the roster is saved first, or nothing is drawn.
    void drawNeedsASavedRoster() {
        seedDrawnWeapon(0, 16);
        frmEditRosters w(nullptr);
        // Setting the item's text counts as an edit, just as typing does, and leaves the row
        // unsaved.
        w.fpRoster->item(0, frmEditRosters::colFName)->setText("Changed");
        MessageBoxes::answerNext(MessageBoxes::Answer::No); // leave the roster view without saving
        w.bMakeGroups->click();
        QVERIFY(w.inGroupView());
        QVERIFY(!w.bSave->isEnabled()); // the group view has no changes of its own
        // The edit is still pending after the change of view, so the new draw asks about it.
        // Answered No, it must leave the places, the group changes and the database untouched.
        const int before = w.slotFencer(0);
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bRerandomize->click();
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Changes"));
        QVERIFY(!w.groupsChanged());
        QCOMPARE(w.slotFencer(0), before);
        QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE FName = 'Changed'"), 0);
        // Yes stores the row first and then draws. Save stays enabled afterwards because of the
        // new groups, not because of the roster.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.bRerandomize->click();
        QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE FName = 'Changed'"), 1);
        QVERIFY(!w.rosterChanged());
        QVERIFY(w.bSave->isEnabled());
    }

    void refusedRosterSaveKeepsTheChanges() {
        frmEditRosters w(nullptr);
        w.fpRoster->item(0, frmEditRosters::colFName)->setText("Ann");
        w.cellCombo(0, frmEditRosters::colSchool)->setCurrentIndex(2);
        // A last name without a school makes the row invalid. The whole save is refused, so the
        // valid first row is not stored either. The message counts rows from 1, which makes grid
        // row 1 "Row 2".
        w.fpRoster->item(1, frmEditRosters::colLName)->setText("Nobody"); // no school
        w.bSave->click();
        QVERIFY(MessageBoxes::lastText().startsWith("Row 2 has no school"));
        QVERIFY(w.bSave->isEnabled());
        QCOMPARE(count("SELECT COUNT(*) FROM Roster"), 0);
        // The editors hold no more than the column.
        QStyleOptionViewItem opt;
        const QModelIndex idx = w.fpRoster->model()->index(0, frmEditRosters::colAddlText);
        // The delegate is asked for an editor directly, so no cell has to be opened. The pointer
        // is declared after the window and is therefore destroyed before it, which keeps the
        // parent from deleting the editor a second time.
        std::unique_ptr<QWidget> ed(w.fpRoster->itemDelegate()->createEditor(w.fpRoster, opt, idx));
        QCOMPARE(qobject_cast<QLineEdit*>(ed.get())->maxLength(), 30);
    }

    void resetHtmlMarksChangedRows() {
        // The row is stored without giving an HTML name, and the grid then shows the plain "last,
        // first" form for it.
        SaveRosterRows(0, {[] {
                           RosterRow r;
                           r.fencerNumber = 0;
                           r.team = 1;
                           r.lName = "Ñúñez";
                           r.fName = "Zoë";
                           r.changed = true;
                           return r;
                       }()});
        frmEditRosters w(nullptr);
        QCOMPARE(w.fpRoster->item(0, frmEditRosters::colHTMLName)->text(), QString("Ñúñez, Zoë"));
        QVERIFY(!w.bSave->isEnabled());
        w.bResetHTML->click();
        // Letters outside ASCII become named entities, so "Ñ" turns into "&Ntilde;" while "ez"
        // stays as it is.
        QCOMPARE(w.fpRoster->item(0, frmEditRosters::colHTMLName)->text(),
                 QString("&Ntilde;&uacute;&ntilde;ez, Zo&euml;"));
        // Row 0 has a fencer and is marked for saving; the empty row 1 must not be.
        QVERIFY(w.rosterRows()[0].changed);
        QVERIFY(!w.rosterRows()[1].changed);
        w.bSave->click();
        QCOMPARE(Ctx().dbConn.scalar("SELECT HTMLName FROM Roster WHERE Weapon = 0").toString(),
                 QString("&Ntilde;&uacute;&ntilde;ez, Zo&euml;"));
    }

    // The expected weapon is the digit minus one: Ctrl+2 gives 1 and Ctrl with keypad 6 gives 5.
    // The keypad flag is tolerated, while an added Shift, Alt in place of Ctrl, or the digit 7
    // leaves the window on weapon 0.
    void weaponKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("weapon");
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+keypad 6")
            << int(Qt::Key_6) << int(Qt::ControlModifier | Qt::KeypadModifier) << 5;
        QTest::newRow("Ctrl+Shift+2") << int(Qt::Key_2) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("Alt+2") << int(Qt::Key_2) << int(Qt::AltModifier) << 0;
        QTest::newRow("Ctrl+7") << int(Qt::Key_7) << int(Qt::ControlModifier) << 0;
    }
    void weaponKeys() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(int, weapon);
        frmEditRosters w(nullptr);
        w.show();
        releaseKey(w.fpRoster, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(w.weapon(), weapon);
        QVERIFY(w.mWeapon[weapon]->isChecked());
    }

    // Changing the weapon with unsaved rows asks; Cancel stays, the same weapon asks nothing.
    void weaponChangeAsks() {
        frmEditRosters w(nullptr);
        w.fpRoster->item(0, frmEditRosters::colFName)->setText("Ann");
        // Triggering a checked menu entry could clear its mark, so the test also makes sure that
        // choosing the current weapon again leaves it checked.
        w.mWeapon[0]->trigger();
        releaseKey(w.fpRoster, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(MessageBoxes::count(), 0);
        QVERIFY(w.mWeapon[0]->isChecked());
        QCOMPARE(w.fpRoster->item(0, frmEditRosters::colFName)->text(), QString("Ann"));
        // Cancel has to undo the menu as well: the mark returns to weapon 0, although the click
        // was on weapon 2.
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        w.mWeapon[2]->trigger();
        QCOMPARE(MessageBoxes::lastText(), QString("Changes have not been saved. Do you want to save now?"));
        QCOMPARE(w.weapon(), 0);
        QVERIFY(w.mWeapon[0]->isChecked());
        QVERIFY(!w.mWeapon[2]->isChecked());
        QCOMPARE(w.fpRoster->item(0, frmEditRosters::colFName)->text(), QString("Ann"));
        // No drops the unsaved row and goes on to the new weapon, which starts with nothing to
        // save.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.mWeapon[2]->trigger();
        QCOMPARE(w.weapon(), 2);
        QVERIFY(!w.bSave->isEnabled());
    }

    // Text still being typed into a cell counts as a change before a weapon change or a save.
    void openCellEditCounts() {
        frmEditRosters w(nullptr);
        w.show();
        // The cell editor can be found through the focus widget only when the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto typeInto = [&w](int row, int col, const QString& text) {
            w.fpRoster->setCurrentCell(row, col);
            w.fpRoster->editItem(w.fpRoster->item(row, col));
            auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(ed);
            QTest::keyClicks(ed, text);
        };
        typeInto(0, frmEditRosters::colFName, "Ann");
        // The text is still in the editor and not in the item, so the window does not know of a
        // change yet. The weapon key must commit it before deciding whether to ask.
        QVERIFY(!w.bSave->isEnabled());
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        releaseKey(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Changes"));
        QCOMPARE(w.weapon(), 0);
        QCOMPARE(w.fpRoster->item(0, frmEditRosters::colFName)->text(), QString("Ann"));

        w.cellCombo(0, frmEditRosters::colSchool)->setCurrentIndex(1);
        typeInto(0, frmEditRosters::colLName, "Lee");
        // Triggering the action moves no focus, so the open editor is not closed by a focus
        // change. The save itself has to take over "Lee".
        w.mSave->trigger();
        QCOMPARE(Ctx().dbConn.scalar("SELECT FName || ' ' || LName FROM Roster WHERE Weapon = 0").toString(),
                 QString("Ann Lee"));
    }

    void incompleteStoredGroups() {
        seedDrawnWeapon(0, 16);
        // Taking fencer 13 out of his place leaves one gap in an otherwise complete draw, which is
        // enough for the window to ask.
        Ctx().dbConn.exec(
            "UPDATE Roster SET [Group] = 99, Subgroup = 99 WHERE Weapon = 0 AND FencerNumber = 13");
        frmEditRosters w(nullptr);
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bMakeGroups->click();
        QCOMPARE(MessageBoxes::lastText(),
                 QString("Groups have not been completed for this event. Create groups now?"));
        QCOMPARE(w.slotFencer(13), -1);
        QCOMPARE(w.lName[13]->text(), QString());
        // Only the left button clicks a slot.
        QTest::mouseClick(w.lName[4], Qt::RightButton);
        QCOMPARE(w.lName[4]->property("BackColor").toUInt(), 0xFFFFFFu);
        // Select, answer No, select again, deselect.
        QTest::mouseClick(w.lName[4], Qt::LeftButton);
        // No leaves slot 4 selected and slot 9 white, so the next click on slot 9 asks again
        // without a new selection. A click on the selected slot itself clears it.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.lName_Click(9);
        QCOMPARE(w.lName[4]->property("BackColor").toUInt(), 0x0080FFu);
        QCOMPARE(w.lName[9]->property("BackColor").toUInt(), 0xFFFFFFu);
        QCOMPARE(w.slotFencer(4), 4);
        const int asked = MessageBoxes::count();
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.lName_Click(9);
        QCOMPARE(MessageBoxes::count(), asked + 1);
        w.lName_Click(4);
        QCOMPARE(w.lName[4]->property("BackColor").toUInt(), 0xFFFFFFu);
        QVERIFY(!w.bSave->isEnabled());
        w.bExpand_Click();
        // The window is never shown in this test, so isVisible would be false in both states.
        // isVisibleTo tells whether the label would appear with its window.
        QVERIFY(w.lblSibling[1]->isVisibleTo(&w));
        w.bExpand_Click();
        QVERIFY(!w.lblSibling[1]->isVisibleTo(&w));
    }

    // Two drawn fencers with results: the question says so and Enter (its default) swaps nothing.
    void swapOfFencersWithResultsDefaultsToNo() {
        seedDrawnWeapon(0, 16);
        // Fencers 4 and 9 each get a bout with someone else, so both sides of the coming swap have
        // results.
        storeBout(0, 4, 3);
        storeBout(0, 9, 10);
        frmEditRosters w(nullptr);
        w.bMakeGroups->click();
        QVERIFY(w.inGroupView());
        const QString c4 = w.lName[4]->text(), c9 = w.lName[9]->text();
        w.lName_Click(4);
        w.lName_Click(9); // nothing queued: the box gets its default answer, as Enter gives it
        QCOMPARE(MessageBoxes::lastText(), QString("Swap %1 and %2?\r\n\r\nBoth fencers already have results "
                                                   "in this weapon. Their bouts stay recorded with them and "
                                                   "do not move to the new places.")
                                               .arg(c9, c4));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Swap Fencers"));
        QCOMPARE(MessageBoxes::lastStyle(),
                 MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second);
        QCOMPARE(w.slotFencer(4), 4);
        QCOMPARE(w.slotFencer(9), 9);
        QVERIFY(!w.bSave->isEnabled());
        // A deliberate Yes swaps them.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        // Slot 4 is still selected after the refused swap, so one click on slot 9 brings the
        // question back.
        w.lName_Click(9);
        QCOMPARE(w.slotFencer(4), 9);
        QCOMPARE(w.slotFencer(9), 4);
        // One fencer with results (slot 4 now holds fencer 9) and one without: named, still No by default.
        w.lName_Click(4);
        w.lName_Click(20);
        QVERIFY(MessageBoxes::lastText().endsWith(QString("%1 already has results in this weapon. The bouts "
                                                          "stay recorded with this fencer and do not move to "
                                                          "the new place.")
                                                      .arg(c9)));
        QCOMPARE(MessageBoxes::lastStyle().defaultButton, MessageBoxes::Default::Second);
        QCOMPARE(w.slotFencer(20), 20);
        // Without results the question stays as it was, Yes by default.
        w.lName_Click(4);
        const QString c21 = w.lName[21]->text(), c22 = w.lName[22]->text();
        // The answer waits through the click on slot 21, which just selects, and is used up by the
        // question that slot 22 raises.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.lName_Click(21);
        w.lName_Click(22);
        QCOMPARE(MessageBoxes::lastText(), QString("Swap %1 and %2?").arg(c22, c21));
        QCOMPARE(MessageBoxes::lastStyle().defaultButton, MessageBoxes::Default::First);
    }

    // Regenerate: a cancelled dialog builds with the proposed types.
    void regenerateWithProposal() {
        seedDrawnWeapon(0, 24);
        // With fencer 5 moved to team 2, the dialog proposes the teammate order for pool 1, while
        // pool 2 keeps the standard one.
        Ctx().dbConn.exec("UPDATE Roster SET Team = 2 WHERE Weapon = 0 AND FencerNumber = 5");
        frmEditRosters w(nullptr);
        w.bMakeGroups->click();
        QVERIFY(w.mGenerate->isEnabled());
        int proposed = 0;
        // Pool 1 is switched to index 0 and the dialog is then cancelled. The switch must be
        // ignored and the proposal stored.
        answerBoutOrders(false, 0, &proposed);
        w.mGenerate->trigger();
        QCOMPARE(proposed, int(TeammateSiblingOrder));
        QCOMPARE(StoredPoolType(0, 1), std::optional<int>(TeammateSiblingOrder));
        QCOMPARE(StoredPoolType(0, 2), std::optional<int>(StandardOrder));
        // The same switch followed by Save is stored: index 0 is the standard order.
        answerBoutOrders(true, 0, &proposed);
        w.mGenerate->trigger();
        QCOMPARE(StoredPoolType(0, 1), std::optional<int>(StandardOrder));
        // The proposal now follows the type stored by the previous run, not the teammate order
        // offered at first.
        answerBoutOrders(false, -1, &proposed);
        w.mGenerate->trigger();
        QCOMPARE(proposed, int(StandardOrder));
        verifyBoutOrder(0);
    }

    // A database error while the window loads or acts: one message with the reason, and the window
    // does not open or keeps what it showed.
    void databaseErrorsStopAtTheWindow() {
        seedDrawnWeapon(0, 24);
        MessageBoxes::clear();
        // SQLite looks up an unqualified name among temporary tables first, so the window's
        // queries hit this one-column table and fail with a missing column, while the real table
        // keeps its data.
        Ctx().dbConn.execScript("CREATE TEMP TABLE Weapons (x)"); // hides the championship's table
        ChildWindows::EditRosters(nullptr);
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("The roster window could not be opened."));
        QVERIFY(MessageBoxes::lastText().contains("no such column"));
        Ctx().dbConn.execScript("DROP TABLE temp.Weapons");

        frmEditRosters w(nullptr);
        const QString shown = w.fpRoster->item(0, frmEditRosters::colLName)->text();
        // The window is already open here, so the failure strikes during a weapon change. The
        // weapon, the menu mark and the rows shown must all remain those of weapon 0.
        Ctx().dbConn.execScript("CREATE TEMP TABLE Roster (x)");
        MessageBoxes::clear();
        w.mWeapon[1]->trigger();
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("The roster of the weapon could not be read."));
        QCOMPARE(w.weapon(), 0);
        QVERIFY(w.mWeapon[0]->isChecked() && !w.mWeapon[1]->isChecked());
        QCOMPARE(w.fpRoster->item(0, frmEditRosters::colLName)->text(), shown);
        Ctx().dbConn.execScript("DROP TABLE temp.Roster");
    }

    // After a cancelled bout-order dialog the operator's keys reach the window at once.
    void focusReturnsAfterACancelledRegenerate() {
        seedDrawnWeapon(0, 24);
        frmEditRosters w(nullptr);
        w.show();
        // Keyboard focus needs an active window, not merely a visible one.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.bMakeGroups->click();
        QVERIFY(w.inGroupView());
        w.bExpand->setFocus();
        // Focus changes arrive through the event loop, so the checks in this test poll for up to
        // two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.bExpand), 2000);
        answerBoutOrders(false);
        w.mGenerate->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&w), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.bExpand), 2000);
        // The key goes to whichever widget has focus, as a real keystroke would. Leaving the group
        // view proves that the window received it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.inGroupView());
    }
};

// Creates the QApplication and runs the private slots as tests. The moc output is included after
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_roster_window)
#include "tst_roster_window.moc"

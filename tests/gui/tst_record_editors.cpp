// The schools, regions and referees editors as the operator uses them: keys, moves, the save question,
// the required boxes and each delete guard.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/MessageBoxes.h"
#include "gui/setup/frmEditReferees.h"
#include "gui/setup/frmEditRegions.h"
#include "gui/setup/frmEditTeamNames.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
using testing_support::count;
using testing_support::storedText;
// "FPNLAD" for the enabled first, prev, next, last, add and delete buttons, "-" for disabled ones.
QString buttons(const RecordEditor& w) {
    QString s;
    int i = 0;
    // Both branches advance i, so a disabled button still uses up its letter and every letter
    // keeps its place: with First and Prev disabled the result is "--NLAD", not "FPNL".
    for (QPushButton* b : {w.bFirst, w.bPrev, w.bNext, w.bLast, w.bAdd, w.bDelete})
        s += b->isEnabled() ? QChar("FPNLAD"[i++]) : (++i, QChar('-'));
    return s;
}
using testing_support::showActive;
} // namespace

// Qt Test calls init() before every test function and before each data row, so each starts on a
// new championship and may change the tables freely. A test that needs special rows writes them
// first and then opens the editor. Answers to message boxes are queued with answerNext() before
// the click that raises the box, because the click does not return until the box is answered.
class tst_record_editors : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // m_dir holds the directory for as long as the test runs. The new one is created before the
    // assignment destroys the old one.
    void init() { m_dir = testing_support::freshChampionship(); }

    // ---- schools ----
    void schoolsOpenAndMove() {
        auto w = showActive<frmEditTeamNames>();
        QCOMPARE(w->windowTitle(), QString("Edit Team Names"));
        // Schools are stored from 0 and shown from 1, so "Team 1" is the row with Team = 0.
        QCOMPARE(w->lTeamNumber->text(), QString("Team 1"));
        QCOMPARE(w->tFullTeamName->text(), QString("Ashgrove University"));
        QCOMPARE(buttons(*w), QString("--NLAD"));
        QVERIFY(!w->bSave->isEnabled() && !w->mSave->isEnabled());
        QTest::mouseClick(w->bLast, Qt::LeftButton);
        // The new championship has 47 schools, stored as 0 to 46, so the last one is shown as 47.
        QCOMPARE(w->lTeamNumber->text(), QString("Team 47"));
        QCOMPARE(buttons(*w), QString("FP--AD"));
        QTest::mouseClick(w->bAdd, Qt::LeftButton);
        QCOMPARE(w->lTeamNumber->text(), QString("Team 48"));
        QCOMPARE(w->tMediumTeamName->text(), QString());
        QCOMPARE(w->cmbRegion->currentText(), QString("*NO REGION*"));
        // On the new, unsaved number there is nothing after it, nothing to delete, and no second
        // new number can be started; just the ways back stay open.
        QCOMPARE(buttons(*w), QString("FP----"));
        QTest::mouseClick(w->bPrev, Qt::LeftButton);
        QCOMPARE(buttons(*w), QString("FPNLAD")); // the unsaved number stays reachable
        QTest::mouseClick(w->bNext, Qt::LeftButton);
        QCOMPARE(w->lTeamNumber->text(), QString("Team 48"));
        QCOMPARE(MessageBoxes::count(), 0); // nothing changed, nothing asked
    }

    void schoolsTypedAsTheOperatorDoes() {
        auto w = showActive<frmEditTeamNames>();
        QTest::mouseClick(w->bLast, Qt::LeftButton);
        QTest::mouseClick(w->bAdd, Qt::LeftButton);
        // The focus checks below need an active window, which is why the editor is opened through
        // showActive. Without it focusWidget() could return null.
        w->tMediumTeamName->setFocus();
        QTest::keyClicks(w->tMediumTeamName, "Newton");
        QTest::keyClick(w->tMediumTeamName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->tFullTeamName); // Enter moves on like Tab
        QTest::keyClicks(w->tFullTeamName, "Newton College");
        // Key_Enter is the key of the number pad and Key_Return the main one; both have to move
        // the focus.
        QTest::keyClick(w->tFullTeamName, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), w->tAbbreviation);
        QTest::keyClicks(w->tAbbreviation, "nw-x7");
        // Typed in lower case, the letters appear as capitals in the box at once, before anything
        // is saved.
        QCOMPARE(w->tAbbreviation->text(), QString("NW-X7"));
        // The region is looked up by its number in the item data, not by its row in the list.
        // setCurrentIndex does not emit activated, so it is the typed names that enable Save here.
        w->cmbRegion->setCurrentIndex(w->cmbRegion->findData(3));
        QCOMPARE(MessageBoxes::count(), 0); // Enter never pressed a button
        QVERIFY(w->bSave->isEnabled());
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        // The school shown as 48 is stored as 47. The three extras columns must be written as 0,
        // not left null.
        QCOMPARE(
            count("SELECT COUNT(*) FROM Teams WHERE Team = 47 AND MediumTeamName = 'Newton' AND "
                  "Abbreviation = 'NW-X7' AND Region = 3 AND Extras = 0 AND MExtras = 0 AND WExtras = 0"),
            1);
        QVERIFY(!w->bSave->isEnabled());
        // After the save the new school is an ordinary last record: Add and Delete are back, Next
        // and Last stay off.
        QCOMPARE(buttons(*w), QString("FP--AD"));
    }

    // Each answer to the save question is checked in two places: where the window stands after
    // Next, and what the table holds for the school that was edited.
    void schoolsSaveQuestion_data() {
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::addColumn<QString>("shown");  // the label after Next
        QTest::addColumn<QString>("stored"); // the first school's medium name
        QTest::newRow("Yes saves and moves") << MessageBoxes::Answer::Yes << "Team 2"
                                             << "Changed";
        QTest::newRow("No drops and moves") << MessageBoxes::Answer::No << "Team 2"
                                            << "Ashgrove";
        QTest::newRow("Cancel keeps the edit") << MessageBoxes::Answer::Cancel << "Team 1"
                                               << "Ashgrove";
    }
    void schoolsSaveQuestion() {
        QFETCH(MessageBoxes::Answer, answer);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        auto w = showActive<frmEditTeamNames>();
        w->tMediumTeamName->setFocus();
        // With the old name selected, the typing replaces it; otherwise "Changed" would be joined
        // to "Ashgrove".
        w->tMediumTeamName->selectAll();
        QTest::keyClicks(w->tMediumTeamName, "Changed");
        MessageBoxes::answerNext(answer);
        QTest::mouseClick(w->bNext, Qt::LeftButton);
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(MessageBoxes::lastText(), QString("Changes have not been saved. Save changes?"));
        QCOMPARE(w->lTeamNumber->text(), shown);
        QCOMPARE(storedText("SELECT MediumTeamName FROM Teams WHERE Team = 0"), stored);
        // After Yes and No the window already shows the next school, so the typed text can be
        // looked for after Cancel alone.
        if (answer == MessageBoxes::Answer::Cancel) {
            QCOMPARE(w->tMediumTeamName->text(), QString("Changed"));
            QVERIFY(w->bSave->isEnabled());
        }
    }

    void schoolsRequiredBoxes_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("medium") << 0 << "Medium Team Name must not be blank.";
        QTest::newRow("full") << 1 << "Full Team Name must not be blank.";
        QTest::newRow("abbreviation") << 2 << "Abbreviation must not be blank.";
    }
    void schoolsRequiredBoxes() {
        QFETCH(int, box);
        QFETCH(QString, message);
        auto w = showActive<frmEditTeamNames>();
        // The order must match the box numbers in the data rows: 0 medium, 1 full, 2 abbreviation.
        QLineEdit* boxes[3] = {w->tMediumTeamName, w->tFullTeamName, w->tAbbreviation};
        boxes[box]->setText("   "); // blanks are no name
        // Esc goes through the save step: Yes, then the box's message, and the window stays.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        // Two messages are expected from this one key: the save question, answered Yes, and then
        // the refusal. Because the save fails, closing is called off too.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(MessageBoxes::count(), 2);
        QCOMPARE(MessageBoxes::history()[0].text, QString("Changes have not been saved. Save changes?"));
        QCOMPARE(MessageBoxes::lastText(), message);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Cannot save"));
        QVERIFY(w->isVisible());
        // Clearing the history lets the count start again. The Save button asks no question first,
        // so the refusal is the one message it raises.
        MessageBoxes::clear();
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(MessageBoxes::lastText(), message);
        // A refused save keeps the edit pending, so the operator can fill the box and press Save
        // again.
        QVERIFY(w->bSave->isEnabled());
        QCOMPARE(storedText("SELECT MediumTeamName FROM Teams WHERE Team = 0"), QString("Ashgrove"));
    }

    void schoolsRegionChoice() {
        // The region is written before the window opens, because the editor must show it as the
        // stored value.
        Ctx().dbConn.exec("UPDATE Teams SET Region = 2 WHERE Team = 0");
        auto w = showActive<frmEditTeamNames>();
        QCOMPARE(w->cmbRegion->currentData().toInt(), 2);
        w->cmbRegion->setFocus();
        // Choosing the stored region again is no change; another is.
        const int same = w->cmbRegion->currentIndex();
        // The signal is emitted by hand since QComboBox sends activated for a user's choice and
        // not for setCurrentIndex. It stands for picking the row that is already selected.
        emit w->cmbRegion->activated(same);
        QVERIFY(!w->bSave->isEnabled());
        w->cmbRegion->setCurrentIndex(w->cmbRegion->findData(4));
        emit w->cmbRegion->activated(w->cmbRegion->currentIndex());
        QVERIFY(w->bSave->isEnabled());
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        // count() returns the number in the first column of the result, so this reads the region
        // itself, not a number of rows.
        QCOMPARE(count("SELECT Region FROM Teams WHERE Team = 0"), 4);
    }

    void schoolsDeleteGuard() {
        testing_support::seedDrawnWeapon(0, 24); // schools 0 to 23 have fencers
        auto w = showActive<frmEditTeamNames>();
        QVERIFY(!w->bDelete->isEnabled());
        QTest::mouseClick(w->bLast, Qt::LeftButton); // school 46 has none
        QVERIFY(w->bDelete->isEnabled());
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        QTest::mouseClick(w->bDelete, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(), QString("Are you sure you want to delete this team?"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Delete Team"));
        // The second button of a Yes/No box is No, so a hasty Enter keeps the school.
        QCOMPARE(MessageBoxes::lastStyle(),
                 MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second);
        QCOMPARE(count("SELECT COUNT(*) FROM Teams"), 47);
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        QTest::mouseClick(w->bDelete, Qt::LeftButton);
        QCOMPARE(count("SELECT COUNT(*) FROM Teams"), 46);
        QCOMPARE(w->lTeamNumber->text(), QString("Team 46")); // the one below, now the highest
        // MaxRecord() is the highest stored number here: 46 schools are left, numbered 0 to 45.
        QCOMPARE(w->MaxRecord(), 45);
        QCOMPARE(buttons(*w), QString("FP--AD"));
    }

    void schoolsFromAnEmptyTable() {
        Ctx().dbConn.exec("DELETE FROM Teams");
        auto w = showActive<frmEditTeamNames>();
        QCOMPARE(w->lTeamNumber->text(), QString("Team 1"));
        // The window already stands on the new number 0, so even Add is off until this first
        // school is saved.
        QCOMPARE(buttons(*w), QString("------"));
        w->tMediumTeamName->setText("First");
        w->tFullTeamName->setText("First College");
        w->tAbbreviation->setText("FC");
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        // No region was chosen, and the row gets region 0, the entry shown as "*NO REGION*".
        QCOMPARE(count("SELECT COUNT(*) FROM Teams WHERE Team = 0 AND Region = 0 AND Extras = 0"), 1);
        QCOMPARE(buttons(*w), QString("----AD"));
    }

    // ---- regions ----
    void regionsOpenAndLimit() {
        auto w = showActive<frmEditRegions>();
        QCOMPARE(w->windowTitle(), QString("Edit Regions"));
        // Regions are shown under their stored number, without the added one of the schools:
        // "Region 1" is the row with Region = 1. Row 0 holds "*NO REGION*".
        QCOMPARE(w->lTeamNumber->text(), QString("Region 1"));
        QCOMPARE(w->tRegionName->text(), QString("Coast/South"));
        QCOMPARE(buttons(*w).left(2), QString("--")); // region 0 is never reached backwards
        // Together with regions 0 to 4 of the new championship this makes 14 rows, 0 to 13, so the
        // next number is 14.
        for (int r = 5; r <= 13; ++r)
            Ctx().dbConn.exec("INSERT INTO Regions (Region, RegionName) VALUES (?, ?)",
                              {r, QString("R%1").arg(r)});
        // The first window was opened before the inserts, so a second one is opened that starts
        // with all 14 rows in the table.
        auto w2 = showActive<frmEditRegions>();
        QTest::mouseClick(w2->bAdd, Qt::LeftButton);
        QCOMPARE(w2->lTeamNumber->text(), QString("Region 14"));
        QVERIFY(!w2->bAdd->isEnabled());
        QVERIFY(!w2->bNext->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w2->tRegionName);
        QTest::keyClicks(w2->tRegionName, "  ");
        QTest::mouseClick(w2->bSave, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(), QString("Region Name must not be blank."));
        QCOMPARE(count("SELECT COUNT(*) FROM Regions"), 14); // no failed insert, nothing written
        // The name is typed after the refused blanks, and the stored text must come out as
        // "Islands" without them.
        QTest::keyClicks(w2->tRegionName, "Islands");
        QTest::keyClick(w2->tRegionName, Qt::Key_Return);
        QTest::mouseClick(w2->bSave, Qt::LeftButton);
        QCOMPARE(storedText("SELECT RegionName FROM Regions WHERE Region = 14"), QString("Islands"));
    }

    void regionsNeverClimbPastTheLast() {
        // The schools are moved to region 0 first, since the relation between the tables refuses
        // to delete a region that a school still names.
        Ctx().dbConn.exec("UPDATE Teams SET Region = 0");
        Ctx().dbConn.exec("DELETE FROM Regions WHERE Region > 0");
        auto w = showActive<frmEditRegions>();
        QCOMPARE(w->lTeamNumber->text(), QString("Region 1"));
        // The window opens on number 1 although row 0 is the only one left. Next is off, and Last
        // leads down to row 0.
        QCOMPARE(buttons(*w), QString("---LA-"));
        QTest::mouseClick(w->bLast, Qt::LeftButton);
        QCOMPARE(w->lTeamNumber->text(), QString("Region 0"));
        QCOMPARE(w->tRegionName->text(), QString("*NO REGION*"));
        QVERIFY(!w->bPrev->isEnabled());
    }

    void regionsDeleteGuard() {
        testing_support::seedDrawnWeapon(0, 24);
        const int regionOfTeam0 = count("SELECT Region FROM Teams WHERE Team = 0");
        // The editor opens on region 1 and Next moves upwards, so the loop relies on the region
        // being stored and numbered 1 or higher.
        const auto openAtRegion = [regionOfTeam0] {
            auto w = showActive<frmEditRegions>();
            while (w->CurRecord() != regionOfTeam0)
                QTest::mouseClick(w->bNext, Qt::LeftButton);
            return w;
        };
        auto w = openAtRegion();
        QVERIFY(!w->bDelete->isEnabled()); // a fencer of one of its schools guards it
        // A region whose schools have no fencers: offered, refused by the relation, reported.
        Ctx().dbConn.exec("DELETE FROM Roster");
        // The editor is opened again so that its Delete button is worked out from the emptied
        // roster.
        w = openAtRegion();
        QVERIFY(w->bDelete->isEnabled());
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        QTest::mouseClick(w->bDelete, Qt::LeftButton);
        // Just the first line of the message is compared; the lines after it are left open.
        QCOMPARE(MessageBoxes::lastText().section('\n', 0, 0), QString("The region could not be deleted."));
        QCOMPARE(count("SELECT COUNT(*) FROM Regions WHERE Region = ?", {regionOfTeam0}), 1);
        // The refused delete must also have ended its transaction, or later writes on this
        // connection would fall into it.
        QVERIFY(!Ctx().dbConn.inTransaction());
        QTest::mouseClick(w->bFirst, Qt::LeftButton); // still usable
        QCOMPARE(w->lTeamNumber->text(), QString("Region 1"));
    }

    // ---- referees ----
    void refereesFromAnEmptyTable() {
        auto w = showActive<frmEditReferees>();
        QCOMPARE(w->windowTitle(), QString("Edit Referees"));
        QCOMPARE(w->lRefNumber->text(), QString("Referee #1"));
        // On an empty table Add is enabled here, unlike in the schools editor, which shows all six
        // buttons disabled.
        QCOMPARE(buttons(*w), QString("----A-"));
        QCOMPARE(w->cbWeapon->count(), 3);
        QCOMPARE(w->cbWeapon->itemText(0), QString::fromUtf8("Epée"));
        w->tLName->setFocus();
        // The blanks around the name are typed on purpose: the row is later looked up as 'Smith',
        // so they have to be trimmed on saving.
        QTest::keyClicks(w->tLName, " Smith ");
        QTest::keyClick(w->tLName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->tFName);
        QTest::keyClicks(w->tFName, "   ");
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(), QString("First Name must not be blank."));
        QCOMPARE(count("SELECT COUNT(*) FROM Referees"), 0);
        QTest::keyClicks(w->tFName, "Ann");
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        // No weapon was chosen, and that is stored as NULL, not as weapon 0, which would be a real
        // choice.
        QCOMPARE(count("SELECT COUNT(*) FROM Referees WHERE RefNum = 0 AND LName = 'Smith' AND FName = 'Ann' "
                       "AND Weapon IS NULL"),
                 1);
        QVERIFY(!w->bSave->isEnabled());
        // Any weapon choice counts as a change, also the one shown.
        w->cbWeapon->setCurrentIndex(w->cbWeapon->findData(1));
        emit w->cbWeapon->activated(w->cbWeapon->currentIndex());
        QVERIFY(w->bSave->isEnabled());
        w->bSave_Click();
        QCOMPARE(count("SELECT Weapon FROM Referees WHERE RefNum = 0"), 1);
        // The weapon chosen is the one just saved, and Save is enabled all the same. The schools
        // editor treats its region box the other way.
        emit w->cbWeapon->activated(w->cbWeapon->currentIndex());
        QVERIFY(w->bSave->isEnabled());
        // Clear empties the names and keeps the weapon.
        w->bSave_Click();
        QTest::mouseClick(w->bClear, Qt::LeftButton);
        QCOMPARE(w->tLName->text(), QString());
        QCOMPARE(w->cbWeapon->currentText(), QString("Foil"));
        QVERIFY(w->bSave->isEnabled());
    }

    void refereesDeleteGuard() {
        // The three rows cover a first, a middle and a last record, and both a chosen weapon and
        // none.
        Ctx().dbConn.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (0, 'A', 'A', 0), "
                          "(1, 'B', 'B', 2), (2, 'C', 'C', NULL)");
        // 255 stands for no referee, so the row names referee 1 in its third place and nobody
        // else.
        Ctx().dbConn.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2, Ref3) VALUES "
                          "(0, 0, 1, 255, 255, 1)");
        auto w = showActive<frmEditReferees>();
        QVERIFY(w->bDelete->isEnabled());
        // The list does not follow the weapon numbers: Epée is its first entry but is stored as 2,
        // while Saber is stored as 0. An entry therefore has to be found by its data.
        QCOMPARE(w->cbWeapon->currentText(), QString("Saber"));
        QTest::mouseClick(w->bNext, Qt::LeftButton);
        QVERIFY(!w->bDelete->isEnabled()); // named as third referee
        QCOMPARE(w->cbWeapon->currentText(), QString::fromUtf8("Epée"));
        QTest::mouseClick(w->bLast, Qt::LeftButton);
        // A NULL weapon leaves the box without a selection, which QComboBox reports as index -1.
        QCOMPARE(w->cbWeapon->currentIndex(), -1);
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        QTest::mouseClick(w->bDelete, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(), QString("Are you sure you want to delete this referee?"));
        QCOMPARE(w->lRefNumber->text(), QString("Referee #2"));
        // Referees 0 and 1 are left and MaxRecord() gives 2, one above the highest number. In the
        // schools editor it is the highest number itself.
        QCOMPARE(w->MaxRecord(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Referees"), 2);
    }
};

// The macro writes main() with a QApplication. The moc output is included below it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_record_editors)
#include "tst_record_editors.moc"

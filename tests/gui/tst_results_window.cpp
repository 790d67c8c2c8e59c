// The results window and the confirmation sheet, driven as an operator drives them.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/results/ConfirmSheet.h"
#include "core/results/StandingsEngine.h"
#include "core/setup/BoutOrder.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/results/StandingsModels.h"
#include "gui/results/frmConfirmInd.h"
#include "gui/results/frmShowResults.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
using testing_support::conn;
using IndCol = IndividualStandingsModel;
using TeamCol = TeamTableModel;

// What a grid shows in a cell.
QString cell(QTableView* g, int row, int col) {
    // data() without a role asks for the display text, so this is what the operator reads and not
    // a stored value. A position the model turns down, such as the row -1 of a failed search,
    // gives an empty string.
    return g->model()->index(row, col).data().toString();
}
int rows(QTableView* g) {
    return g->model()->rowCount();
}
QString heading(QTableView* g, int col) {
    return g->model()->headerData(col, Qt::Horizontal).toString();
}
// Compares the whole shown name and returns the first match. activationRecomputes counts on -1 for
// a fencer who has left the table.
int rowOfName(QTableView* g, const QString& name) {
    for (int r = 0; r < rows(g); ++r)
        if (cell(g, r, IndCol::Name) == name) return r;
    return -1;
}
// The row of a school in the team table the window holds (and shows in the same order).
int rowOfTeam(const frmShowResults& w, int team) {
    // The school number is looked up in the computed rows and not in the cell texts. An edit of
    // the extra victories ranks the table again, so callers ask for the row anew before each use.
    const auto& rows = w.teams().rows;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].team == team) return int(r);
    return -1;
}
void doubleClickCell(QTableView* g, int row, int col) {
    // visualRect answers in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the view. The cell has to be laid out and in sight, so tests show the window
    // first.
    const QRect rect = g->visualRect(g->model()->index(row, col));
    // As the platform delivers it: a click, then the second press as a double click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rect.center());
}
// Edits a cell by keyboard alone: F2 opens the editor, the new text replaces the old one, and Tab
// commits it through the delegate to the model. The window must be active, because the editor is
// found as the application's focus widget, which is null without an active window.
void typeInto(QTableView* g, int row, int col, const QString& text) {
    g->setFocus();
    g->setCurrentIndex(g->model()->index(row, col));
    QTest::keyClick(g, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // Selects the loaded text so that typing replaces it. Without this the result would depend on
    // where the editor puts its cursor: "12" typed into a cell holding "0" could become "012" or
    // "120".
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab); // leaving the cell
}
} // namespace

// Qt Test calls the private slots: initTestCase once, init before every test function and every
// data row, and a slot ending in _data to fill the table its namesake fetches from. m_dir owns the
// championship's temporary folder, which is deleted when the next init puts a new one in its
// place.
class tst_results_window : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Every test starts from a new championship in which weapons 0 and 3 are drawn and the other
    // four are not, so tests may change the database without undoing it. Weapon 0 is fenced
    // further than weapon 3, which stands after round 1.
    void init() {
        m_dir = testing_support::drawnChampionship(0, 4);
        testing_support::seedDrawnWeapon(3, 4);
        testing_support::fenceRounds(0, 2);
        testing_support::fenceRounds(3, 0);
        // Gives each school its own name built from its number, T0, T1 and so on.
        conn().exec("UPDATE Teams SET FullTeamName = 'T' || Team");
        // Ctx() is shared by all tests of the process. Setting the rule here keeps the rule 1 of
        // extraVictoriesUnderRuleOne out of the tests after it, several of which expect the Xtra
        // column hidden.
        Ctx().wdRule = 2;
    }

    void opensOnTheCurrentWeapon() {
        Ctx().curWeapon = 3;
        // The window is not shown in this test: grid, captions, menu marks and colour have to be
        // right as soon as the constructor returns. curWeapon is set first because the constructor
        // picks the weapon from it.
        frmShowResults w(nullptr);
        QCOMPARE(w.hsReport[0]->value(), 3);
        QCOMPARE(w.tabCategory->currentIndex(), 0);
        QCOMPARE(w.lReportName->text(), QString("Women's Saber"));
        QCOMPARE(w.lLastRound->text(), QString("Standings After Round 1"));
        QCOMPARE(w.windowTitle(), QString("Standings - Women's Saber"));
        QCOMPARE(rows(w.fpResults[0]), 24);
        QVERIFY(w.mWeapon[3]->isChecked());
        QCOMPARE(w.mWeapon[3]->text(), QString("Women's Saber"));
        // weaponColor keeps red in the lowest byte, then green, then blue, whereas QRgb has blue
        // lowest. A stored 0x0080FF, for example, is red FF, green 80, blue 00. The mask on both
        // sides drops the alpha byte, so only the colour itself is compared.
        QCOMPARE(w.palette().color(QPalette::Window).rgb() & 0xFFFFFF,
                 QColor(Ctx().weaponColor[3] & 0xFF, (Ctx().weaponColor[3] >> 8) & 0xFF,
                        (Ctx().weaponColor[3] >> 16) & 0xFF)
                         .rgb() &
                     0xFFFFFF);
        QVERIFY(w.bPrint[0]->isEnabled() && w.bPrint[1]->isEnabled());
        QVERIFY(w.bDownload->isEnabled() && w.mDownload->isEnabled());
        QVERIFY(w.bExit->isEnabled());
        QCOMPARE(w.bExit->text(), QString("&Return"));
        QCOMPARE(w.tabCategory->tabText(0), QString("&Individual"));
        QCOMPARE(w.tabCategory->tabText(1), QString("&Team"));
        // The nine columns an official reads, none of them hidden.
        QStringList headings;
        for (int c = 0; c < w.fpResults[0]->model()->columnCount(); ++c) {
            headings << heading(w.fpResults[0], c);
            QVERIFY(!w.fpResults[0]->isColumnHidden(c));
        }
        QCOMPARE(headings, (QStringList{"Place", "Name", "School", "V/B", "Pct.", "TS", "TR", "Ind", "V"}));
        // The test began with weapon 3, so finding 0 after the click on the return button shows
        // that the window hands its weapon back to the shared context.
        w.hsReport[0]->setValue(0);
        w.bExit->click();
        QCOMPARE(int(Ctx().curWeapon), 0);
    }

    void cellsShowTheirTextsWhole() {
        Ctx().curWeapon = 0;
        // More fenced rounds make longer texts, which is what could outgrow a column.
        testing_support::fenceRounds(0, 6); // "15/23" and the like in V/B
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (int index : {0, 1}) {
            w.tabCategory->setCurrentIndex(index);
            QTableView* g = w.fpResults[index];
            // An empty grid would pass the width check below without testing a single text.
            QVERIFY2(rows(g) > 0, qPrintable(QString("grid %1 is empty").arg(index)));
            // Hidden columns are skipped, as their width is 0. The cast below is needed because
            // QTableView declares sizeHintForColumn protected while its base has it public; the
            // call is virtual and still reaches the table's own version.
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c))
                    QVERIFY2(static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c) <= g->columnWidth(c),
                             qPrintable(QString("grid %1, column %2").arg(index).arg(c)));
        }
    }

    void calculateResultsOpensTheWindow() {
        ChildWindows::installDefaults();
        Ctx().curWeapon = 1;
        QString title;
        // ShowResults runs the window modally and returns only once it is closed, so the
        // operator's part is queued beforehand and runs inside the window's own event loop.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmShowResults*>(QApplication::activeModalWidget());
            // With no results window on top, title stays empty and the comparison after the call
            // fails.
            if (!w) return;
            // Read before the key press, so it names the weapon the window opened on, 1, while
            // curWeapon at the end tells the one switched to: Ctrl+5 is weapon 4. The focus widget
            // is asked for again before Escape, since the switch may have moved the focus.
            title = w->windowTitle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_5,
                            Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
        });
        ChildWindows::ShowResults(nullptr);
        QCOMPARE(title, QString("Standings - Men's Foil"));
        QCOMPARE(int(Ctx().curWeapon), 4); // the weapon last shown
    }

    void weaponKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The weapon expected after the key. The window opens on weapon 0, so a 0 in a row means
        // that the key changed nothing; for the same reason there is no row for Ctrl+1, which
        // would look the same as an ignored key.
        QTest::addColumn<int>("weapon");
        QTest::newRow("ctrl 4") << int(Qt::Key_4) << int(Qt::ControlModifier) << 3;
        QTest::newRow("ctrl keypad 4")
            << int(Qt::Key_4) << int(Qt::ControlModifier | Qt::KeypadModifier) << 3;
        QTest::newRow("ctrl 6") << int(Qt::Key_6) << int(Qt::ControlModifier) << 5;
        QTest::newRow("4 alone") << int(Qt::Key_4) << int(Qt::NoModifier) << 0;
        QTest::newRow("ctrl shift 4") << int(Qt::Key_4) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("ctrl 7") << int(Qt::Key_7) << int(Qt::ControlModifier) << 0;
    }
    void weaponKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, weapon);
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Keys go where an operator's would, to the focused child, so this also covers a grid that
        // might swallow them. The window itself stands in when nothing has the focus.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.hsReport[0]->value(), weapon);
        QCOMPARE(w.lReportName->text(), Ctx().weaponNames[size_t(weapon)]);
        QCOMPARE(w.currentWeapon(), weapon);
        QVERIFY(w.mWeapon[size_t(weapon)]->isChecked());
    }

    // Weapons switched while another program commits between the keys: every grid shows what a cold
    // computation gives of the file as it is at that key, and the team tables afterwards too.
    void weaponKeysWhileAnotherProgramCommits() {
        testing_support::fenceRounds(0, 6);
        testing_support::fenceRounds(3, 3);
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A second connection to the same database file plays the other program. Its changes do
        // not pass through the connection the window reads with.
        db::Connection other;
        other.open(conn().path());
        // Weapon 3 comes up three times and weapon 0 twice, with undrawn weapons between, so
        // tables computed earlier are shown again after their data has changed.
        const int keys[] = {Qt::Key_4, Qt::Key_1, Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_1, Qt::Key_4};
        // Moves the quarter of the fencers whose touches change: with n = 0 it is numbers 0, 4, 8
        // and so on, with n = 1 it is 3, 7, 11. Touches go up by one and wrap from 5 to 0, so they
        // stay within a bout's range.
        int n = 0;
        for (int key : keys) {
            // Qt numbers the digit keys consecutively, so Key_4 - Key_1 = 3, the weapon that
            // Ctrl+4 selects.
            const int weapon = key - Qt::Key_1;
            // Touches and a school's name change at every key: the rows and the shared rows.
            other.exec("UPDATE Results SET Touches = (Touches + 1) % 6 WHERE Weapon IN (0, 3) AND "
                       "(FencerNumber + ?) % 4 = 0",
                       {n});
            // n is raised here, in the second statement, so both updates of one key use the same
            // value. As it is part of the name, no school gets the same name twice: S2-0, then
            // S2-1.
            other.exec("UPDATE Teams SET MediumTeamName = 'S' || Team || '-' || ?", {n++});
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
            QCOMPARE(w.currentWeapon(), weapon);
            // Called only after the window has answered the key. The window thus had to cope with
            // whatever the engine was keeping, and just the figures it is compared with are
            // computed cold.
            standings::TheEngine().forget();
            const standings::IndividualStandings cold =
                standings::ShowIndividual(conn(), weapon, w.options());
            QCOMPARE(w.lLastRound->text(), cold.roundStatus);
            QCOMPARE(rows(w.fpResults[0]), int(cold.rows.size()));
            for (int r = 0; r < int(cold.rows.size()); ++r)
                for (int c = 0; c < IndCol::ColumnCount; ++c)
                    QCOMPARE(cell(w.fpResults[0], r, c),
                             IndCol::text(cold.rows[size_t(r)], IndCol::Column(c)));
        }
        // One more change before the tab is switched, so that team figures worked out earlier
        // cannot pass for current ones.
        other.exec("UPDATE Results SET Touches = 0 WHERE Weapon = 3 AND FencerNumber = 1");
        QTest::keyClick(w.tabCategory->tabBar(), Qt::Key_Right);
        standings::TheEngine().forget();
        // Table 0 is the combined one, which the team tab shows as its scroll bar has not been
        // moved. The comparison stops before Xtra, a column hidden under rule 2.
        const standings::TeamTable cold = standings::ShowTeams(conn(), 0, w.options());
        QCOMPARE(rows(w.fpResults[1]), int(cold.rows.size()));
        for (int r = 0; r < int(cold.rows.size()); ++r)
            for (int c = 0; c < TeamCol::Xtra; ++c)
                QCOMPARE(cell(w.fpResults[1], r, c), TeamCol::text(cold.rows[size_t(r)], TeamCol::Column(c)));
    }

    void teamTab() {
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // An arrow key on the tab bar changes the page as an operator without a mouse would. The
        // next lines check what goes with the page: weapon menu, second print button, captions and
        // background all follow the tab.
        QTest::keyClick(w.tabCategory->tabBar(), Qt::Key_Right);
        QCOMPARE(w.tabCategory->currentIndex(), 1);
        QVERIFY(!w.mWeaponHdr->menuAction()->isEnabled());
        QVERIFY(!w.bPrint[1]->isEnabled());
        QCOMPARE(w.lReportName->text(), QString("Teams"));
        QVERIFY(w.lLastRound->text().isEmpty());
        QCOMPARE(w.windowTitle(), QString("Standings - Teams"));
        QCOMPARE(rows(w.fpResults[1]), 4);
        QCOMPARE(w.fpResults[1]->model()->columnCount(), 11);
        QCOMPARE(heading(w.fpResults[1], TeamCol::Weapon0), QString("MS"));
        QCOMPARE(heading(w.fpResults[1], TeamCol::Weapon5), QString("WE"));
        QVERIFY(w.fpResults[1]->isColumnHidden(TeamCol::Xtra)); // no Xtra under rule 2
        for (int c = 0; c < TeamCol::Xtra; ++c)
            QVERIFY(!w.fpResults[1]->isColumnHidden(c));
        QCOMPARE(cell(w.fpResults[1], 0, 0), QString("1"));
        QVERIFY(cell(w.fpResults[1], 1, 1).endsWith(')'));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xFF));
        // The team tab's scroll bar chooses the table: 0 all schools, 1 men, 2 women. It is
        // separate from hsReport[0], which chooses the weapon of the individual tab.
        w.hsReport[1]->setValue(1);
        QCOMPARE(w.lReportName->text(), QString("Men's Teams"));
        w.hsReport[1]->setValue(2);
        QCOMPARE(w.lReportName->text(), QString("Women's Teams"));
        // Going back must enable the weapon menu again, not only disable it on the way out.
        QTest::keyClick(w.tabCategory->tabBar(), Qt::Key_Left);
        QVERIFY(w.mWeaponHdr->menuAction()->isEnabled());
    }

    // On the team tab a weapon key brings the individual tab up with that weapon.
    void weaponKeysOnTheTeamTab_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Position of the team tab's scroll bar before the key; teamTable is the caption belonging
        // to it, checked once the tab is back on top.
        QTest::addColumn<int>("teamKind");
        QTest::addColumn<QString>("teamTable");
        QTest::addColumn<int>("weapon");
        QTest::addColumn<int>("fencers"); // weapons 0 and 3 are drawn
        QTest::newRow("ctrl 4, women's teams")
            << int(Qt::Key_4) << int(Qt::ControlModifier) << 2 << "Women's Teams" << 3 << 24;
        // The individual tab's bar already stands at 0 here, and a Qt scroll bar sends no
        // valueChanged when it is set to the value it has. The tab has to come up all the same.
        QTest::newRow("ctrl 1, the weapon on the bar")
            << int(Qt::Key_1) << int(Qt::ControlModifier) << 0 << "Teams" << 0 << 24;
        // Weapon 1 is not drawn, so the individual tab must come up with an empty grid and not
        // with the rows of the weapon shown before.
        QTest::newRow("ctrl keypad 2, men's teams")
            << int(Qt::Key_2) << int(Qt::ControlModifier | Qt::KeypadModifier) << 1 << "Men's Teams" << 1
            << 0;
    }
    void weaponKeysOnTheTeamTab() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, teamKind);
        QFETCH(QString, teamTable);
        QFETCH(int, weapon);
        QFETCH(int, fencers);
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.tabCategory->tabBar(), Qt::Key_Right);
        w.hsReport[1]->setValue(teamKind);
        // Kept so that the return to the team tab can be checked against the table it showed
        // before the weapon key.
        const int teamRows = rows(w.fpResults[1]);
        QVERIFY(teamRows > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // currentIndex is the tab on screen and currentTab the window's own answer; the two must
        // agree.
        QCOMPARE(w.tabCategory->currentIndex(), 0);
        QCOMPARE(w.currentTab(), 0);
        QCOMPARE(w.currentWeapon(), weapon);
        QCOMPARE(w.hsReport[0]->value(), weapon);
        QCOMPARE(w.lReportName->text(), Ctx().weaponNames[size_t(weapon)]);
        QCOMPARE(w.windowTitle(), "Standings - " + Ctx().weaponNames[size_t(weapon)]);
        QCOMPARE(w.lLastRound->text(), standings::RoundStatus(conn(), weapon));
        QCOMPARE(rows(w.fpResults[0]), fencers);
        QCOMPARE(w.individual().weapon, weapon);
        QVERIFY(w.mWeapon[size_t(weapon)]->isChecked());
        QVERIFY(w.mWeaponHdr->menuAction()->isEnabled());
        QVERIFY(w.bPrint[1]->isEnabled());
        // The team tab shows its table again when it comes back on top.
        QCOMPARE(w.hsReport[1]->value(), teamKind);
        QTest::keyClick(w.tabCategory->tabBar(), Qt::Key_Right);
        QCOMPARE(rows(w.fpResults[1]), teamRows);
        QCOMPARE(w.lReportName->text(), teamTable);
    }

    void extraVictoriesUnderRuleOne() {
        // Has to precede the window, which is built under this rule. Rule 1 is what brings the
        // Xtra column out and makes its cells editable.
        Ctx().wdRule = 1;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.tabCategory->setCurrentIndex(1);
        // The men's table. Its extra victories are stored in MExtras, apart from the Extras
        // column, which must still be 0 further down.
        w.hsReport[1]->setValue(1);
        QTableView* g = w.fpResults[1];
        QVERIFY(!g->isColumnHidden(TeamCol::Xtra));
        QCOMPARE(heading(g, TeamCol::Xtra), QString("Xtra"));
        // The school in last place has the most room to rise, so 12 added victories can show that
        // the table is ranked again. From here on it is known by its number, since its row may
        // change.
        const int last = rows(g) - 1;
        const int team = w.teams().rows[size_t(last)].team;
        const int before = cell(g, last, TeamCol::Total).toInt();
        // Reads the database directly, so a value that only reached the grid does not count as
        // stored.
        auto stored = [&] {
            return conn().scalar("SELECT MExtras FROM Teams WHERE Team = ?", {team}).toInt();
        };

        // Outside 0 to 12: refused with the range named, nothing stored, the cell as it was.
        for (const char* refused : {"13", "40", "300", "-1", "2.5"}) {
            // Emptied for each value, so that the message found afterwards belongs to this entry
            // and not to the one before.
            MessageBoxes::clear();
            typeInto(g, rowOfTeam(w, team), 10, refused);
            QCOMPARE(MessageBoxes::lastText(),
                     QString("The extra victories must be a whole number from 0 to 12."));
            QCOMPARE(stored(), 0);
            QCOMPARE(cell(g, rowOfTeam(w, team), 10), QString("0"));
            QCOMPARE(cell(g, rowOfTeam(w, team), 2), QString::number(before));
        }

        MessageBoxes::clear();
        typeInto(g, rowOfTeam(w, team), 10, "12");
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(stored(), 12);
        // Looked up after the edit, as the school may have moved. Its total must have grown by
        // exactly the 12 entered, from before to before + 12.
        const int r = rowOfTeam(w, team);
        QCOMPARE(cell(g, r, 2), QString::number(before + 12));
        // Ranked again: no school below it has more.
        for (int k = r + 1; k < rows(g); ++k)
            QVERIFY(cell(g, k, 2).toInt() <= before + 12);
        QCOMPARE(conn().scalar("SELECT Extras FROM Teams WHERE Team = ?", {team}).toInt(), 0);

        // Typing the loaded value back stores it too.
        typeInto(g, rowOfTeam(w, team), 10, "0");
        QCOMPARE(stored(), 0);
        QCOMPARE(cell(g, rowOfTeam(w, team), 2), QString::number(before));

        // A write the database refuses is reported and leaves the cell and the total as they were.
        conn().exec(
            "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Teams BEGIN SELECT RAISE(ABORT, 'locked'); END");
        // The trigger is temporary and so exists only on conn(); the refusal shows that the window
        // writes through that connection. RAISE(ABORT) makes the UPDATE fail and undoes what it
        // had changed.
        typeInto(g, rowOfTeam(w, team), 10, "5");
        QVERIFY(MessageBoxes::lastText().startsWith("The extra victories could not be saved."));
        QCOMPARE(cell(g, rowOfTeam(w, team), 10), QString("0"));
        QCOMPARE(cell(g, rowOfTeam(w, team), 2), QString::number(before));
        // Dropped before the next edit, which has to be stored.
        conn().exec("DROP TRIGGER refuse");

        // A recomputation reads the stored value.
        typeInto(g, rowOfTeam(w, team), 10, "3");
        // Away and back again, because setting the bar to the 1 it already has would send no
        // signal and compute nothing.
        w.hsReport[1]->setValue(0);
        w.hsReport[1]->setValue(1);
        QCOMPARE(cell(g, rowOfTeam(w, team), 10), QString("3"));
        QCOMPARE(w.teams().rows[size_t(rowOfTeam(w, team))].loadedExtras, 3);
    }

    void xtraIsNotEditableUnderOtherRules() {
        frmShowResults w(nullptr);
        w.tabCategory->setCurrentIndex(1);
        QAbstractItemModel* m = w.fpResults[1]->model();
        // Without a row the indexes below would be invalid and would lack the editable flag for
        // that reason alone. The rule here is the 2 that init sets.
        QVERIFY(m->rowCount() > 0);
        QVERIFY(!(m->flags(m->index(0, TeamCol::Xtra)) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(m->index(0, TeamCol::School)) & Qt::ItemIsEditable));
    }

    void doubleClickOpensTheSheet() {
        Ctx().curWeapon = 3;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView* g = w.fpResults[0];
        const int row = 2;
        // Taken from the computed rows before the click, so the sheet's fencer is compared with
        // the one the clicked row really holds.
        const int fencer = w.individual().rows[size_t(row)].fencerNumber.toInt();
        // -1 is neither a fencer nor a weapon, so both comparisons fail if no sheet opens.
        int shown = -1, weapon = -1;
        QString title;
        // Queued before the double click because the sheet is modal: doubleClickCell does not
        // return until the sheet has been closed from inside its event loop.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<frmConfirmInd*>(QApplication::activeModalWidget());
            if (!sheet) return;
            shown = sheet->shownFencer();
            weapon = sheet->shownWeapon();
            title = sheet->windowTitle();
            QTest::keyClick(sheet, Qt::Key_Q); // any character closes it
        });
        doubleClickCell(g, row, 1);
        QCOMPARE(shown, fencer);
        QCOMPARE(weapon, 3);
        QCOMPARE(title, QString("Confirm Results"));
        // Other columns, the heading row and the team grid open nothing.
        bool opened = false;
        // Notes and closes whatever modal window is on top when the event loop next runs. That is
        // the loop of the window itself if a click has opened one, and otherwise the loop of
        // qWait.
        auto watch = [&] {
            QTimer::singleShot(0, [&] {
                if (QWidget* m = QApplication::activeModalWidget()) {
                    opened = true;
                    m->close();
                }
            });
        };
        watch();
        doubleClickCell(g, row, 3);
        QTest::qWait(20);
        QHeaderView* header = g->horizontalHeader();
        // Five pixels into the heading of column 1, the column whose cells do open the sheet, so a
        // mix-up of heading and first row would show.
        const QPoint heading(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, heading);
        QTest::qWait(20);
        w.fpResults_DblClick(0, 2, 0);
        QTest::qWait(20);
        QVERIFY(!opened);
    }

    void copyToClipboard() {
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        // Weapon 0 is computed before the window opens too, so that it opens at the table's size.
        QCOMPARE(rows(w.fpResults[0]), 24);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Remembered to prove later that copying altered only the clipboard text and not the
        // model.
        const QString vb = cell(w.fpResults[0], 0, 3);
        QVERIFY(vb.contains('/'));
        w.mRCCopyClip_Click(0);
        // SkipEmptyParts drops the empty piece after a closing line break, which would otherwise
        // count as a 25th line.
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 24);
        // Place to Ind as shown, with "of" for the slash; the grid keeps its slash.
        QStringList shown;
        // Eight of the nine columns: V, the last, is not copied. As the list starts at column 0, a
        // column number is also its position in the list, which the next step relies on: "15/23"
        // in V/B becomes "15 of 23".
        for (int c = IndCol::Place; c <= IndCol::Ind; ++c)
            shown << cell(w.fpResults[0], 0, c);
        shown[IndCol::VB].replace("/", " of ");
        QCOMPARE(lines[0].split('\t'), shown);
        QCOMPARE(cell(w.fpResults[0], 0, 3), vb);
        w.tabCategory->setCurrentIndex(1);
        w.mRCCopyClip_Click(1);
        const QStringList teamLines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(teamLines.size(), 4);
        // Every team column, Xtra too while it is not shown, then the sort total, name, number and the
        // extra victories as loaded.
        const standings::TeamRow& top = w.teams().rows[0];
        // Built from the grid's 11 columns and four values of the computed row, 15 fields in all.
        QStringList team;
        for (int c = TeamCol::Place; c < TeamCol::ColumnCount; ++c)
            team << cell(w.fpResults[1], 0, c);
        team << QString::number(top.totalNumber) << top.name << QString::number(top.team)
             << QString::number(top.loadedExtras);
        QCOMPARE(teamLines[0].split('\t'), team);
        QCOMPARE(team.size(), 15);
    }

    void activationRecomputes() {
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(rowOfName(w.fpResults[0], "First5 Last5") >= 0);
        // Written behind the window's back. Nothing tells the grid about it until the window is
        // activated; -1 marks the fencer as excluded and 0 takes him back in.
        conn().exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 5");
        w.Form_Activate();
        QCOMPARE(rowOfName(w.fpResults[0], "First5 Last5"), -1);
        // 24 fencers less the excluded one.
        QCOMPARE(rows(w.fpResults[0]), 23);
        conn().exec("UPDATE Roster SET Excluded = 0 WHERE Weapon = 0 AND FencerNumber = 5");
        w.Form_Activate();
        QVERIFY(rowOfName(w.fpResults[0], "First5 Last5") >= 0);
    }

    void finalFourOnTop() {
        conn().exec("UPDATE Roster SET Advanced = -1 WHERE Weapon = 0 AND FencerNumber IN (20, 21, 22, 23)");
        // Fencers 20 and 21 win bouts 0 and 1, and 21 beats 20 in bout 10. Bout 11 pairs the two
        // losers, 23 and 22, but its score is empty and its winner, 99, is none of the four.
        conn().exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) VALUES "
                    "(0, 0, 20, 23, 20, '15-3'), (0, 1, 22, 21, 21, '15-4'), (0, 10, 20, 21, 21, '15-14'), "
                    "(0, 11, 23, 22, 99, '')");
        // With no bout for third place the losers of bouts 0 and 1 share it. The rows therefore
        // read 1, 2, 3T, 3T, and the next fencer is 5, not 4. Set before the window computes its
        // table.
        Ctx().bronzeBout = false;
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(cell(w.fpResults[0], 0, 0), QString("1"));
        QCOMPARE(w.individual().rows[0].fencerNumber, QString("21"));
        QCOMPARE(cell(w.fpResults[0], 2, 0), QString("3T"));
        QCOMPARE(cell(w.fpResults[0], 4, 0), QString("5"));
        QCOMPARE(w.lLastRound->text(), QString("Final Standings"));
        QVERIFY(w.individual().finalFour.finalFourSummary.startsWith(
            "ZEVA Champion:   First21 Last21 def. First20 Last20, 15-14"));
        // The summary is laid out as plain text in lines and columns; the preformatted element
        // keeps its spacing in a tool tip, and escaping keeps names from being read as markup.
        QCOMPARE(w.lLastRound->toolTip(),
                 "<pre>" + w.individual().finalFour.finalFourSummary.toHtmlEscaped() + "</pre>");
        // A name with markup stays text in the summary shown.
        conn().exec("UPDATE Roster SET FName = '<b>Bo' WHERE Weapon = 0 AND FencerNumber = 21");
        w.Form_Activate();
        QVERIFY(w.lLastRound->toolTip().contains("&lt;b&gt;Bo Last21"));
    }

    // ---- the confirmation sheet ----

    void sheetInBoutOrder() {
        // Fills BoutOrder for weapon 0. The sheet then lists the pool in that order;
        // sheetInScheduleOrderWithTotals leaves this step out and gets the schedule's order.
        BuildBoutOrder(0);
        testing_support::storeBout(0, 0, 1, 5, 2);
        frmConfirmInd sheet(nullptr, 0, 0);
        QCOMPARE(sheet.lThisFencerName->text(),
                 QString("First0 Last0 (%1)")
                     .arg(conn().scalar("SELECT Abbreviation FROM Teams WHERE Team = 0").toString()));
        QCOMPARE(sheet.lWeaponName->text(), QString("Men's Saber"));
        // The pool bouts in the pool's bout order, then the duals round by round.
        auto order =
            conn().query("SELECT RO1.FName || ' ' || RO1.LName FROM BoutOrder INNER JOIN Roster AS RO1 "
                         "ON RO1.Weapon = 0 AND RO1.\"Group\" = BoutOrder.OpponentGroup AND RO1.Subgroup = "
                         "BoutOrder.OpponentSubgroup WHERE BoutOrder.Weapon = 0 AND BoutOrder.\"Group\" = 0 "
                         "AND BoutOrder.Subgroup = 0 ORDER BY BtOrder");
        for (int i = 0; i < 23; ++i) {
            QVERIFY(order.next());
            QCOMPARE(sheet.lFencerName[size_t(i)]->text(), order.text(0));
            QCOMPARE(sheet.lRound[size_t(i)]->text(), QString::number(i < 5 ? 1 : (i - 5) / 3 + 2));
        }
        // The sheet has more lines than this fencer has bouts; an unused one must be blank.
        QVERIFY(sheet.lRound[23]->text().isEmpty());
        QVERIFY(sheet.lFencerName[23]->text().isEmpty());
    }

    void sheetInScheduleOrderWithTotals() {
        // Clears the bouts fenced by init, so the totals come from the three bouts stored here.
        // The second is entered from fencer 2's side, 5-3, and has to appear as 3-5, a loss, on
        // the sheet of fencer 0.
        conn().exec("DELETE FROM Results");
        testing_support::storeBout(0, 0, 1, 5, 2);
        testing_support::storeBout(0, 2, 0, 5, 3);
        conn().exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES "
                    "(0, 0, 3, 0, 4), (0, 3, 0, 0, 4)"); // both rows, no winner
        frmConfirmInd sheet(nullptr, 0, 0);
        QStringList names;
        for (int i = 0; i < 5; ++i)
            names << sheet.lRound[size_t(i)]->text() + " " + sheet.lFencerName[size_t(i)]->text();
        QCOMPARE(names, QStringList({"1 First1 Last1", "1 First2 Last2", "1 First3 Last3", "1 First4 Last4",
                                     "1 First5 Last5"}));
        QCOMPARE(sheet.lVictory[0]->text(), QString("W"));
        QCOMPARE(sheet.lScore[0]->text(), QString("5-2"));
        QVERIFY(sheet.lFencerName[0]->font().bold());
        QCOMPARE(sheet.lFencerName[0]->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
        QCOMPARE(sheet.lVictory[1]->text(), QString("L"));
        QCOMPARE(sheet.lFencerName[1]->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
        QVERIFY(sheet.lVictory[2]->text().isEmpty());
        QCOMPARE(sheet.lScore[2]->text(), QString("4-4"));
        QVERIFY(!sheet.lFencerName[2]->font().bold());
        // isHidden and not isVisible: the sheet is never shown here, so isVisible would be false
        // for every label, whereas isHidden is true only for those hidden on purpose. Bout 3
        // onward in this pool has not been fenced.
        QVERIFY(sheet.lVictory[3]->isHidden());
        QVERIFY(sheet.lScore[3]->isHidden());
        // One won and one lost; the bout without a winner counts for neither. Its touches do
        // count: 5 + 3 + 4 = 12 given, 2 + 5 + 4 = 11 received, which makes the indicator +1.
        QCOMPARE(sheet.lTotalVictory->text(), QString("1-1"));
        QCOMPARE(sheet.lTotalScore->text(), QString("12-11"));
        QCOMPARE(sheet.lInd->text(), QString("+1"));
        QVERIFY(!sheet.lTotalVictory->isHidden());
        // The next round: the three fencers of the paired group by place.
        QCOMPARE(sheet.lRound[5]->text(), QString("2"));
    }

    void sheetMenus() {
        // Group and subgroup 99 leave this fencer undrawn. He stays on the roster and in the
        // fencer menu but has no opponents to list.
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 3 AND FencerNumber = 0");
        conn().exec("UPDATE Roster SET LName = 'Aaron' WHERE Weapon = 3 AND FencerNumber = 0");
        conn().exec(
            "UPDATE Roster SET LName = 'aardvark', FName = 'Ann & Bo' WHERE Weapon = 3 AND FencerNumber = 7");
        Ctx().curWeapon = 3;
        // Counts runs of the queued checks. If the sheet never came up they would be skipped
        // silently, and the comparison after ConfirmInd is what notices that.
        int seen = 0;
        ChildWindows::installDefaults();
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<frmConfirmInd*>(QApplication::activeModalWidget());
            if (!sheet) return;
            ++seen;
            // Alphabetical regardless of case: aardvark before Aaron.
            QCOMPARE(sheet->shownFencer(), 7);
            QVERIFY(sheet->mFencer[0]->isChecked());
            // In a menu text a single ampersand marks the shortcut letter, so a real one must be
            // doubled. The name label on the sheet shows the single one, without the surname-first
            // order of the menu.
            QVERIFY(sheet->mFencer[0]->text().startsWith("aardvark, Ann && Bo ("));
            QVERIFY(sheet->lThisFencerName->text().startsWith("Ann & Bo aardvark ("));
            sheet->mFencer_Click(1); // Aaron, not drawn: nothing to show
            QCOMPARE(sheet->shownFencer(), 0);
            QCOMPARE(sheet->lFencerName[0]->text(), QString("NO RESULTS"));
            QVERIFY(sheet->lFencerName[0]->font().italic());
            QVERIFY(sheet->lTotalVictory->isHidden());
            QVERIFY(sheet->lFencerName[1]->text().isEmpty());
            QVERIFY(sheet->lScore[0]->isHidden());
            // Without fencers there is nobody to choose, so the menu is disabled and the name
            // cleared. Changing to a drawn weapon must enable it again.
            sheet->mWeapon_Click(1); // a weapon without fencers
            QVERIFY(!sheet->mFencerHdr->isEnabled());
            QVERIFY(sheet->lThisFencerName->text().isEmpty());
            sheet->mWeapon_Click(0);
            QVERIFY(sheet->mFencerHdr->isEnabled());
            QCOMPARE(sheet->lWeaponName->text(), QString("Men's Saber"));
            QTest::keyClick(sheet, Qt::Key_Down); // no character: stays open
            QVERIFY(sheet->isVisible());
            // Ends the modal sheet, so that ConfirmInd returns.
            QTest::keyClick(sheet, Qt::Key_Escape);
        });
        ChildWindows::ConfirmInd(nullptr);
        QCOMPARE(seen, 1);
    }

    void formatFencerName_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("last, first (abbr)") << "Last, First (ABC)"
                                            << "First Last (ABC)";
        // The result is first name, space, last name, space, then the part in parentheses. Any
        // part may be empty but the spaces remain: here one is left at the end, and in the row
        // without a comma the missing last name leaves two in the middle.
        QTest::newRow("no parenthesis") << "Last, First"
                                        << "First Last ";
        QTest::newRow("no comma") << "Only (X)"
                                  << "Only  (X)";
    }
    void formatFencerName() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(confirm::FormatFencerName(caption), name);
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_results_window)
#include "tst_results_window.moc"

// The print-choice dialog: its state when it opens, its enabling rules and its answers.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/results/frmChooseResults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// Flag 0 becomes the leftmost character, so a tick on slot 3 of 6 reads "000100". The array must
// hold at least n flags, as no length is checked here.
QString bits(const bool* b, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += b[i] ? u'1' : u'0';
    return s;
}

// Flattens the whole answer into one string, so a single comparison covers ticks, grid, final and
// announce together. The weapon captions are left out; chooseModal compares one of them on its
// own.
QString describe(const std::optional<standings::PrintChoice>& c) {
    if (!c) return "cancelled";
    return QString("ind=%1 slots=%2 teams=%3 grid=%4 final=%5 announce=%6")
        .arg(c->indQuery(), bits(c->weapons.data(), 6), bits(c->teams.data(), 3))
        .arg(int(c->grid))
        .arg(int(c->final))
        .arg(int(c->announce));
}

// The enabled state of the grid box, the final box and the three answering commands.
QString enabled(const frmChooseResults& d) {
    // The three command digits stand for bPrint[0], bPrint[1] and mPrint in that order, so "111"
    // means both buttons and the menu entry can be used.
    return QString("grid:%1 final:%2 commands:%3%4%5")
        .arg(int(d.cbGrid->isEnabled()))
        .arg(int(d.cbFinal->isEnabled()))
        .arg(int(d.bPrint[0]->isEnabled()))
        .arg(int(d.bPrint[1]->isEnabled()))
        .arg(int(d.mPrint->isEnabled()));
}

} // namespace

// Drives the dialog through its own widgets and compares strings made by the helpers above. Qt
// Test runs a function once for each row of its _data partner.
class tst_choose_results : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { initTestEnvironment(); }
    // Runs before every data row, not just once per function. The new championship is built before
    // the assignment deletes the previous directory.
    void init() { m_dir = freshChampionship(); }

    void opens_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("state");
        QTest::newRow("individual tab, weapon 3") << 3 << "000100"
                                                  << "grid:1 final:1 commands:111";
        // Preset -1 ticks no weapon, which disables the grid box. The final box and the commands
        // stay enabled because team box 0 is ticked from the start.
        QTest::newRow("team tab") << -1 << "000000"
                                  << "grid:0 final:1 commands:111";
    }
    void opens() {
        QFETCH(int, preset);
        QFETCH(QString, ticked);
        QFETCH(QString, state);
        frmChooseResults d(nullptr, preset);
        QCOMPARE(d.windowTitle(), QString("Print Results"));
        bool t[6];
        for (int i = 0; i < 6; ++i)
            t[i] = d.cbIndSlot[i]->isChecked();
        QCOMPARE(bits(t, 6), ticked);
        QCOMPARE(enabled(d), state);
        QVERIFY(d.cbGrid->isChecked()); // greyed out from the team tab, still ticked
        QVERIFY(d.cbTeam[0]->isChecked());
        QVERIFY(!d.cbTeam[1]->isChecked() && !d.cbTeam[2]->isChecked() && !d.cbFinal->isChecked());
        // Slot i must carry the name stored for weapon i, so a slot index can be used as a weapon
        // number.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(d.cbIndSlot[i]->text(),
                     Ctx().dbConn.scalar("SELECT WeaponName FROM Weapons WHERE Weapon = ?", {i}).toString());
        QCOMPARE(d.cbTeam[1]->text(), QString("&Men's Teams"));
        QCOMPARE(d.cbTeam[2]->text(), QString("&Women's Teams"));
        // The default button is the announcing one, which is why the "enter" row in answers_data
        // expects announce=1.
        QVERIFY(d.bPrint[1]->isDefault());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.cbIndSlot[0]));
    }

    void teamCaptions_data() {
        QTest::addColumn<QString>("men");
        QTest::addColumn<QString>("women");
        QTest::addColumn<QString>("menCaption");
        QTest::addColumn<QString>("womenCaption");
        QTest::newRow("new database") << "Men's Saber"
                                      << "Women's Saber"
                                      << "&Men's Teams"
                                      << "&Women's Teams";
        // The expected captions match a name cut to seven characters, with a name beginning with
        // "Men" becoming "Men's". "Ladies Sabre" gives "Ladies " including its space, and " Teams"
        // then brings a second one.
        QTest::newRow("Men without apostrophe") << "Mens Sabre"
                                                << "Ladies Sabre"
                                                << "&Men's Teams"
                                                << "&Ladies  Teams";
        // "Open" is shorter than the cut and is used whole. "Menace" shows that the three letters
        // "Men" are enough, also for the second team box.
        QTest::newRow("short names") << "Open"
                                     << "Menace"
                                     << "&Open Teams"
                                     << "&Men's Teams";
    }
    void teamCaptions() {
        QFETCH(QString, men);
        QFETCH(QString, women);
        QFETCH(QString, menCaption);
        QFETCH(QString, womenCaption);
        Ctx().dbConn.exec("UPDATE Weapons SET WeaponName = ? WHERE Weapon = 0", {men});
        Ctx().dbConn.exec("UPDATE Weapons SET WeaponName = ? WHERE Weapon = 3", {women});
        // Runs after both updates and before the dialog is built, so that what it loads already
        // has the new names. Weapon 0 names team box 1 and weapon 3 names team box 2.
        ReloadChampionshipWeapons();
        frmChooseResults d(nullptr, 0);
        QCOMPARE(d.cbTeam[1]->text(), menCaption);
        QCOMPARE(d.cbTeam[2]->text(), womenCaption);
        // The weapon box shows the full name, even where the team caption is shortened.
        QCOMPARE(d.cbIndSlot[3]->text(), women);
    }

    // Actions: wN / tN click a weapon or team box, "f" the final box, "g" the grid box,
    // "sel" Select/Deselect; the last action answers: print, menu, announce, cancel, exit, esc, enter.
    void answers_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("stateBefore");
        QTest::addColumn<QString>("answer");
        QTest::newRow("print at once") << 3 << "print"
                                       << "grid:1 final:1 commands:111"
                                       << "ind=3 slots=000100 teams=100 grid=1 final=0 announce=0";
        // The grid box is disabled here but still ticked, and the answer keeps grid=1. The final
        // box behaves differently, see the "final greyed" row.
        QTest::newRow("from the team tab") << -1 << "print"
                                           << "grid:0 final:1 commands:111"
                                           << "ind= slots=000000 teams=100 grid=1 final=0 announce=0";
        // Clicked in the order 5, 0, 3 but answered as 0,3,5: the list follows the slots, not the
        // clicks.
        QTest::newRow("weapons in ascending order")
            << -1 << "w5 w0 w3 print"
            << "grid:1 final:1 commands:111"
            << "ind=0,3,5 slots=100101 teams=100 grid=1 final=0 announce=0";
        // Preset 2 ticks slot 2, so w2 clears it and t0 clears the team box. No answering action
        // follows, so only the state is compared and the answer column stays empty.
        QTest::newRow("nothing ticked disables the commands") << 2 << "w2 t0"
                                                              << "grid:0 final:0 commands:000"
                                                              << "";
        QTest::newRow("any box enables them again")
            << 2 << "w2 t0 t2 print"
            << "grid:0 final:1 commands:111"
            << "ind= slots=000000 teams=001 grid=1 final=0 announce=0";
        // f ticks the final box, then t0 clears the last team and disables it. Its tick no longer
        // counts: final=0.
        QTest::newRow("final greyed answers 0") << 0 << "f t0 print"
                                                << "grid:1 final:0 commands:111"
                                                << "ind=0 slots=100000 teams=000 grid=1 final=0 announce=0";
        // Ticking team 1 enables the final box again, and the tick made before it was disabled
        // counts once more.
        QTest::newRow("final enabled again answers 1")
            << 0 << "f t0 t1 print"
            << "grid:1 final:1 commands:111"
            << "ind=0 slots=100000 teams=010 grid=1 final=1 announce=0";
        // With slots 0 and 1 already ticked, sel ticks the remaining four instead of inverting
        // them.
        QTest::newRow("select all ticks six")
            << 1 << "w0 sel print"
            << "grid:1 final:1 commands:111"
            << "ind=0,1,2,3,4,5 slots=111111 teams=100 grid=1 final=0 announce=0";
        QTest::newRow("select all twice clears six") << 1 << "sel sel t0"
                                                     << "grid:0 final:0 commands:000"
                                                     << "";
        QTest::newRow("grid cleared") << 4 << "g print"
                                      << "grid:1 final:1 commands:111"
                                      << "ind=4 slots=000010 teams=100 grid=0 final=0 announce=0";
        QTest::newRow("menu print") << 4 << "menu"
                                    << "grid:1 final:1 commands:111"
                                    << "ind=4 slots=000010 teams=100 grid=1 final=0 announce=0";
        QTest::newRow("announcement script") << 4 << "t2 announce"
                                             << "grid:1 final:1 commands:111"
                                             << "ind=4 slots=000010 teams=101 grid=1 final=0 announce=1";
        // Slot 0 has the focus but stays unticked in the answer: Enter presses the default button
        // and does not toggle the box.
        QTest::newRow("enter on a check box") << 4 << "enter"
                                              << "grid:1 final:1 commands:111"
                                              << "ind=4 slots=000010 teams=100 grid=1 final=0 announce=1";
        QTest::newRow("cancel") << 4 << "w1 cancel"
                                << "grid:1 final:1 commands:111"
                                << "cancelled";
        QTest::newRow("esc") << 4 << "esc"
                             << "grid:1 final:1 commands:111"
                             << "cancelled";
        QTest::newRow("close box") << 4 << "close"
                                   << "grid:1 final:1 commands:111"
                                   << "cancelled";
        QTest::newRow("file exit") << 4 << "exit"
                                   << "grid:1 final:1 commands:111"
                                   << "cancelled";
    }
    void answers() {
        QFETCH(int, preset);
        QFETCH(QString, actions);
        QFETCH(QString, stateBefore);
        QFETCH(QString, answer);
        frmChooseResults d(nullptr, preset);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        QStringList steps = actions.split(' ');
        const QString last = steps.last();
        // Only the last word can answer. It is taken off the list so that the loop below performs
        // just the box clicks.
        const bool answers =
            QStringList{"print", "menu", "announce", "cancel", "exit", "esc", "close", "enter"}.contains(
                last);
        if (answers) steps.removeLast();
        for (const QString& s : steps) {
            if (s == "sel")
                d.bSelectAllInd->click();
            else if (s == "f")
                d.cbFinal->click();
            else if (s == "g")
                d.cbGrid->click();
            else if (s.startsWith('w'))
                d.cbIndSlot[s.mid(1).toInt()]->click();
            else if (s.startsWith('t'))
                d.cbTeam[s.mid(1).toInt()]->click();
        }
        // Compared before the answering action, while the dialog is still open.
        QCOMPARE(enabled(d), stateBefore);
        if (!answers) return;
        if (last == "print")
            d.bPrint[0]->click();
        else if (last == "menu")
            d.mPrint->trigger();
        else if (last == "announce")
            d.bPrint[1]->click();
        else if (last == "cancel")
            d.bCancel->click();
        else if (last == "exit")
            d.mExit->trigger();
        else if (last == "close")
            d.close();
        else {
            // With the focus on a check box, no push button takes over the default role by being
            // focused, so Return reaches bPrint[1].
            d.cbIndSlot[0]->setFocus();
            QTest::keyClick(&d, last == "esc" ? Qt::Key_Escape : Qt::Key_Return);
        }
        QVERIFY(!d.isVisible());
        QCOMPARE(describe(d.answer()), answer);
    }

    // The modal entry: an answer when confirmed, none when cancelled, so the caller keeps its last one.
    void chooseModal() {
        std::optional<standings::PrintChoice> last;
        // choose blocks until the dialog closes, so the clicks are queued beforehand and run from
        // the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<frmChooseResults*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->cbIndSlot[5]->click();
            d->bPrint[0]->click();
        });
        if (auto c = frmChooseResults::choose(nullptr, 0)) last = c;
        QCOMPARE(describe(last), QString("ind=0,5 slots=100001 teams=100 grid=1 final=0 announce=0"));
        // The comparison above returns from the test on a mismatch, so last holds a value here.
        QCOMPARE(last->weaponCaptions[5],
                 Ctx().dbConn.scalar("SELECT WeaponName FROM Weapons WHERE Weapon = 5").toString());
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<frmChooseResults*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->cbTeam[2]->click();
            d->bCancel->click();
        });
        // Opened with preset 1 and team 2 clicked, so a choice leaking out of the cancelled dialog
        // would read ind=1 and teams=101 instead of the kept answer.
        if (auto c = frmChooseResults::choose(nullptr, 1)) last = c;
        QCOMPARE(describe(last), QString("ind=0,5 slots=100001 teams=100 grid=1 final=0 announce=0"));
    }
};

// Supplies main with the application object. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(tst_choose_results)
#include "tst_choose_results.moc"

// The utilities window and the windows it opens: strip names, weapon colours and overrides, the injury
// rule, the full results and the initialisation of results.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ColorDialog.h"
#include "gui/app/MessageBoxes.h"
#include "gui/printing/PrintTarget.h"
#include "gui/setup/frmColors.h"
#include "gui/setup/frmEditReferees.h"
#include "gui/setup/frmEditRegions.h"
#include "gui/setup/frmEditStripNums.h"
#include "gui/setup/frmEditTeamNames.h"
#include "gui/setup/frmUtilities.h"
#include "gui/setup/frmWDRule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
using testing_support::count;
using testing_support::showActive;
using testing_support::storedText;
// Runs fn on the next modal window once its own loop runs, then closes it if fn did not.
void whenModal(std::function<void(QWidget*)> fn) {
    // The timer has to outlive this function, which returns before the window opens. The
    // application owns it until it deletes itself after its one use.
    auto* t = new QTimer(qApp);
    t->setInterval(5);
    // Captures by copy, since fn and t are gone from the stack when the timer fires.
    QObject::connect(t, &QTimer::timeout, [=] {
        QWidget* m = QApplication::activeModalWidget();
        // A window may already count as modal before it is on screen, so polling goes on until it
        // is visible.
        if (!m || !m->isVisible()) return;
        // Stopped before fn runs: fn may process events, and another tick would then run it a
        // second time.
        t->stop();
        t->deleteLater();
        fn(m);
        // Without this the call that opened the window would not return and the test would hang.
        if (m->isVisible()) m->close();
    });
    t->start();
}
// Queues replies in the order in which the message boxes will ask. They must be queued before the
// action that asks.
void answers(std::initializer_list<MessageBoxes::Answer> list) {
    for (MessageBoxes::Answer a : list)
        MessageBoxes::answerNext(a);
}
// The texts of all recorded messages, oldest first, so that a whole dialogue is compared in one
// go.
QStringList texts() {
    QStringList t;
    for (const auto& r : MessageBoxes::history())
        t << r.text;
    return t;
}
} // namespace

// Opens each setup window on a new championship and works it with real mouse and key events.
// Outcomes are checked in several places: the widgets, the database, the loaded state in Ctx()
// and, for colours, the settings. Questions are answered from a queue filled beforehand, and
// nested modal windows are handled by whenModal().
class tst_utilities_windows : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { m_dir = testing_support::freshChampionship(); }
    // Runs after a failed test as well, so a print target installed by one test does not reach the
    // next.
    void cleanup() { print::setTarget(nullptr); }

    // ---- strip names ----
    void stripNamesOpenAndTabOrder() {
        // A second name is shown in parentheses behind the first. Changed before the window opens,
        // because the boxes are filled at opening.
        Ctx().dbConn.exec("UPDATE StripNumbers SET StripName2 = '17' WHERE Weapon = 5 AND StripSet = 3");
        auto w = showActive<frmEditStripNums>();
        QCOMPARE(w->windowTitle(), QString("Edit Strip Names"));
        // Six weapons with four strip sets each. The index is weapon * 10 + set, so it has gaps:
        // box 53 is weapon 5, set 3, although there are just 24 boxes.
        QCOMPARE(w->tStripName.size(), size_t(24));
        QCOMPARE(w->tStripName[0]->text(), QString("1"));
        QCOMPARE(w->tStripName[53]->text(), QString("12 (17)"));
        QVERIFY(!w->bSave->isEnabled() && !w->mSave->isEnabled());
        w->tStripName[3]->setFocus();
        // From the last set of weapon 0 the focus goes to the first set of weapon 1, across the
        // gap in the numbering from 3 to 10.
        QTest::keyClick(w->tStripName[3], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->tStripName[10]);
        w->tStripName[53]->setFocus();
        QTest::keyClick(w->tStripName[53], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->bCancel)); // Save is disabled
    }

    void stripNamesClearAndSave() {
        auto w = showActive<frmEditStripNums>();
        // The refusal comes first, to show that the boxes keep their text when the question is
        // cancelled.
        answers({MessageBoxes::Answer::Cancel});
        QTest::mouseClick(w->bClear, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(), QString("Are you sure?"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Clear Form"));
        // The second button, Cancel, is the default here, so a hasty Return does not clear the
        // form. The question on saving further down has no such default.
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Question |
                                                MessageBoxes::Default::Second);
        QCOMPARE(w->tStripName[22]->text(), QString("11"));
        answers({MessageBoxes::Answer::Ok});
        QTest::mouseClick(w->bClear, Qt::LeftButton);
        QCOMPARE(w->tStripName[22]->text(), QString());
        QVERIFY(w->bSave->isEnabled());
        QCOMPARE(count("SELECT COUNT(*) FROM StripNumbers WHERE StripName = ''"), 0); // nothing written yet
        // The text is split at the parentheses: "A" becomes the first name and "B" the second.
        // What follows the closing parenthesis is dropped, as the stored row shows at the end.
        QTest::keyClicks(w->tStripName[22], "A (B) C");
        // Cancel to "Are you sure?" keeps the window and its edits.
        answers({MessageBoxes::Answer::Cancel});
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Strip Numbers"));
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Question);
        QVERIFY(w->isVisible());
        // No empty names yet, so the clearing is still confined to the window after the refused
        // save.
        QCOMPARE(count("SELECT COUNT(*) FROM StripNumbers WHERE StripName = ''"), 0);
        answers({MessageBoxes::Answer::Ok});
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // 24 boxes were cleared and one was filled again, which leaves 23 rows with both names
        // empty.
        QCOMPARE(count("SELECT COUNT(*) FROM StripNumbers WHERE StripName = '' AND StripName2 = ''"), 23);
        QCOMPARE(
            count("SELECT COUNT(*) FROM StripNumbers WHERE Weapon = 2 AND StripSet = 2 AND StripName = 'A' "
                  "AND StripName2 = 'B'"),
            1);
    }

    void stripNamesTooLong() {
        auto w = showActive<frmEditStripNums>();
        // A valid change in another box, made so that the test can show it is not saved on its
        // own.
        w->tStripName[0]->setText("9");
        // The second name has 11 characters, one over the limit, while the first has just one.
        // Each name is measured by itself.
        w->tStripName[31]->setText("1 (12345678901)");
        answers({MessageBoxes::Answer::Ok});
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        // Box 31 is weapon 3, set 1. The message counts sets from 1 and so calls it Strip Set 2.
        QCOMPARE(MessageBoxes::lastText(),
                 QString("Women's Saber, Strip Set 2: a strip name may have at most 10 characters."));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Cannot save"));
        QVERIFY(w->isVisible());
        QVERIFY(w->bSave->isEnabled());
        // The focus goes to the box that was refused, so the operator can correct it at once.
        QCOMPARE(QApplication::focusWidget(), w->tStripName[31]);
        // The valid "9" was not written either: one bad name stops the whole save.
        QCOMPARE(storedText("SELECT StripName FROM StripNumbers WHERE Weapon = 0 AND StripSet = 0"),
                 QString("1"));
        // A refused save must not leave a transaction open, or later writes would land inside it.
        QVERIFY(!Ctx().dbConn.inTransaction());
    }

    // A strip name pasted with a tab or a line break is refused before anything is written.
    void stripNamesWithControlCharacters() {
        auto w = showActive<frmEditStripNums>();
        w->tStripName[0]->setText("9");
        // The tab stands between the two names, where it could pass for ordinary spacing.
        w->tStripName[31]->setText("1\t(2)");
        answers({MessageBoxes::Answer::Ok});
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(),
                 QString("Women's Saber, Strip Set 2: a strip name must not contain a "
                         "tab, a line break or another control character."));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Cannot save"));
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->tStripName[31]);
        // As with a name that is too long, the valid change in box 0 stays unsaved too.
        QCOMPARE(storedText("SELECT StripName FROM StripNumbers WHERE Weapon = 0 AND StripSet = 0"),
                 QString("1"));
    }

    void stripNamesClosing_data() {
        // The replies in the order of the questions: first whether to save, then, after Yes, the
        // "Are you sure?" of the save itself.
        QTest::addColumn<QList<MessageBoxes::Answer>>("replies");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Cancel stays")
            << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Cancel} << false << "1";
        QTest::newRow("No drops") << QList<MessageBoxes::Answer>{MessageBoxes::Answer::No} << true << "1";
        QTest::newRow("Yes, OK saves")
            << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Yes, MessageBoxes::Answer::Ok} << true
            << "9";
        // Cancelling the second question still closes the window and drops the edit. That differs
        // from the Save button, where the same Cancel keeps the window open.
        QTest::newRow("Yes, Cancel closes unsaved")
            << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Yes, MessageBoxes::Answer::Cancel} << true
            << "1";
    }
    void stripNamesClosing() {
        QFETCH(QList<MessageBoxes::Answer>, replies);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        auto w = showActive<frmEditStripNums>();
        w->tStripName[0]->setText("9");
        for (MessageBoxes::Answer r : replies)
            MessageBoxes::answerNext(r);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(MessageBoxes::history()[0].text,
                 QString("Changes have not been saved. Do you want to save now?"));
        QCOMPARE(MessageBoxes::history()[0].style,
                 MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Warning);
        // As many messages as replies: no question was left out and none came on top.
        QCOMPARE(MessageBoxes::count(), replies.size());
        QCOMPARE(w->isVisible(), !closed);
        QCOMPARE(storedText("SELECT StripName FROM StripNumbers WHERE Weapon = 0 AND StripSet = 0"), stored);
    }

    // ---- weapon colours and overrides ----
    void colorsChosenAndSaved() {
        auto& c = Ctx();
        auto w = showActive<frmColors>();
        QCOMPARE(w->windowTitle(), QString("Assign Weapon Colors"));
        QCOMPARE(w->lWeaponName[4]->text(), QString("Women's Foil"));
        // With nothing stored yet, the box shows the built-in colour.
        QCOMPARE(w->boxColor(1), c.defaultWeaponColor[1]);
        QVERIFY(!w->bSave->isEnabled());

        // Cancelling the dialog keeps the colour; black is refused.
        ColorDialogs::setNextColor(std::nullopt);
        QTest::mouseDClick(w->lWeaponColor[1], Qt::LeftButton);
        QVERIFY(!w->bSave->isEnabled());
        // Black is the number 0, the same number that stands for the built-in colour in the
        // settings, as the end of this test shows.
        ColorDialogs::setNextColor(0x000000);
        QTest::mouseDClick(w->lWeaponColor[1], Qt::LeftButton);
        QCOMPARE(MessageBoxes::lastText(), QString("Black is not a permitted color."));
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning);
        QCOMPARE(MessageBoxes::lastTitle(), MessageBoxes::defaultTitle());
        QCOMPARE(w->boxColor(1), c.defaultWeaponColor[1]);
        QVERIFY(!w->bSave->isEnabled());

        ColorDialogs::setNextColor(0x123456);
        QTest::mouseDClick(w->lWeaponColor[1], Qt::LeftButton);
        QCOMPARE(w->boxColor(1), 0x123456);
        // Colours are kept as numbers with red in the lowest byte: 0x123456 is red 0x56, green
        // 0x34 and blue 0x12. QColor takes red first, hence the reversed order.
        QCOMPARE(w->lWeaponColor[1]->palette().color(QPalette::Window), QColor(0x56, 0x34, 0x12));
        QVERIFY(w->bSave->isEnabled());
        w->cbOverride[4]->click();
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QVERIFY(!w->isVisible());

        QSettings s("Marovane", "ZEVA");
        // The settings count weapons from 1, so index 1 is stored under "Color2".
        QCOMPARE(s.value("Color2").toInt(), 0x123456);
        // Weapon 4 had just its override changed, so no colour is stored for it.
        QVERIFY(!s.contains("Color5"));
        QCOMPARE(c.weaponColor[1], 0x123456);
        // Overrides go to the database and colours to the settings. A set flag is stored as -1, so
        // queries should test for <> 0 and not for 1.
        QCOMPARE(count("SELECT Override FROM Weapons WHERE Weapon = 4"), -1);
        QCOMPARE(count("SELECT COUNT(*) FROM Weapons WHERE Override <> 0"), 1);
        // Saving also updates the loaded state, so the rest of the program sees the change without
        // reading the file again.
        QVERIFY(c.weaponOverride[4]);

        // The next opening shows what was stored; "Restore Default" from the right button.
        auto again = showActive<frmColors>();
        QCOMPARE(again->boxColor(1), 0x123456);
        QVERIFY(again->cbOverride[4]->isChecked());
        QVERIFY(!again->bSave->isEnabled());
        // The release of the right button opens the menu, and the menu remembers which colour box
        // it was opened for.
        QTest::mouseRelease(again->lWeaponColor[1], Qt::RightButton);
        QVERIFY(again->mRClickmnu->isVisible());
        again->mRCRestore->trigger();
        // Triggering the action from code does not close the menu, so the test closes it before
        // going on.
        again->mRClickmnu->close();
        QCOMPARE(again->boxColor(1), c.defaultWeaponColor[1]);
        QVERIFY(again->bSave->isEnabled());
        QTest::mouseClick(again->bSave, Qt::LeftButton);
        QCOMPARE(s.value("Color2").toInt(), 0); // the built-in colour is stored as 0
        QCOMPARE(c.weaponColor[1], c.defaultWeaponColor[1]);
    }

    void colorsByKeyboard() {
        auto w = showActive<frmColors>();
        w->lWeaponColor[2]->setFocus();
        QVERIFY(w->lWeaponColor[2]->hasFocus());
        ColorDialogs::setNextColor(0x00AA00);
        // Return on a focused colour box does what a double click does, so the window can be used
        // without a mouse.
        QTest::keyClick(w->lWeaponColor[2], Qt::Key_Return);
        QCOMPARE(w->boxColor(2), 0x00AA00);
        // Shift+F10 is the usual key for a context menu and opens the same menu as the right
        // button.
        QTest::keyClick(w->lWeaponColor[2], Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(w->mRClickmnu->isVisible());
        w->mRCRestore->trigger();
        w->mRClickmnu->close();
        QCOMPARE(w->boxColor(2), Ctx().defaultWeaponColor[2]);
    }

    void colorsRestoreOnTheDefaultWritesNothing() {
        auto w = showActive<frmColors>();
        QTest::mouseRelease(w->lWeaponColor[3], Qt::LeftButton);
        QVERIFY(!w->mRClickmnu->isVisible()); // only the right button opens the menu
        QTest::mouseRelease(w->lWeaponColor[3], Qt::RightButton);
        w->mRCRestore->trigger();
        w->mRClickmnu->close();
        // Save is enabled although the colour did not change: choosing the command counts as an
        // edit.
        QVERIFY(w->bSave->isEnabled());
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        // Nothing was stored for this weapon before, so no entry is made. Where a colour had been
        // stored, the same command writes 0 over it.
        QVERIFY(!QSettings("Marovane", "ZEVA").contains("Color4"));
    }

    void colorsClosing_data() {
        // Unlike the strip names, Yes saves here without a further question, so one reply is
        // enough for each row.
        QTest::addColumn<MessageBoxes::Answer>("reply");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Cancel keeps the window") << MessageBoxes::Answer::Cancel << false << false;
        QTest::newRow("No discards") << MessageBoxes::Answer::No << true << false;
        QTest::newRow("Yes saves") << MessageBoxes::Answer::Yes << true << true;
    }
    void colorsClosing() {
        QFETCH(MessageBoxes::Answer, reply);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        auto w = showActive<frmColors>();
        w->cbOverride[0]->click();
        MessageBoxes::answerNext(reply);
        w->close(); // the close box asks too
        QCOMPARE(MessageBoxes::lastText(), QString("Changes have not been saved. Do you want to save now?"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Changes"));
        QCOMPARE(w->isVisible(), !closed);
        // The database and the loaded state are both checked, since a save has to change them
        // together and a discard has to leave both alone.
        QCOMPARE(count("SELECT Override FROM Weapons WHERE Weapon = 0"), saved ? -1 : 0);
        QCOMPARE(Ctx().weaponOverride[0], saved);
        // Staying open must also keep the edit that led to the question.
        if (!closed) QVERIFY(w->cbOverride[0]->isChecked());
    }

    // ---- the injury rule ----
    void injuryRuleWindow() {
        auto w = showActive<frmWDRule>();
        QCOMPARE(w->windowTitle(), QString("Injury Withdrawal Handling"));
        QVERIFY(w->rbFormat[2]->isChecked()); // a new file's rule
        // Rule 3 stands above rule 2, and the tab order follows the screen.
        QVERIFY(w->rbFormat[3]->y() < w->rbFormat[2]->y());
        QList<int> order;
        // The focus chain is a ring that also holds other controls. The walk starts at rule 0 and
        // notes each rule button once, until all five have been met.
        for (QWidget* x = w->rbFormat[0]; order.size() < 5; x = x->nextInFocusChain())
            for (const auto& [rule, rb] : w->rbFormat)
                if (x == rb && !order.contains(rule)) order << rule;
        // The keys are rule numbers, not positions. Rules 4 and 5 have no button.
        QCOMPARE(order, (QList<int>{0, 1, 3, 2, 6}));
        // Escape drops the choice without asking, unlike the strip and colour windows: the stored
        // rule is still 2.
        w->rbFormat[6]->click();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(count("SELECT WDRule FROM VersionInfo"), 2);
        auto again = showActive<frmWDRule>();
        again->rbFormat[3]->click();
        QTest::keyClick(again.get(), Qt::Key_Return); // Save is the default button
        QVERIFY(!again->isVisible());
        QCOMPARE(count("SELECT WDRule FROM VersionInfo"), 3);
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(int(Ctx().wdRule), 3);
    }

    void injuryRuleWithoutAButton() {
        // Rule 5 may stand in a file although no button offers it. Both the file and the loaded
        // state are set, so the two agree when the window opens.
        Ctx().dbConn.exec("UPDATE VersionInfo SET WDRule = 5");
        Ctx().wdRule = 5;
        auto w = showActive<frmWDRule>();
        for (const auto& [rule, rb] : w->rbFormat)
            QVERIFY2(!rb->isChecked(), qPrintable(QString::number(rule)));
        // Saving with no button checked closes the window and leaves the rule as it was, rather
        // than writing the -1 that commonly stands for no selection.
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(count("SELECT WDRule FROM VersionInfo"), 5); // never -1
        QCOMPARE(int(Ctx().wdRule), 5);
    }

    // ---- the utilities window ----
    void utilitiesButtonsAndOwners_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        // Whether the opened window has the utilities window as its parent. The schools and
        // regions windows open without one.
        QTest::addColumn<bool>("owned");
        QTest::newRow("schools") << "bEditTeamNames"
                                 << "Edit &Team Names"
                                 << "frmEditTeamNames" << false;
        QTest::newRow("regions") << "bEditRegions"
                                 << "Edit Re&gions"
                                 << "frmEditRegions" << false;
        QTest::newRow("rule") << "bWDRule"
                              << "&Withdrawal Rule"
                              << "frmWDRule" << true;
        QTest::newRow("referees") << "bEditReferees"
                                  << "R&eferees"
                                  << "frmEditReferees" << true;
        QTest::newRow("colours") << "bColors"
                                 << "Wea&pons"
                                 << "frmColors" << true;
        QTest::newRow("strips") << "bStripNums"
                                << "Assign &Strip Numbers"
                                << "frmEditStripNums" << true;
    }
    void utilitiesButtonsAndOwners() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        QFETCH(bool, owned);
        auto u = showActive<frmUtilities>();
        QCOMPARE(u->windowTitle(), QString("Utilities & Reports"));
        auto* b = u->findChild<QPushButton*>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QString opened;
        // A marker that is neither null nor a real window. If no window opened, it would remain
        // and the comparison below would fail, even where a null owner is expected. It is compared
        // but not dereferenced.
        QWidget* owner = reinterpret_cast<QWidget*>(1);
        // Capturing by reference works because the click below returns after the opened window has
        // closed, while these locals still exist.
        whenModal([&](QWidget* m) {
            opened = m->objectName();
            owner = m->parentWidget();
        });
        b->click();
        QCOMPARE(opened, window);
        QCOMPARE(owner, owned ? static_cast<QWidget*>(u.get()) : nullptr);
        QCOMPARE(u->bExit->text(), QString("&Return"));
    }

    void initializationAnswers_data() {
        QTest::addColumn<QList<MessageBoxes::Answer>>("replies");
        QTest::addColumn<QStringList>("questions");
        // Rows expected in Results afterwards: 2 when nothing is erased, 0 otherwise.
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("rosters");
        const QString sure = "Are you sure you want to initialize all results?";
        const QString rosters = "Do you want to erase all rosters?";
        const QString warn = "\r\n\r\nThis action cannot be reversed.";
        const QString nothing = "The data has NOT been initialized.";
        QTest::newRow("No at first") << QList<MessageBoxes::Answer>{MessageBoxes::Answer::No}
                                     << QStringList{sure} << 2 << 24;
        // The third question names what will be lost, so its text depends on the answer about the
        // rosters.
        QTest::newRow("rosters kept")
            << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Yes, MessageBoxes::Answer::No,
                                           MessageBoxes::Answer::Ok}
            << QStringList{sure, rosters, "All results will be erased." + warn} << 0 << 24;
        QTest::newRow("rosters erased")
            << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Yes, MessageBoxes::Answer::Yes,
                                           MessageBoxes::Answer::Ok}
            << QStringList{sure, rosters, "All results and rosters will be erased." + warn} << 0 << 0;
        // Declining at the last question adds a fourth message, which says that nothing was done.
        // No reply is queued for it.
        QTest::newRow("Cancel") << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Yes,
                                                               MessageBoxes::Answer::Yes,
                                                               MessageBoxes::Answer::Cancel}
                                << QStringList{sure, rosters,
                                               "All results and rosters will be erased." + warn, nothing}
                                << 2 << 24;
    }
    void initializationAnswers() {
        QFETCH(QList<MessageBoxes::Answer>, replies);
        QFETCH(QStringList, questions);
        QFETCH(int, results);
        QFETCH(int, rosters);
        // Gives weapon 2 its 24 fencers, the count expected wherever the rosters are kept.
        testing_support::seedDrawnWeapon(2, 24);
        // One bout seen from both sides: fencer 0 beat fencer 1 by 5 to 1. A bout takes two rows,
        // hence the 2 in the data.
        Ctx().dbConn.exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES "
                          "(2, 0, 1, -1, 5), (2, 1, 0, 0, 1)");
        // Marks one fencer as injured, to show that initialising also resets this flag when the
        // rosters themselves stay.
        Ctx().dbConn.exec("UPDATE Roster SET Injury = -1 WHERE FencerNumber = 4");
        auto u = showActive<frmUtilities>();
        for (MessageBoxes::Answer r : replies)
            MessageBoxes::answerNext(r);
        QTest::mouseClick(u->bInitializeResults, Qt::LeftButton);
        QCOMPARE(texts(), questions);
        // Up to three messages are questions under one title; a fourth can be just the notice
        // after Cancel.
        for (int i = 0; i < MessageBoxes::count(); ++i)
            QCOMPARE(MessageBoxes::history()[i].title,
                     QString(i < 3 ? "Confirm initialization" : "Nothing done"));
        // No is the default answer, so Return alone does not start an action that cannot be
        // undone.
        QCOMPARE(MessageBoxes::history()[0].style,
                 MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Warning | MessageBoxes::Default::Second);
        QCOMPARE(count("SELECT COUNT(*) FROM Results"), results);
        QCOMPARE(count("SELECT COUNT(*) FROM Roster"), rosters);
        // One injured fencer remains if nothing was erased. Otherwise there is none, either
        // because the flag was reset or because the rosters are gone.
        QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE Injury <> 0"), results ? 1 : 0);
        // Schools are no part of a roster and survive even the widest choice.
        QCOMPARE(count("SELECT COUNT(*) FROM Teams"), 47);
    }

    // On a machine without a printer the full results land beside the database as a PDF.
    void fullResultsPrinted() {
        // The function passed in answers whether a printer is installed. Returning false takes the
        // PDF route on any test machine.
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        testing_support::seedDrawnWeapon(2, 24);
        // Weapon 2, fencer 0 against fencer 1, 5 to 4; this is the line looked for in the PDF.
        testing_support::storeBout(2, 0, 1, 5, 4);
        const QString pdf = m_dir->filePath("ZEVA Full Results.pdf");
        auto u = showActive<frmUtilities>();
        // No comes first, so that the file found later must come from the confirmed run.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        QTest::mouseClick(u->bFullResults, Qt::LeftButton);
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(MessageBoxes::lastText(), QString("Are you sure you want to print the Full Results?"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Confirm Full Results"));
        QCOMPARE(MessageBoxes::lastStyle(),
                 MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second);
        QVERIFY(!QFile::exists(pdf));
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        QTest::mouseClick(u->bFullResults, Qt::LeftButton);
        QVERIFY(!Ctx().dbConn.inTransaction());
        // The question was asked twice, and the confirmed run added the notice about the missing
        // printer.
        QCOMPARE(MessageBoxes::count(), 3);
        QVERIFY(MessageBoxes::lastText().startsWith("No printer is installed."));
        QVERIFY(QFile::exists(pdf));
        QProcess p;
        // Needs the pdftotext tool on the test machine. "-layout" keeps the columns of a row on
        // one line, and the last "-" sends the text to standard output.
        p.start("pdftotext", {"-layout", pdf, "-"});
        // Also false when the tool cannot be started, so a missing tool fails here and not in the
        // text checks.
        QVERIFY(p.waitForFinished(30000));
        const QString pdfText = QString::fromUtf8(p.readAllStandardOutput());
        // The school name is escaped because it may hold characters with a meaning in a pattern.
        // The spacing is left open, as it depends on the layout.
        QVERIFY(pdfText.contains(
            QRegularExpression(QRegularExpression::escape(storedText("SELECT FullTeamName FROM Teams "
                                                                     "WHERE Team = 0")) +
                               "\\s+" + storedText("SELECT WeaponName FROM Weapons WHERE Weapon = 2"))));
        // Fencer 0's entry for round 1: the opponent with the school in parentheses, V for the
        // win, and the score with the fencer's own touches first.
        QVERIFY(pdfText.contains(QRegularExpression("Last0, First0\\s+Round\\s+Opponent\\s+Result\\s+1\\s+"
                                                    "Last1, First1 \\(.*\\)\\s+V\\s+5\\s*-\\s*4")));
    }

    void mainWindowOpensTheUtilities() {
        ChildWindows::installDefaults();
        // The entry is a callable that can be empty, so it is checked before it is called below.
        QVERIFY(ChildWindows::Utilities);
        QString opened;
        whenModal([&](QWidget* m) {
            opened = m->objectName();
            // The window closes on this key, so whenModal() finds it hidden afterwards and has
            // nothing left to close.
            QTest::keyClick(m, Qt::Key_Escape); // "&Return" is the cancel button
        });
        // A plain widget stands in for the main window; it serves as the owner and is not shown.
        QWidget owner;
        ChildWindows::Utilities(&owner);
        QCOMPARE(opened, QString("frmUtilities"));
    }
};

// The windows need a full QApplication, which this macro creates because QtWidgets is in use.
QTEST_MAIN(tst_utilities_windows)
#include "tst_utilities_windows.moc"

// The scoresheet window: its weapon choice, the enabling of its print commands, and what each
// print command hands to the printing as jobs.
#include "TestSupport.h"
#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/OpenWindow.h"
#include "gui/entry/frmEnterFinal4.h"
#include "gui/printing/frmPrintScoresheets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {
// Turns one print call's jobs into a single line that the tests can compare: kind, list and strip
// for each job, joined by " | ". A pool job followed by a dual job for rounds 2 and 6 gives "Pool
// | Dual 2,6". An empty list adds nothing after the kind, and no jobs at all give an empty string.
QString describe(const std::vector<ScoresheetJob>& jobs) {
    QStringList l;
    for (const ScoresheetJob& j : jobs) {
        QString s = j.kind == ScoresheetKind::Pool   ? QStringLiteral("Pool")
                    : j.kind == ScoresheetKind::Dual ? QStringLiteral("Dual")
                                                     : QStringLiteral("FinalFour");
        QStringList n;
        for (int v : j.list)
            n << QString::number(v);
        if (!n.isEmpty()) s += ' ' + n.join(',');
        // The condition asks whether a strip is set, not whether it is nonzero, so strip 0 still
        // appears as " strip 0" and differs from a job without one.
        if (j.stripset) s += QStringLiteral(" strip %1").arg(*j.stripset);
        l << s;
    }
    return l.join(" | ");
}
// Ticks boxes by zero-based index from comma-separated lists, so "0,2,6" ticks the first, third
// and seventh round. It only sets ticks and clears none. SkipEmptyParts matters: without it an
// empty list would split into one empty part, toInt() would make that 0, and box 0 would be
// ticked.
void tick(const std::array<QCheckBox*, 7>& rounds, const std::array<QCheckBox*, 2>& ff, const QString& r,
          const QString& f) {
    for (const QString& i : r.split(',', Qt::SkipEmptyParts))
        rounds[size_t(i.toInt())]->setChecked(true);
    for (const QString& i : f.split(',', Qt::SkipEmptyParts))
        ff[size_t(i.toInt())]->setChecked(true);
}
bool anyTicked(const frmPrintScoresheets& w) {
    for (QCheckBox* c : w.cbRound)
        if (c->isChecked()) return true;
    return w.cbFinalFour[0]->isChecked() || w.cbFinalFour[1]->isChecked();
}
} // namespace

// Each test builds its own window on a newly made championship. The window's static hooks are
// swapped before the test: Print records the jobs in m_printed and Today returns a fixed day, so
// results depend neither on a printer nor on the clock. Tests set the weapon and the bronze bout
// in Ctx() before building the window, then work its controls and compare what was recorded.
class tst_print_scoresheets : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // One outer entry per call of Print, each holding the jobs of that call. The outer size
    // therefore tells how often printing was started, and the inner order is the order of the
    // jobs.
    std::vector<std::vector<ScoresheetJob>> m_printed;
    // The Print hook as it stood before the first test, kept so that cleanup() can put it back.
    frmPrintScoresheets::PrintJobs m_stub;

private slots:
    // Runs once, ahead of the first init(). The hook has to be saved here, because init()
    // overwrites it and a later copy would only save the recorder.
    void initTestCase() {
        initTestEnvironment();
        m_stub = frmPrintScoresheets::Print;
    }
    void init() {
        m_dir = drawnChampionship(0);
        m_printed.clear();
        // The jobs arrive by reference, so push_back keeps a copy that can still be read after the
        // call. The lambda holds this object's pointer, which is why cleanup() takes it out again.
        frmPrintScoresheets::Print = [this](QWidget*, const std::vector<ScoresheetJob>& jobs) {
            m_printed.push_back(jobs);
        };
        // A fixed day lets tomorrowsDate() expect exactly 14 and 15 March, whatever day the tests
        // run.
        frmPrintScoresheets::Today = [] { return QDate(2025, 3, 14); };
    }
    // Qt Test calls this after every test function, also after a failed one, so neither the
    // recorder nor the fixed day reaches the next test.
    void cleanup() {
        frmPrintScoresheets::Print = m_stub;
        frmPrintScoresheets::Today = [] { return QDate::currentDate(); };
    }

    void initialWeaponAlwaysApplied_data() {
        QTest::addColumn<int>("weapon");
        QTest::addColumn<QString>("name");
        QTest::newRow("first weapon") << 0 << "Men's Saber";
        QTest::newRow("women's foil") << 4 << "Women's Foil";
    }
    void initialWeaponAlwaysApplied() {
        QFETCH(int, weapon);
        QFETCH(QString, name);
        // The weapon goes into the shared context before the window is built, because the test is
        // about what the window shows straight after construction, without a menu choice.
        Ctx().curWeapon = qint16(weapon);
        frmPrintScoresheets w(nullptr);
        QCOMPARE(w.weapon(), weapon);
        QCOMPARE(w.lWeaponName->text(), name);
        // Checks all six menu items, so the shown weapon is marked and no other item is marked
        // beside it.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.mWeapon[size_t(i)]->isChecked(), i == weapon);
        // weaponColor keeps red in the lowest byte, then green, then blue, while QColor takes them
        // as separate arguments. A value of 0x0000FF would be pure red. The mask 0xFFFFFF drops
        // the alpha byte that rgb() puts on top, so only the three colour parts are compared.
        QCOMPARE(w.palette().color(QPalette::Window).rgb() & 0xFFFFFF,
                 QColor(Ctx().weaponColor[weapon] & 0xFF, (Ctx().weaponColor[weapon] >> 8) & 0xFF,
                        (Ctx().weaponColor[weapon] >> 16) & 0xFF)
                         .rgb() &
                     0xFFFFFF);
        QCOMPARE(w.mWeapon[5]->text(), QString::fromUtf8("Women's Epée"));
        QCOMPARE(Ctx().curWeapon, qint16(weapon));
    }

    void weaponMenuAndKeys() {
        frmPrintScoresheets w(nullptr);
        w.cbRound[2]->setChecked(true);
        // Ctrl with a digit picks the weapon one below the digit, so Ctrl+3 gives weapon 2. The
        // key goes to a check box instead of the window, as it would with the focus there, and the
        // keypad modifier must not get in the way.
        QTest::keyRelease(w.cbTomorrow, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(w.weapon(), 2);
        QCOMPARE(w.lWeaponName->text(), QString::fromUtf8("Men's Epée"));
        QVERIFY(w.cbRound[2]->isChecked()); // ticks stay
        // An additional Shift makes the shortcut void. Had it been accepted, the weapon would now
        // be 4, and the plain 6 that follows would have made it 5.
        QTest::keyRelease(w.cbTomorrow, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.weapon(), 2);
        QTest::keyRelease(w.cbTomorrow, Qt::Key_6, Qt::NoModifier);
        QCOMPARE(w.weapon(), 2);
        w.mWeapon[1]->trigger();
        QCOMPARE(w.weapon(), 1);
        // Choosing the weapon shown changes nothing; its mark stays.
        w.mWeapon[1]->trigger();
        QCOMPARE(w.weapon(), 1);
        QVERIFY(w.mWeapon[1]->isChecked());
        // The window keeps its own weapon: it shows 1 by now, but the program's current weapon is
        // still 0.
        QCOMPARE(Ctx().curWeapon, qint16(0));
    }

    // Every check box shows the colour of what it sits on around its caption: the frame inside the
    // frames, the weapon's colour below them; after a weapon change the new one.
    void checkBoxesTakeTheFramesColour() {
        frmPrintScoresheets w(nullptr);
        w.resize(1024, 768);
        w.show();
        // The window must be on screen before pixels are read, so that its layout has given the
        // boxes and frames their final places.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Grabs one pixel from the whole window, not from the child alone, so the result includes
        // whatever the parents paint behind it. mapTo turns the child's point into window
        // coordinates.
        const auto pixel = [&w](QWidget* on, QPoint at) {
            return w.grab(QRect(on->mapTo(&w, at), QSize(1, 1))).toImage().pixelColor(0, 0);
        };
        // A point four pixels in from the right edge at half height, chosen to hit the background
        // beside the caption and not the text or the tick box.
        const auto rightEnd = [](QWidget* b) { return QPoint(b->width() - 4, b->height() / 2); };
        // Weapon 0 is the one the window opened with and weapon 3 is a real change, so both the
        // first colouring and the recolouring are covered.
        for (int weapon : {0, 3}) {
            w.mWeapon_Click(weapon);
            const QColor colour = colorFromBgr(quint32(Ctx().weaponColor[size_t(weapon)]));
            QCOMPARE(w.Frame1->palette().color(QPalette::Window), colour);
            QCOMPARE(pixel(w.cbTomorrow, rightEnd(w.cbTomorrow)), colour);
            QList<QCheckBox*> boxes(w.cbRound.begin(), w.cbRound.end());
            boxes << w.cbFinalFour[0] << w.cbFinalFour[1];
            for (QCheckBox* b : boxes) {
                // The frame just right of the box, inside its border, against the box's own right end.
                auto* frame = b->parentWidget();
                // geometry() is given in the parent's coordinates, so this point can be used on
                // the frame directly, three pixels to the right of the box.
                const QPoint beside(b->geometry().right() + 3, b->geometry().center().y());
                // Makes sure the sample lies inside the frame and off its border; otherwise the
                // comparison would be against the wrong colour.
                QVERIFY(beside.x() < frame->width() - 3);
                QCOMPARE(pixel(b, rightEnd(b)), pixel(frame, beside));
            }
        }
    }

    void medalBoutCaption_data() {
        QTest::addColumn<bool>("bronze");
        QTest::addColumn<QString>("caption");
        QTest::newRow("bronze bout") << true << "1st/3rd";
        QTest::newRow("no bronze bout") << false << "1st";
    }
    void medalBoutCaption() {
        QFETCH(bool, bronze);
        QFETCH(QString, caption);
        // The caption is read right after construction, so the flag has to be set first. The
        // semifinal caption is the same in both cases.
        Ctx().bronzeBout = bronze;
        frmPrintScoresheets w(nullptr);
        QCOMPARE(w.cbFinalFour[1]->text(), caption);
        QCOMPARE(w.cbFinalFour[0]->text(), QString("Semis"));
    }

    // Printing needs at least one tick of either sort. The strip commands need more: exactly one
    // round, pool or dual, and nothing from the final four. Two rounds, or one round with the
    // semis, therefore enable Print but not the strips.
    void enabling_data() {
        QTest::addColumn<QString>("rounds");
        QTest::addColumn<QString>("finalFour");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("strips");
        QTest::newRow("nothing") << ""
                                 << "" << false << false;
        QTest::newRow("pools") << "0"
                               << "" << true << true;
        QTest::newRow("one dual round") << "5"
                                        << "" << true << true;
        QTest::newRow("two rounds") << "0,3"
                                    << "" << true << false;
        QTest::newRow("semis") << ""
                               << "0" << true << false;
        QTest::newRow("medal bouts") << ""
                                     << "1" << true << false;
        QTest::newRow("one round and semis") << "2"
                                             << "0" << true << false;
    }
    void enabling() {
        QFETCH(QString, rounds);
        QFETCH(QString, finalFour);
        QFETCH(bool, print);
        QFETCH(bool, strips);
        frmPrintScoresheets w(nullptr);
        // The boxes are ticked by code, not by mouse, so the enabling has to follow the change of
        // state and not a click.
        tick(w.cbRound, w.cbFinalFour, rounds, finalFour);
        QCOMPARE(w.bPrint->isEnabled(), print);
        QCOMPARE(w.mPrint->isEnabled(), print);
        // The submenu's own entry is checked as well as its four items, since each can be enabled
        // separately.
        QCOMPARE(w.mStripHdr->menuAction()->isEnabled(), strips);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(w.bStrip[size_t(i)]->isEnabled(), strips);
            QCOMPARE(w.mStrip[size_t(i)]->isEnabled(), strips);
        }
    }

    void toggles() {
        frmPrintScoresheets w(nullptr);
        // One of the four day-one rounds is already ticked. The first click must fill in the
        // missing three instead of clearing the one, and only a click with all four ticked clears
        // them.
        w.cbRound[1]->setChecked(true);
        w.bDayOne->click();
        for (int i = 0; i < 7; ++i)
            QCOMPARE(w.cbRound[size_t(i)]->isChecked(), i < 4);
        QVERIFY(!w.bStrip[0]->isEnabled());
        w.bDayOne->click();
        QVERIFY(!anyTicked(w));
        QVERIFY(!w.bPrint->isEnabled());
        // Day two covers rounds 4 to 6. The loop checks all seven boxes, so it also shows that the
        // day-one boxes stay empty.
        w.bDayTwo->click();
        for (int i = 0; i < 7; ++i)
            QCOMPARE(w.cbRound[size_t(i)]->isChecked(), i >= 4);
        // The same rule for the final four: with one of two ticked the first click completes the
        // pair, and the second click empties it.
        w.cbFinalFour[1]->setChecked(true);
        w.bFinalFour->click();
        QVERIFY(w.cbFinalFour[0]->isChecked() && w.cbFinalFour[1]->isChecked());
        w.bFinalFour->click();
        QVERIFY(!w.cbFinalFour[0]->isChecked() && !w.cbFinalFour[1]->isChecked());
    }

    // A strip of -1 stands for the plain Print button; other values index bStrip. Round 0 becomes
    // a Pool job and the remaining rounds share one Dual job, so "0,2,6" gives "Pool | Dual 2,6".
    // The semis give final-four sheets 0 and 1, the medal box gives 10, and 11 is added only with
    // a bronze bout.
    void printAll_data() {
        QTest::addColumn<int>("weapon");
        QTest::addColumn<QString>("rounds");
        QTest::addColumn<QString>("finalFour");
        QTest::addColumn<bool>("bronze");
        QTest::addColumn<int>("strip");
        QTest::addColumn<QString>("jobs");
        QTest::addColumn<bool>("notice");
        QTest::newRow("rounds 1, 3, 7 and semis")
            << 0 << "0,2,6"
            << "0" << true << -1 << "Pool | Dual 2,6 | FinalFour 0,1" << false;
        QTest::newRow("day two") << 0 << "4,5,6"
                                 << "" << false << -1 << "Dual 4,5,6" << false;
        QTest::newRow("one dual round, pool 3") << 0 << "1"
                                                << "" << false << 2 << "Dual 1 strip 2" << false;
        QTest::newRow("pools, pool 1") << 0 << "0"
                                       << "" << false << 0 << "Pool strip 0" << false;
        QTest::newRow("gold only") << 0 << ""
                                   << "1" << false << -1 << "FinalFour 10" << false;
        QTest::newRow("gold and bronze") << 0 << ""
                                         << "1" << true << -1 << "FinalFour 10,11" << false;
        QTest::newRow("all of the final four") << 0 << ""
                                               << "0,1" << true << -1 << "FinalFour 0,1,10,11" << false;
        // Weapon 1 has no draw, so its pool and dual jobs are left out with one notice, while the
        // semis are still printed.
        QTest::newRow("no draw, with semis") << 1 << "0,1"
                                             << "0" << true << -1 << "FinalFour 0,1" << true;
        // With the dual job dropped nothing remains, so Print is not called at all and the notice
        // is the only result.
        QTest::newRow("no draw") << 1 << "3"
                                 << "" << true << -1 << "" << true;
    }
    void printAll() {
        QFETCH(int, weapon);
        QFETCH(QString, rounds);
        QFETCH(QString, finalFour);
        QFETCH(bool, bronze);
        QFETCH(int, strip);
        QFETCH(QString, jobs);
        QFETCH(bool, notice);
        Ctx().curWeapon = qint16(weapon);
        Ctx().bronzeBout = bronze;
        frmPrintScoresheets w(nullptr);
        tick(w.cbRound, w.cbFinalFour, rounds, finalFour);
        // Empties the message record so that the count below covers only the click on the print
        // command.
        MessageBoxes::clear();
        if (strip < 0)
            w.bPrint->click();
        else
            w.bStrip[size_t(strip)]->click();
        // All jobs of one click arrive in a single call, and an empty job list makes no call.
        QCOMPARE(m_printed.size(), size_t(jobs.isEmpty() ? 0 : 1));
        if (!jobs.isEmpty()) {
            QCOMPARE(describe(m_printed[0]), jobs);
            for (const ScoresheetJob& j : m_printed[0])
                QCOMPARE(j.weapon, weapon);
        }
        QCOMPARE(MessageBoxes::count(), notice ? 1 : 0);
        if (notice)
            QCOMPARE(MessageBoxes::lastText(),
                     QString("The fencers of Men's Foil have not been drawn: no pool or "
                             "dual scoresheets were printed."));
        // The ticks are cleared after every case, also when nothing could be printed, and the
        // commands are disabled again as a result.
        QVERIFY(!anyTicked(w));
        QVERIFY(!w.bPrint->isEnabled());
        QVERIFY(!w.bStrip[0]->isEnabled());
    }

    void tomorrowsDate() {
        frmPrintScoresheets w(nullptr);
        w.cbRound[0]->setChecked(true);
        w.cbRound[3]->setChecked(true);
        w.cbFinalFour[0]->setChecked(true);
        w.cbTomorrow->setChecked(true);
        // This time the menu item starts the printing; the second round below uses the button. The
        // recorded order is pool, dual, final four, which the indexes 0, 1 and 2 rely on.
        w.mPrint->trigger();
        QCOMPARE(m_printed.size(), size_t(1));
        // The expected text is built with the system locale, so the test holds whatever language
        // the machine uses.
        const QString tomorrow = QLocale::system().toString(QDate(2025, 3, 15), "dddd, MMMM d, yyyy");
        QCOMPARE(m_printed[0][0].date.longText, tomorrow);
        QCOMPARE(m_printed[0][1].date.longText, tomorrow);
        QCOMPARE(m_printed[0][2].printDay, QDate(2025, 3, 14)); // the final-four sheets show the day printed
        // The first printing cleared all ticks, so this one round is the only job of the second
        // call, found in m_printed[1].
        w.cbRound[1]->setChecked(true);
        w.cbTomorrow->setChecked(false);
        w.bPrint->click();
        QCOMPARE(m_printed[1][0].date.longText,
                 QLocale::system().toString(QDate(2025, 3, 14), "dddd, MMMM d, yyyy"));
    }

    // Without a championship the window does not open: the operator is told why, once.
    void withoutDatabase() {
        // Drops the championship that init() opened, so that the constructor fails with a database
        // error.
        resetState();
        QVERIFY_THROWS_EXCEPTION(db::Error, frmPrintScoresheets(nullptr));
        ChildWindows::installDefaults();
        bool shown = false;
        // The timer can fire inside a modal window's own event loop. If the window opened by
        // mistake, it would be noted and closed here, and the test would fail instead of hanging.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = true;
                w->close();
            }
        });
        ChildWindows::PrintScoresheets(nullptr);
        // Runs the event loop once more so that the timer fires even though no window opened.
        // Without it, shown could be false merely because the check never ran, and the timer would
        // outlive the locals it refers to.
        QTest::qWait(10);
        QVERIFY(!shown);
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith(WindowNotOpened));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Database Error"));
        QVERIFY(m_printed.empty());
    }

    void openedFromMainAndFinalFour() {
        ChildWindows::installDefaults();
        QVERIFY(bool(ChildWindows::PrintScoresheets));
        bool shown = false;
        // The call below blocks while the modal window is open, so the click on its exit button
        // must be queued beforehand.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmPrintScoresheets*>(QApplication::activeModalWidget());
            shown = w != nullptr;
            if (w) w->bExit->click();
        });
        ChildWindows::PrintScoresheets(nullptr);
        QVERIFY(shown);

        // The seeding is stored before the final-four window is built, so that the window finds
        // four seeded fencers for weapon 0 when it opens.
        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        QWidget* owner = nullptr;
        // Replaces the opener with one that only notes its owner, so no second window opens. The
        // comparison below then proves that the final-four window passes itself as the parent.
        ChildWindows::PrintScoresheets = [&](QWidget* o) { owner = o; };
        frmEnterFinal4 f4(nullptr);
        QVERIFY(f4.bPrintScoresheets->isEnabled());
        f4.bPrintScoresheets->click();
        QCOMPARE(owner, static_cast<QWidget*>(&f4));
        // The replacement refers to a local variable, so the default opener goes back in before
        // the function ends.
        ChildWindows::installDefaults();
    }
};

QTEST_MAIN(tst_print_scoresheets)
#include "tst_print_scoresheets.moc"

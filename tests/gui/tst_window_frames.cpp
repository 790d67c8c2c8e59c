// What every window shows around its content, on a 1024x768 screen: its whole title, and no empty
// strip along its bottom edge.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/TitleWidth.h"
#include "gui/app/frmAbout.h"
#include "gui/app/frmMain.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/entry/frmEditFinalFencers.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterFinal4.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/entry/frmFindMissing.h"
#include "gui/printing/frmChooseOne.h"
#include "gui/printing/frmPrintSchedule.h"
#include "gui/printing/frmPrintScoresheets.h"
#include "gui/publish/frmChooseDownload.h"
#include "gui/results/frmChooseResults.h"
#include "gui/results/frmConfirmInd.h"
#include "gui/setup/frmChooseBoutOrders.h"
#include "gui/setup/frmColors.h"
#include "gui/setup/frmEditReferees.h"
#include "gui/setup/frmEditRegions.h"
#include "gui/setup/frmEditRosters.h"
#include "gui/setup/frmEditStripNums.h"
#include "gui/setup/frmEditTeamNames.h"
#include "gui/setup/frmUtilities.h"
#include "gui/setup/frmWDRule.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

namespace {
// The windows of the program, by name, made as their openers make them.
std::unique_ptr<QWidget> makeWindow(const QString& name) {
    // The three entry windows at the end of the chain have their round written into this shared
    // context before they are constructed, so a constructor that reads the context already finds
    // it there.
    auto& c = Ctx();
    if (name == "frmMain") return std::make_unique<frmMain>();
    if (name == "frmAbout") return std::make_unique<frmAbout>();
    if (name == "frmChooseReferee") return std::make_unique<frmChooseReferee>(nullptr, referees::Pair{});
    if (name == "frmChooseRefNum") return std::make_unique<frmChooseRefNum>(nullptr);
    if (name == "frmChooseDownload") return std::make_unique<frmChooseDownload>(nullptr);
    if (name == "frmChooseResults") return std::make_unique<frmChooseResults>(nullptr, 0);
    if (name == "frmConfirmInd") return std::make_unique<frmConfirmInd>(nullptr, 0);
    if (name == "frmChooseOne") return std::make_unique<frmChooseOne>(nullptr, std::vector<int>{0}, false);
    if (name == "frmChooseBoutOrders") return std::make_unique<frmChooseBoutOrders>(nullptr, PoolTypes{});
    if (name == "frmPrintScoresheets") return std::make_unique<frmPrintScoresheets>(nullptr);
    if (name == "frmPrintSchedule") return std::make_unique<frmPrintSchedule>(nullptr);
    if (name == "frmUtilities") return std::make_unique<frmUtilities>(nullptr);
    if (name == "frmEditStripNums") return std::make_unique<frmEditStripNums>(nullptr);
    if (name == "frmEditReferees") return std::make_unique<frmEditReferees>(nullptr);
    if (name == "frmEditRegions") return std::make_unique<frmEditRegions>(nullptr);
    if (name == "frmEditTeamNames") return std::make_unique<frmEditTeamNames>(nullptr);
    if (name == "frmWDRule") return std::make_unique<frmWDRule>(nullptr);
    if (name == "frmColors") return std::make_unique<frmColors>(nullptr);
    if (name == "frmEditRosters") return std::make_unique<frmEditRosters>(nullptr);
    if (name == "frmFindMissing") return std::make_unique<frmFindMissing>(nullptr);
    if (name == "frmEditFinalFencers") return std::make_unique<frmEditFinalFencers>(nullptr);
    if (name == "frmEnterPool") {
        c.curRound = 0;
        return std::make_unique<frmEnterPool>(nullptr);
    }
    if (name == "frmEnterDual") {
        c.curRound = 1;
        return std::make_unique<frmEnterDual>(nullptr);
    }
    if (name == "frmEnterFinal4") {
        c.curRound = 8;
        return std::make_unique<frmEnterFinal4>(nullptr);
    }
    // A name listed in addWindowRows without a branch above ends the whole run here, because
    // qFatal aborts. That is also why the function needs no return after it.
    qFatal("no window %s", qPrintable(name));
}

// Measures the title in pixels without going through TitleBarWidth, so that titleShownWhole has a
// second figure to hold against it. A title of 200 pixels in the bold system title font makes that
// test demand a TitleBarWidth of at least 261.
int boldTitleWidth(const QString& title) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title);
}
} // namespace

class tst_window_frames : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // The caller owns the window and must keep the pointer for as long as it measures, since the
    // window closes with it.
    std::unique_ptr<QWidget> shown(const QString& name) {
        auto w = makeWindow(name);
        w->show();
        // A warning and not QVERIFY, because that macro returns without a value and cannot stand
        // in a function that returns a window. The checks of the caller still run afterwards.
        if (!QTest::qWaitForWindowExposed(w.get())) qWarning("%s not exposed", qPrintable(name));
        return w;
    }

    // The windows by name, as rows of a test's data.
    static void addWindowRows(bool withMainWindow = true) {
        // The column has to exist before the first row is added, and its name and type must match
        // the QFETCH in the tests.
        QTest::addColumn<QString>("name");
        if (withMainWindow) QTest::newRow("frmMain") << QString("frmMain");
        // The window's name serves both as the row's tag and as its value, so a failure report
        // says which window it was and one window can be run alone by its tag.
        for (const char* name : {"frmAbout",          "frmChooseReferee",    "frmChooseRefNum",
                                 "frmChooseDownload", "frmChooseResults",    "frmConfirmInd",
                                 "frmChooseOne",      "frmChooseBoutOrders", "frmPrintScoresheets",
                                 "frmPrintSchedule",  "frmUtilities",        "frmEditStripNums",
                                 "frmEditReferees",   "frmEditRegions",      "frmEditTeamNames",
                                 "frmWDRule",         "frmColors",           "frmEditRosters",
                                 "frmFindMissing",    "frmEditFinalFencers", "frmEnterPool",
                                 "frmEnterDual",      "frmEnterFinal4"})
            QTest::newRow(name) << QString(name);
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        // This has to come first: it resets the context and opens the database that the seeding is
        // saved to. The weapon set below would be lost if it were set before the reset.
        m_dir = testing_support::drawnChampionship(0);
        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        Ctx().curWeapon = 0;
    }

    // A dialog is at least as wide as its title needs, and stays on the screen. The main window's
    // title names the open file and is left to the window manager.
    void titleShownWhole_data() { addWindowRows(false); }
    void titleShownWhole() {
        QFETCH(QString, name);
        const auto w = shown(name);
        // The width limits below mean something only on this screen, so a run in which the screen
        // configuration did not take effect stops here.
        QCOMPARE(w->screen()->geometry(), QRect(0, 0, 1024, 768));
        // The title itself, the icon and the buttons beside it.
        QVERIFY(TitleBarWidth(w.get()) > boldTitleWidth(w->windowTitle()) + 60);
        // Compares the width the window really has with the width its title asks for; equal widths
        // pass.
        QVERIFY2(
            w->width() >= TitleBarWidth(w.get()),
            qPrintable(
                QStringLiteral("%1 wide, its title needs %2").arg(w->width()).arg(TitleBarWidth(w.get()))));
        QVERIFY(w->width() <= 1024);
    }

    // A title that grows while the window is open widens it; a narrower one leaves it as it is.
    void longerTitleWidens() {
        // Built directly and not through shown(), as this test needs only one window and can stop
        // at once if it is not exposed.
        frmChooseRefNum w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int before = w.width();
        // No events are processed between this call and the next reading of the width, so the
        // widening has to happen within setWindowTitle itself.
        w.setWindowTitle(w.windowTitle() + " - a much longer title than before");
        QVERIFY(w.width() > before);
        QVERIFY(w.width() >= TitleBarWidth(&w));
        const int wide = w.width();
        // Much shorter than the title before it, so a fit that also shrank windows would change
        // the width and fail the exact comparison.
        w.setWindowTitle("Go To");
        QCOMPARE(w.width(), wide);
    }

    // A message box is as wide as its title needs too, however short its text: Qt's box sizes itself
    // to its text and leaves a title beside the title bar's buttons too little room.
    void messageBoxShowsItsTitleWhole_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("ERROR") << QString("ERROR") << QString("Invalid entry.");
        QTest::newRow("Error") << QString("Error") << QString("No.");
        QTest::newRow("long title") << QString("Save Changes Before The Pools Of This Weapon Are Drawn Again")
                                    << QString("Save?");
    }
    void messageBoxShowsItsTitleWhole() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        MessageBoxes::setTestMode(false);
        MessageBoxes::installWidgetHandler();
        const auto restore = qScopeGuard([] {
            MessageBoxes::setHandler({});
            MessageBoxes::setTestMode(true);
        });
        QString shownTitle;
        int width = 0, needed = 0;
        testing_support::whenShown<QMessageBox>([&](QMessageBox* box) {
            QApplication::processEvents(); // whatever the box does to its size once it is up
            shownTitle = box->windowTitle();
            width = box->width();
            needed = TitleBarWidth(box);
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(MsgBox(text, MessageBoxes::Icon::Critical, title), MessageBoxes::Answer::Ok);
        QCOMPARE(shownTitle, title);
        QVERIFY2(width >= needed,
                 qPrintable(QStringLiteral("%1 wide, its title needs %2").arg(width).arg(needed)));
        QVERIFY(width <= 1024);
    }

    // No status bar, and nothing empty below the lowest control but the layout's own margin.
    void noEmptyStripAtTheBottom_data() { addWindowRows(); }
    void noEmptyStripAtTheBottom() {
        QFETCH(QString, name);
        const auto w = shown(name);
        // The search goes through all levels of children, so a status bar nested inside another
        // widget is found too.
        for (QStatusBar* bar : w->findChildren<QStatusBar*>())
            QVERIFY(!bar->isVisible());
        // Stays 0 when no child is visible, and then the full height of the window counts as
        // empty.
        int lowest = 0;
        // Takes the bottom edge of each visible child in window coordinates, however deeply it is
        // nested. A control 30 high at y 200, in a container at y 50, gives 280. Children that are
        // windows of their own are left out, as they do not fill this one.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible() && !c->isWindow())
                lowest = qMax(lowest, c->mapTo(w.get(), QPoint(0, c->height())).y());
        // A window without a layout is allowed no gap at all. With a bottom margin of 9 and a
        // height of 300, a lowest edge of 291 passes and 290 fails.
        const QLayout* layout = w->layout();
        const int margin = layout ? layout->contentsMargins().bottom() : 0;
        QVERIFY2(w->height() - lowest <= margin,
                 qPrintable(QStringLiteral("%1 px below the lowest control").arg(w->height() - lowest)));
    }
};

// The offscreen screen is 1024x768, as on the smallest screen the program is used on.
int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, because the platform plugin is chosen and
    // loaded there. ZEVA_TEST_DATA is a string literal that the compiler joins to its neighbours.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZEVA_TEST_DATA "/screen-1024x768.json");
    QApplication app(argc, argv);
    // Declared after the application so that it is destroyed before it.
    tst_window_frames test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_frames.moc"

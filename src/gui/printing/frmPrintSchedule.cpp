/*
 * Six weapon boxes gate a set of print commands, which are disabled while no box is ticked. A
 * command collects the ticked weapons, reads its schedules from the database and hands the
 * resulting jobs to the replaceable Print function, which lays them out and prints them one after
 * another. Database errors are reported where the data is read, printing errors in printJobs.
 * Construction has to build the widgets before it connects signals or loads captions, because both
 * later steps dereference them.
 */
#include "gui/printing/frmPrintSchedule.h"

#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/printing/ScheduleLayouts.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"
#include "gui/printing/PrintTarget.h"
#include "gui/printing/frmChooseOne.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

using namespace schedules;

namespace {

const QString Title = QStringLiteral("Print Schedules");

// Each sheet is one job under its own name. The print target tells the operator about a job that
// failed; the jobs after it are not sent, so one fault is told once.
void printOnTarget(QWidget*, const std::vector<ScheduleJob>& jobs) {
    WaitCursor wait;
    // Fetched once before the loop, so the sheets of one command are laid out with the same image.
    const QImage logo = print::currentReportLogo();
    for (const ScheduleJob& job : jobs)
        if (!print::printDocument(LayoutScheduleJob(job, logo))) return;
}

// Read afresh for each command, so a changed championship year reaches the next print without
// reopening the window.
SheetContext sheetContext() {
    return {Ctx().championshipYear, LegalNotice()};
}

void useFont(QWidget* w, const QString& family, double points, bool bold) {
    QFont f(family);
    // The fractional setter is needed for sizes such as the 8.25 points of the gender buttons,
    // which the integer setPointSize cannot hold.
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

// Being static, one assignment redirects the output of every instance of this window. An empty
// function is allowed: printJobs then does nothing.
frmPrintSchedule::PrintJobs frmPrintSchedule::Print = printOnTarget;

frmPrintSchedule::frmPrintSchedule(QWidget* owner) : QDialog(owner) {
    buildLayout();
    connectCommands();
    load();
}

QWidget* frmPrintSchedule::buildMenus() {
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    mPrintMenu = file->addMenu("&Print");
    mPrintMenu->setObjectName("mPrintMenu");
    // The array index is the number that mPrint_Click passes on to bPrint_Click, so the order here
    // decides what is printed. Index 0 has no button and is reached from this menu.
    mPrint[0] = NamedAction(mPrintMenu, "Grou&pings and Schedules", "mPrint0");
    mPrint[1] = NamedAction(mPrintMenu, "&Groupings Only", "mPrint1");
    mPrint[2] = NamedAction(mPrintMenu, "&Schedules Only", "mPrint2");
    mPrint[3] = NamedAction(mPrintMenu, "A&nnouncer Schedules", "mPrint3");
    mPrintMenu->addSeparator();
    mPrintCompetitor = NamedAction(mPrintMenu, "&Competitor Schedules", "mPrintCompetitor");
    mPrintTeam = NamedAction(mPrintMenu, "&Team Schedules", "mPrintTeam");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    mAbout = NamedAction(menu->addMenu("&Help"), "&About...", "mAbout");
    return menu;
}

void frmPrintSchedule::buildLayout() {
    setObjectName("frmPrintSchedule");
    setWindowTitle(Title);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    lTitle = PlainLabel(this, "lTitle", "Schedules");
    lTitle->setAlignment(Qt::AlignCenter);
    useFont(lTitle, "Times New Roman", 18, true);
    layout->addWidget(lTitle);

    auto* boxes = new QGridLayout;
    for (int w = 0; w < 6; ++w) {
        cbWeapon[w] = new QCheckBox(QStringLiteral("Weapon %1").arg(w + 1), this);
        cbWeapon[w]->setObjectName(QStringLiteral("cbWeapon%1").arg(w));
        useFont(cbWeapon[w], "Times New Roman", 12, false);
        // Fills the grid column by column, so the first three weapons stand on the left: w = 4
        // gives row 4 % 3 = 1 and column 4 / 3 = 1, the middle of the right column.
        boxes->addWidget(cbWeapon[w], w % 3, w / 3);
    }
    layout->addLayout(boxes);

    auto* genders = new QHBoxLayout;
    static const char* const genderCaptions[3] = {"All &Men", "All &Women", "A&ll Weapons"};
    for (int k = 0; k < 3; ++k) {
        bGender[k] = NamedButton(this, QStringLiteral("bGender%1").arg(k), genderCaptions[k]);
        useFont(bGender[k], "Arial", 8.25, true);
        // Push buttons in a dialog are auto-default unless told otherwise. Without this here and
        // on the other buttons, Enter could change the ticks or start a print.
        bGender[k]->setAutoDefault(false);
    }
    // Left to right: the first three boxes, all six, the last three.
    genders->addWidget(bGender[0]);
    genders->addWidget(bGender[2]);
    genders->addWidget(bGender[1]);
    layout->addLayout(genders);

    auto* prints = new QGridLayout;
    auto printButton = [this, prints](const QString& name, const QString& caption, int row, int column) {
        QPushButton* b = NamedButton(this, name, caption);
        b->setAutoDefault(false);
        b->setMinimumSize(185, 33); // 2775 x 495 twips
        prints->addWidget(b, row, column);
        return b;
    };
    bPrintReferee[0] = printButton("bPrintReferee0", "Complete - Day &1", 0, 0);
    bPrint[3] = printButton("bPrint3", "&Announcer - Day 1", 0, 1);
    bPrintReferee[1] = printButton("bPrintReferee1", "Complete - Day &2", 1, 0);
    bPrint[4] = printButton("bPrint4", "A&nnouncer - Day 2", 1, 1);
    bPrint[1] = printButton("bPrint1", "&Groupings", 2, 0);
    bPrintCompetitor = printButton("bPrintCompetitor", "&Competitor Schedules", 2, 1);
    bPrint[2] = printButton("bPrint2", "&Schedules", 3, 0);
    bPrintTeam = printButton("bPrintTeam", "&Team Schedules", 3, 1);
    layout->addLayout(prints);

    bExit = NamedButton(this, "bExit", "&Return");
    bExit->setAutoDefault(false);
    layout->addWidget(bExit, 0, Qt::AlignHCenter);
}

void frmPrintSchedule::connectCommands() {
    // Unlike clicked, toggled also fires when code changes a box, so ticks set by the gender
    // buttons or the digit keys refresh the print commands too.
    for (int w = 0; w < 6; ++w)
        connect(cbWeapon[w], &QCheckBox::toggled, this, [this, w] { cbWeapon_Click(w); });
    for (int k = 0; k < 3; ++k)
        connect(bGender[k], &QPushButton::clicked, this, [this, k] { bGender_Click(k); });
    // No button is created for bPrint[0], which stays null, so loops over the buttons start at 1.
    // The menu loop below starts at 0 because mPrint has all four entries.
    for (int i = 1; i <= 4; ++i)
        connect(bPrint[i], &QPushButton::clicked, this, [this, i] { bPrint_Click(i); });
    for (int i = 0; i < 4; ++i)
        connect(mPrint[i], &QAction::triggered, this, [this, i] { mPrint_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(bPrintReferee[i], &QPushButton::clicked, this, [this, i] { bPrintReferee_Click(i); });
    connect(bPrintCompetitor, &QPushButton::clicked, this, &frmPrintSchedule::bPrintCompetitor_Click);
    connect(mPrintCompetitor, &QAction::triggered, this, &frmPrintSchedule::mPrintCompetitor_Click);
    connect(bPrintTeam, &QPushButton::clicked, this, &frmPrintSchedule::bPrintTeam_Click);
    connect(mPrintTeam, &QAction::triggered, this, &frmPrintSchedule::mPrintTeam_Click);
    connect(bExit, &QPushButton::clicked, this, &frmPrintSchedule::bExit_Click);
    connect(mExit, &QAction::triggered, this, &frmPrintSchedule::bExit_Click);
    connect(mAbout, &QAction::triggered, this, &frmPrintSchedule::mAbout_Click);
}

void frmPrintSchedule::load() {
    // No box has been toggled yet, so without this call the print commands would start enabled
    // with nothing ticked.
    UpdateScheduleButtons();
    m_loaded = Form_Load();
    // The size is fixed last, because the captions set by Form_Load affect how wide the window has
    // to be.
    setFixedSize(sizeHint());
}

// After a failed read the boxes keep their "Weapon 1" to "Weapon 6" captions and the window still
// exists; load stores the result for loaded() to tell.
bool frmPrintSchedule::Form_Load() {
    std::map<int, QString> names;
    try {
        names = ReadWeaponNames(Ctx().dbConn);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The schedule window could not be opened.");
        return false;
    }
    for (const auto& [w, name] : names)
        if (w >= 0 && w < 6) cbWeapon[w]->setText(name);
    // The captions follow the first weapon's name: one beginning with "Men" makes button 0, which
    // covers boxes 0 to 2, read "All Men". If no name came for weapon 0, names[0] adds an empty
    // string here, the test is false and button 0 reads "All Women".
    const bool menFirst = names[0].left(3).toUpper() == QLatin1String("MEN");
    bGender[0]->setText(menFirst ? "All &Men" : "All &Women");
    bGender[1]->setText(menFirst ? "All &Women" : "All &Men");
    return true;
}

void frmPrintSchedule::cbWeapon_Click(int) {
    UpdateScheduleButtons();
}

// Index 0 covers boxes 0 to 2, index 1 boxes 3 to 5 and index 2 all six. A fully ticked range is
// cleared, otherwise it is filled: with boxes 0 and 1 ticked, button 0 ticks box 2 as well, and
// the next click clears all three.
void frmPrintSchedule::bGender_Click(int index) {
    const int from = index == 1 ? 3 : 0;
    const int to = index == 0 ? 2 : 5;
    bool all = true;
    for (int w = from; w <= to; ++w)
        all = all && cbWeapon[w]->isChecked();
    for (int w = from; w <= to; ++w)
        cbWeapon[w]->setChecked(!all);
}

void frmPrintSchedule::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // The size test comes first because keys such as Shift produce no text, and text[0] must not
    // be read then. The digit's distance from '1' is the box index: '4' gives 3.
    if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('6')) {
        QCheckBox* box = cbWeapon[text[0].unicode() - '1'];
        box->setChecked(!box->isChecked());
    }
    // The base class still has to see the key, since QDialog closes the window on Escape here.
    QDialog::keyPressEvent(event);
}

void frmPrintSchedule::UpdateScheduleButtons() {
    bool any = false;
    for (QCheckBox* box : cbWeapon)
        if (box->isChecked()) {
            any = true;
            break;
        }
    // Disabling the submenu's own action blocks the whole Print submenu, so its entries need no
    // switching one by one.
    mPrintMenu->menuAction()->setEnabled(any);
    for (int i = 1; i <= 4; ++i)
        bPrint[i]->setEnabled(any);
    bPrintReferee[0]->setEnabled(any);
    bPrintReferee[1]->setEnabled(any);
    bPrintCompetitor->setEnabled(any);
    bPrintTeam->setEnabled(any);
}

std::vector<int> frmPrintSchedule::tickedWeapons() const {
    std::vector<int> out;
    for (int w = 0; w < 6; ++w)
        if (cbWeapon[w]->isChecked()) out.push_back(w);
    return out;
}

// Pairs each index with the caption of its box, so the sheets get the same weapon names the
// operator sees.
std::vector<WeaponRef> frmPrintSchedule::tickedWeaponRefs() const {
    std::vector<WeaponRef> out;
    for (int w : tickedWeapons())
        out.push_back({w, cbWeapon[w]->text()});
    return out;
}

// The commands all end here. A std::exception thrown during layout or printing becomes a message
// instead of escaping from a Qt slot, which Qt does not support.
void frmPrintSchedule::printJobs(const std::vector<ScheduleJob>& jobs) {
    if (jobs.empty() || !Print) return;
    try {
        Print(this, jobs);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The schedules could not be printed.\n\n%1").arg(QString::fromUtf8(e.what())),
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical, Title);
    }
}

// The two parts of a run are independent: the jobs are printed first, then the operator is told
// what was left out. With no jobs, printJobs returns quietly and the note still appears.
void frmPrintSchedule::deliver(const ScheduleRun& run) {
    printJobs(run.jobs);
    const QString note = NotPrintedMessage(run.notPrinted);
    if (!note.isEmpty()) MsgBox(note, MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Information, Title);
}

void frmPrintSchedule::bPrint_Click(int index) {
    const auto weapons = tickedWeaponRefs();
    if (weapons.empty()) return;
    ScheduleRun run;
    try {
        // Declared inside the try block, so it is destroyed before the error report, or a message
        // from deliver, waits for the operator.
        WaitCursor wait;
        run = AssignmentRun(Ctx().dbConn, index, weapons, sheetContext());
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The schedules could not be printed.");
        return;
    }
    deliver(run);
}

// Follows the path of bPrint_Click, but here the index is the day counted from 0: the "Day 2"
// button passes 1.
void frmPrintSchedule::bPrintReferee_Click(int index) {
    const auto weapons = tickedWeaponRefs();
    if (weapons.empty()) return;
    ScheduleRun run;
    try {
        WaitCursor wait;
        run = DayGridRun(Ctx().dbConn, index, weapons, sheetContext());
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The strip assignments could not be printed.");
        return;
    }
    deliver(run);
}

void frmPrintSchedule::bPrintCompetitor_Click() {
    const auto weapons = tickedWeapons();
    if (weapons.empty()) return;
    // The chooser runs before the wait cursor is set. An empty result ends the command without a
    // message.
    const auto choice = frmChooseOne::choose(this, weapons, false);
    if (!choice) return;
    CompetitorSchedules schedules;
    try {
        WaitCursor wait;
        schedules = CompetitorSchedulesFor(Ctx().dbConn, weapons, *choice, Ctx().championshipYear);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The competitor schedules could not be printed.");
        return;
    }
    // Has to be tested before the schedules are moved into a job: printJobs skips an empty list,
    // but a job without fencers would make a list of one and be passed on.
    if (!hasFencers(schedules)) {
        MsgBox(
            "No competitor schedule was printed: none of the chosen fencers is drawn into a full group yet.",
            MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Information, Title);
        return;
    }
    printJobs({ScheduleJob(std::move(schedules))});
}

void frmPrintSchedule::bPrintTeam_Click() {
    const auto weapons = tickedWeapons();
    if (weapons.empty()) return;
    const auto choice = frmChooseOne::choose(this, weapons, true);
    if (!choice) return;
    TeamSchedules schedules;
    try {
        WaitCursor wait;
        // Takes just the team from the choice, whereas the competitor command passes the whole
        // choice.
        schedules = TeamSchedulesFor(Ctx().dbConn, weapons, choice->team, Ctx().championshipYear);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The team schedules could not be printed.");
        return;
    }
    if (!hasFencers(schedules)) {
        MsgBox("No team schedule was printed: no fencer of the chosen weapons is drawn yet.",
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Information, Title);
        return;
    }
    printJobs({ScheduleJob(std::move(schedules))});
}

void frmPrintSchedule::bExit_Click() {
    reject();
}

void frmPrintSchedule::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

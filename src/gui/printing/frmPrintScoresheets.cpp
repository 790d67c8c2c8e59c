/*
 * Prints the scoresheets of one weapon for the rounds and final-four bouts that are ticked. A
 * print command copies the window's state into a ScoresheetChoice, adds whether the weapon is
 * drawn, has a plan made from it, shows the plan's notice and passes its jobs to the replaceable
 * Print function. The ticks decide through UpdatePrintControls which commands are enabled, and
 * PrintAll clears them at the end. The weapon lives in m_weapon and changes only in mWeapon_Click,
 * whether the menu, a Ctrl+digit key or the initial load asks for it.
 */
#include "gui/printing/frmPrintScoresheets.h"

#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/printing/ScoresheetReports.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"
#include "gui/printing/PrintTarget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// Each job is laid out and printed in turn; after a failed print (already told to the operator) the
// rest is not printed.
frmPrintScoresheets::PrintJobs frmPrintScoresheets::Print = [](QWidget*,
                                                               const std::vector<ScoresheetJob>& jobs) {
    auto& c = Ctx();
    const QImage logo = print::currentReportLogo();
    // A job is laid out when its turn comes, so earlier sheets may already be printed when a later
    // layout throws. PrintAll calls this inside its try block and reports the exception.
    for (const ScoresheetJob& job : jobs) {
        for (const print::Document& doc :
             print::LayoutScoresheetJob(c.dbConn, job, c.championshipYear, LegalNotice(), logo))
            if (!print::printDocument(doc)) return;
    }
};
// Asked at each print command, not when the window opens, so a window left open past midnight uses
// the new date.
std::function<QDate()> frmPrintScoresheets::Today = [] { return QDate::currentDate(); };

frmPrintScoresheets::frmPrintScoresheets(QWidget* owner) : QDialog(owner) {
    setObjectName("frmPrintScoresheets");
    setWindowTitle("Print Scoresheets");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildLayout();
    connectCommands();
    load();
}

QMenuBar* frmPrintScoresheets::buildMenus() {
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    file->setObjectName("mFile");
    mPrint = NamedAction(file, "&Print", "mPrint");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    mWeaponHdr = menu->addMenu("&Weapon");
    mWeaponHdr->setObjectName("mWeaponHdr");
    for (int i = 0; i < 6; ++i) {
        // The number is a provisional caption, which load replaces for the weapons the database
        // names. The items form no exclusive group, so mWeapon_Click keeps the single mark itself.
        mWeapon[size_t(i)] =
            NamedAction(mWeaponHdr, QString::number(i + 1), QStringLiteral("mWeapon%1").arg(i));
        mWeapon[size_t(i)]->setCheckable(true);
    }
    mStripHdr = menu->addMenu("&Strip");
    mStripHdr->setObjectName("mStripHdr");
    for (int i = 0; i < 4; ++i)
        mStrip[size_t(i)] =
            NamedAction(mStripHdr, QStringLiteral("Pool &%1").arg(i + 1), QStringLiteral("mStrip%1").arg(i));
    QMenu* help = menu->addMenu("&Help");
    help->setObjectName("mHelpHdr");
    mAbout = NamedAction(help, "&About...", "mAbout");
    return menu;
}

void frmPrintScoresheets::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    lWeaponName = PlainLabel(this, "lWeaponName");
    MakeHeading(lWeaponName);
    layout->addWidget(lWeaponName, 0, Qt::AlignHCenter);

    const auto frame = [this](const char* name, const QString& caption) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(name);
        // Makes the frame paint its own background, so that the weapon's background set in
        // mWeapon_Click shows on it.
        f->setAutoFillBackground(true);
        return f;
    };
    const auto box = [](QWidget* parent, const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        return c;
    };
    Frame1 = frame("Frame1", "Day One");
    Frame2 = frame("Frame2", "Day Two");
    Frame3 = frame("Frame3", "Final Four");
    auto* day1 = new QVBoxLayout(Frame1);
    auto* day2 = new QVBoxLayout(Frame2);
    // Indexes 0 to 3 belong to day one and 4 to 6 to day two: i = 4 becomes "Round 5", the first
    // box of Frame2. bDayOne_Click and bDayTwo_Click repeat these bounds and must change with
    // them.
    for (int i = 0; i < 7; ++i) {
        QGroupBox* parent = i < 4 ? Frame1 : Frame2;
        cbRound[size_t(i)] =
            box(parent, QStringLiteral("cbRound%1").arg(i), QStringLiteral("Round %1").arg(i + 1));
        (i < 4 ? day1 : day2)->addWidget(cbRound[size_t(i)]);
    }
    bDayOne = NamedButton(Frame1, "bDayOne", "   All of Day &One");
    day1->addWidget(bDayOne);
    bDayTwo = NamedButton(Frame2, "bDayTwo", "   All of Day &Two");
    // Day two has one box fewer than day one; the stretch takes up the spare height and keeps the
    // button at the bottom.
    day2->addStretch();
    day2->addWidget(bDayTwo);
    auto* ff = new QVBoxLayout(Frame3);
    cbFinalFour[0] = box(Frame3, "cbFinalFour0", "Semis");
    // One box covers the medal bouts with or without a bout for third place: the setting changes
    // its caption here, and choice() passes the same setting to the plan.
    cbFinalFour[1] = box(Frame3, "cbFinalFour1", Ctx().bronzeBout ? "1st/3rd" : "1st");
    for (QCheckBox* c : cbFinalFour)
        ff->addWidget(c);
    ff->addStretch();
    bFinalFour = NamedButton(Frame3, "bFinalFour", "  All of    &Final Four");
    ff->addWidget(bFinalFour);
    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame1);
    frames->addWidget(Frame2);
    frames->addWidget(Frame3);
    layout->addLayout(frames);

    auto* strips = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        bStrip[size_t(i)] =
            NamedButton(this, QStringLiteral("bStrip%1").arg(i), QStringLiteral("Pool &%1").arg(i + 1));
        strips->addWidget(bStrip[size_t(i)]);
    }
    layout->addLayout(strips);
    cbTomorrow = box(this, "cbTomorrow", "Use tomorrow's &date");
    layout->addWidget(cbTomorrow);
    auto* buttons = new QHBoxLayout;
    bPrint = NamedButton(this, "bPrint", "&Print");
    bExit = NamedButton(this, "bExit", "&Return");
    buttons->addWidget(bPrint);
    buttons->addStretch();
    buttons->addWidget(bExit);
    layout->addLayout(buttons);
    // Must follow the creation of the last button: findChildren searches the frames too, but finds
    // just what exists by now. Without this, Enter could press one of the buttons.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

void frmPrintScoresheets::connectCommands() {
    // Setting a mark in code does not emit triggered, so the setChecked calls in mWeapon_Click do
    // not call it again.
    for (int i = 0; i < 6; ++i)
        connect(mWeapon[size_t(i)], &QAction::triggered, this, [this, i] { mWeapon_Click(i); });
    for (int i = 0; i < 4; ++i) {
        connect(mStrip[size_t(i)], &QAction::triggered, this, [this, i] { mStrip_Click(i); });
        connect(bStrip[size_t(i)], &QPushButton::clicked, this, [this, i] { bStrip_Click(i); });
    }
    // Setting a box in code does emit toggled when its state changes, so the "All of" buttons and
    // the clearing after a print refresh the commands without a call of their own.
    for (QCheckBox* c : cbRound)
        connect(c, &QCheckBox::toggled, this, &frmPrintScoresheets::UpdatePrintControls);
    for (QCheckBox* c : cbFinalFour)
        connect(c, &QCheckBox::toggled, this, &frmPrintScoresheets::UpdatePrintControls);
    connect(mPrint, &QAction::triggered, this, &frmPrintScoresheets::bPrint_Click);
    connect(bPrint, &QPushButton::clicked, this, &frmPrintScoresheets::bPrint_Click);
    // "E&xit" closes the window, as the operator expects of it.
    connect(mExit, &QAction::triggered, this, &frmPrintScoresheets::bExit_Click);
    connect(bExit, &QPushButton::clicked, this, &frmPrintScoresheets::bExit_Click);
    connect(bDayOne, &QPushButton::clicked, this, &frmPrintScoresheets::bDayOne_Click);
    connect(bDayTwo, &QPushButton::clicked, this, &frmPrintScoresheets::bDayTwo_Click);
    connect(bFinalFour, &QPushButton::clicked, this, &frmPrintScoresheets::bFinalFour_Click);
    connect(mAbout, &QAction::triggered, this, &frmPrintScoresheets::mAbout_Click);
    // Key events go to the control that has the focus, so the window watches the whole application
    // to catch the weapon keys.
    qApp->installEventFilter(this);
}

// Form_Load: the weapon names, the print controls and the current weapon. Weapons that cannot be
// read (no championship open) keep the window from opening: it could print nothing.
void frmPrintScoresheets::load() {
    for (const auto& [w, name] : ReadWeaponNames(Ctx().dbConn)) {
        // Weapons outside 0 to 5 are skipped before they can index the two arrays.
        if (w < 0 || w > 5) continue;
        mWeapon[size_t(w)]->setText(name);
        m_weaponNames[size_t(w)] = name;
    }
    // No box has changed yet, so without this call the print and strip commands would start
    // enabled.
    UpdatePrintControls();
    const int w = Ctx().curWeapon;
    // m_weapon is still -1, so this call gets past the test for an unchanged weapon and sets name,
    // background and mark. A current weapon out of range falls back to the first.
    mWeapon_Click(w >= 0 && w <= 5 ? w : 0);
}

frmPrintScoresheets::~frmPrintScoresheets() {
    // Undoes the installation in connectCommands, so the application sends no more events to a
    // window being destroyed.
    qApp->removeEventFilter(this);
}

int frmPrintScoresheets::weapon() const {
    return m_weapon;
}

void frmPrintScoresheets::mWeapon_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    // A triggered item has toggled its own mark: the marks follow the weapon shown.
    for (int i = 0; i < 6; ++i)
        mWeapon[size_t(i)]->setChecked(i == Index);
    // This return must stay below the loop: choosing the current weapon again unticks its item,
    // and the loop has to tick it once more.
    if (Index == m_weapon) return;
    m_weapon = Index;
    // The check boxes are not filled: they show the frames and the window beneath them.
    SetWeaponBackground(this, Index);
    for (QWidget* w :
         {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3)})
        SetWeaponBackground(w, Index);
    lWeaponName->setText(weaponName());
}

QString frmPrintScoresheets::weaponName() const {
    if (m_weapon < 0 || m_weapon > 5) return QString();
    // A weapon the file does not name keeps its menu item's number as its name.
    const QString& name = m_weaponNames[size_t(m_weapon)];
    // A name is null if load never assigned it; m_weapon = 2 then gives "3". An empty name that is
    // not null is shown as it is.
    return name.isNull() ? QString::number(m_weapon + 1) : name;
}

// Both bounds are inclusive. With rounds 1 and 2 ticked, toggleAll(0, 3) ticks rounds 1 to 4, and
// a second call clears them.
void frmPrintScoresheets::toggleAll(int first, int last) {
    bool all = true;
    for (int i = first; i <= last; ++i)
        all = all && cbRound[size_t(i)]->isChecked();
    for (int i = first; i <= last; ++i)
        cbRound[size_t(i)]->setChecked(!all);
}

void frmPrintScoresheets::bDayOne_Click() {
    toggleAll(0, 3);
}

void frmPrintScoresheets::bDayTwo_Click() {
    toggleAll(4, 6);
}

void frmPrintScoresheets::bFinalFour_Click() {
    // The rule of toggleAll for two boxes: if one or none is ticked both become ticked, and if
    // both are, both are cleared.
    const bool tick = !cbFinalFour[0]->isChecked() || !cbFinalFour[1]->isChecked();
    for (QCheckBox* c : cbFinalFour)
        c->setChecked(tick);
}

bool frmPrintScoresheets::canPrint() const {
    if (cbFinalFour[0]->isChecked() || cbFinalFour[1]->isChecked()) return true;
    for (QCheckBox* c : cbRound)
        if (c->isChecked()) return true;
    return false;
}

bool frmPrintScoresheets::stripsChoosable() const {
    // One strip set is printed alone only for a single round without final-four sheets.
    if (cbFinalFour[0]->isChecked() || cbFinalFour[1]->isChecked()) return false;
    int ticked = 0;
    // Round 3 alone counts 1 and allows a single pool; rounds 3 and 4 count 2 and do not.
    for (QCheckBox* c : cbRound)
        ticked += c->isChecked() ? 1 : 0;
    return ticked == 1;
}

void frmPrintScoresheets::UpdatePrintControls() {
    const bool print = canPrint();
    // A single ticked round satisfies canPrint as well, so the strip commands are not enabled
    // while Print is disabled.
    const bool strips = stripsChoosable();
    mStripHdr->menuAction()->setEnabled(strips);
    for (QAction* a : mStrip)
        a->setEnabled(strips);
    for (QPushButton* b : bStrip)
        b->setEnabled(strips);
    bPrint->setEnabled(print);
    mPrint->setEnabled(print);
}

void frmPrintScoresheets::bPrint_Click() {
    if (!canPrint()) return;
    // Lets waiting events, such as the repaint after a menu closes, run before PrintAll occupies
    // the thread. The ticks to print are read after this.
    QCoreApplication::processEvents();
    PrintAll();
}

void frmPrintScoresheets::mStrip_Click(int Index) {
    // Checked again because the method is public and can be called whatever the buttons show. The
    // index counts from 0: "Pool 1" arrives as 0.
    if (Index < 0 || Index > 3 || !stripsChoosable()) return;
    QCoreApplication::processEvents();
    PrintAll(Index);
}

// Copies the widgets' state without using the database, so the drawn field is left for PrintAll to
// fill.
ScoresheetChoice frmPrintScoresheets::choice(std::optional<int> stripset) const {
    ScoresheetChoice c;
    c.weapon = weapon();
    c.weaponName = weaponName();
    for (size_t i = 0; i < cbRound.size(); ++i)
        c.rounds[i] = cbRound[i]->isChecked();
    for (size_t i = 0; i < cbFinalFour.size(); ++i)
        c.finalFour[i] = cbFinalFour[i]->isChecked();
    c.stripset = stripset;
    c.tomorrow = cbTomorrow->isChecked();
    c.bronzeBout = Ctx().bronzeBout;
    return c;
}

void frmPrintScoresheets::PrintAll(std::optional<int> stripset) {
    {
        WaitCursor wait;
        ScoresheetChoice c = choice(stripset);
        try {
            // Has to be set before PlanScoresheets receives the choice.
            c.drawn = WeaponIsDrawn(Ctx().dbConn, c.weapon);
            const ScoresheetPlan plan = PlanScoresheets(c, Today());
            // The notice and the jobs are tested separately, so a plan may bring both; the notice
            // is then shown before anything is printed.
            if (!plan.notice.isEmpty())
                MsgBox(plan.notice, MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Information,
                       "Print Scoresheets");
            if (!plan.jobs.empty() && Print) Print(this, plan.jobs);
        } catch (const db::Error& e) {
            // Handlers are tried in order, so the database handler has to stand before the general
            // one to get its own report.
            reportDatabaseError(e, "The scoresheets could not be printed.");
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("The scoresheets could not be printed.\n\n%1")
                       .arg(QString::fromLocal8Bit(e.what())),
                   MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical, "Print Scoresheets");
        }
    }
    // Reached after a reported failure as well as after success. The weapon and the "tomorrow" box
    // keep their state, and clearing the last tick disables the print commands.
    for (QCheckBox* c : cbRound)
        c->setChecked(false);
    for (QCheckBox* c : cbFinalFour)
        c->setChecked(false);
}

void frmPrintScoresheets::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

bool frmPrintScoresheets::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the application's other windows too; the window() test leaves
    // their keys alone. Checking the event type first makes the cast to QKeyEvent valid.
    if (event->type() == QEvent::KeyRelease && w && w->window() == this) {
        const int weapon = WeaponFromCtrlDigit(static_cast<QKeyEvent*>(event));
        // A negative result means the key names no weapon and goes on as usual. Returning true
        // stops the release from reaching the focused control.
        if (weapon >= 0) {
            mWeapon_Click(weapon);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

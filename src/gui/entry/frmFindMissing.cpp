/*
 * Shows for each weapon, round and strip whether results are stored in full, in part or not at
 * all, as a grid of check boxes. The states come from the database; a mouse press on a box does
 * not tick it but puts its weapon, round and strip into the shared context and runs the entry
 * windows. When they return, the grid is read again. One number built from weapon, round and strip
 * ties a box to its place, both when it is filled and when it is pressed.
 */
#include "gui/entry/frmFindMissing.h"

#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/entry/Unreported.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"
#include "gui/entry/EntryWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int BoxColor = 0xC0E0FF;
constexpr int Weapons = 6;
// The box numbers give the round and the strip one decimal digit each, so neither count may go
// above ten without a new numbering.
constexpr int Rounds = 7;
constexpr int Stripsets = 4;
} // namespace

frmFindMissing::frmFindMissing(QWidget* owner) : QDialog(owner) {
    buildLayout();
    connectCommands();
    load();
}

void frmFindMissing::buildLayout() {
    setObjectName("frmFindMissing");
    setWindowTitle("Missing Results");
    auto* menu = new QMenuBar(this);
    mExit = NamedAction(menu->addMenu("&File"), "E&xit", "mExit");
    mAbout = NamedAction(menu->addMenu("&Help"), "&About...", "mAbout");
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    auto colored = [](QWidget* w) { SetBackgroundBgr(w, BoxColor); };
    for (int r = 1; r <= Rounds; ++r) {
        auto* l = new QLabel(QStringLiteral("Round %1").arg(r), this);
        l->setObjectName(QStringLiteral("lRound%1").arg(r));
        colored(l);
        lRound[r] = l;
        // The labels count from 1 and the boxes from 0: "Round 1" lands in row 1 + 2 = 3, the same
        // row as the boxes of round 0 at 0 + 3.
        grid->addWidget(l, r + 2, 0);
    }
    for (int w = 0; w < Weapons; ++w) {
        // Each weapon takes four strip columns and one gap, after the label column 0. Weapon 2
        // starts at 1 + 2 * 5 = 11, fills 11 to 14 and leaves 15 as its gap.
        const int col0 = 1 + w * (Stripsets + 1);
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("lWeaponName%1").arg(w));
        // The text comes from the database, and plain format keeps Qt from reading markup into it.
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignCenter);
        lWeaponName[w] = name;
        grid->addWidget(name, 0, col0, 1, Stripsets);
        auto* hdr = new QLabel("Strip", this);
        hdr->setObjectName(QStringLiteral("lStripSetHdr%1").arg(w));
        hdr->setAlignment(Qt::AlignCenter);
        lStripSetHdr[w] = hdr;
        grid->addWidget(hdr, 1, col0, 1, Stripsets);
        for (int s = 0; s < Stripsets; ++s) {
            auto* strip = new QLabel(this);
            strip->setObjectName(QStringLiteral("lStripSet%1").arg(10 * w + s));
            strip->setTextFormat(Qt::PlainText);
            strip->setAlignment(Qt::AlignCenter);
            colored(strip);
            lStripSet[10 * w + s] = strip;
            grid->addWidget(strip, 2, col0 + s);
            for (int r = 0; r < Rounds; ++r) {
                // Weapon 3, round 2, strip 1 gives 321. cbReported_MouseDown takes the number
                // apart again, so both places must change together.
                const int index = 100 * w + 10 * r + s;
                auto* box = new QCheckBox(this);
                box->setObjectName(QStringLiteral("cbReported%1").arg(index));
                box->setTristate(true);
                colored(box);
                // Without focus a box gets no keys, so Space cannot tick it; the event filter does
                // the same for the mouse.
                box->setFocusPolicy(Qt::NoFocus);
                box->installEventFilter(this);
                cbReported[index] = box;
                grid->addWidget(box, r + 3, col0 + s, Qt::AlignCenter);
            }
        }
        if (w < Weapons - 1) grid->setColumnMinimumWidth(col0 + Stripsets, 12);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    bReturn = NamedButton(this, "bReturn", "Return");
    bReturn->setDefault(true); // Enter and Esc both close
    buttons->addStretch();
    buttons->addWidget(bReturn);
    layout->addLayout(buttons);
}

void frmFindMissing::connectCommands() {
    connect(bReturn, &QPushButton::clicked, this, &frmFindMissing::bReturn_Click);
    connect(mExit, &QAction::triggered, this, &frmFindMissing::bReturn_Click);
    connect(mAbout, &QAction::triggered, this, &frmFindMissing::mAbout_Click);
}

// Form_Load: the headings, then every box; a database error here keeps the window from opening.
void frmFindMissing::load() {
    auto& conn = Ctx().dbConn;
    for (const auto& [w, name] : ReadWeaponNames(conn)) {
        // Numbers outside the grid have no heading to fill and are passed over, as are such strips
        // below.
        if (w < 0 || w >= Weapons) continue;
        const std::map<int, QString> strips = ReadStripNames(conn, w, 0);
        // A weapon is headed only over its strips.
        if (!strips.empty()) lWeaponName[w]->setText(name);
        for (const auto& [s, strip] : strips)
            if (s >= 0 && s < Stripsets) lStripSet[10 * w + s]->setText(strip);
    }
    RefreshReportedGrid();
}

void frmFindMissing::RefreshReportedGrid() {
    WaitCursor wait;
    // Boxes exist for rounds 0 to 6 only. A maxRound of 3 reads rounds 0 to 3 and leaves the later
    // boxes as they are; a maxRound of 9 is cut to 6.
    const int maxRound = qMin(int(Ctx().maxRound), Rounds - 1);
    for (int w = 0; w < Weapons; ++w)
        for (int r = 0; r <= maxRound; ++r)
            CheckRoundReported(w, r);
}

// One query result holds the four strips of a weapon and round. A state other than Complete or
// Partial shows as an empty box.
void frmFindMissing::CheckRoundReported(int w, int r) {
    const std::array<unreported::State, 4> states = unreported::CheckRoundReported(Ctx().dbConn, w, r);
    for (int s = 0; s < Stripsets; ++s) {
        const Qt::CheckState shown = states[size_t(s)] == unreported::Complete  ? Qt::Checked
                                     : states[size_t(s)] == unreported::Partial ? Qt::PartiallyChecked
                                                                                : Qt::Unchecked;
        cbReported[100 * w + 10 * r + s]->setCheckState(shown);
    }
}

// Splits the box number back into the context: 321 becomes weapon 3, round 2, strip 1. The context
// must be set before RunEntryLoop, and the refresh follows it so that newly stored results show
// up.
void frmFindMissing::cbReported_MouseDown(int Index) {
    auto& c = Ctx();
    c.curWeapon = qint16(Index / 100);
    c.curRound = qint16((Index / 10) % 10);
    c.curStripset = qint16(Index % 10);
    RunEntryLoop(this);
    // Lets waiting events such as repaints through before the refresh keeps the thread busy with
    // database reads.
    QCoreApplication::processEvents();
    // An error is reported here instead of leaving through Qt's event handling, and the window
    // stays open. Boxes read before the error show their new state, the others the previous one.
    try {
        RefreshReportedGrid();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The overview of unreported results could not be read.");
    }
}

void frmFindMissing::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

// Keeps the mouse from changing a box. A press opens the entry windows; the double-click event
// that follows a quick second press is swallowed without opening them again.
bool frmFindMissing::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (const auto& [index, box] : cbReported) {
            if (box == watched) {
                // The box shows what is stored: a click opens the entry window instead of ticking it.
                if (event->type() == QEvent::MouseButtonPress) cbReported_MouseDown(index);
                return true;
            }
        }
    }
    // The release is swallowed too, so the box never sees any part of a click.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QCheckBox*>(watched)) return true;
    return QDialog::eventFilter(watched, event);
}

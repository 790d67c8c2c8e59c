/*
 * Shows one weapon's final-four bracket and takes its winners, scores and referees. The bracket
 * itself lives in m_bracket: clicks, Clear and typing change it, showBracket copies it to the
 * widgets, LoadNewMatchup fills it from the database and bSave_Click writes it back. The weapon
 * and the third-place switch are held in the shared Ctx(), so a save must run before the weapon
 * there changes. Edits go through setUnsaved, and a change of weapon or round or a closing first
 * passes settleChanges. Referees stay outside this cycle and are stored as soon as they are
 * chosen.
 */
#include "gui/entry/frmEnterFinal4.h"

#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/Referees.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/entry/frmEditFinalFencers.h"
#include "gui/publish/Downloads.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using finalfour::WinnerBoxes;

namespace {
// Box numbers double as array indexes and have gaps: 0 to 3 are the semifinal fencers, 10 and 11
// their winners, 12 and 13 the third-place pair, 20 gold and 21 bronze. The 22-slot widget arrays
// hold null in between, so loop over this list or WinnerBoxes, not over the whole array.
constexpr std::array<int, 10> BoxIndexes{0, 1, 2, 3, 10, 11, 12, 13, 20, 21};

// The height is in pixels, so the sign can be matched to the boxes it spans: 56 beside a pair, 150
// beside the three grid rows.
QLabel* bracketSign(QWidget* parent, const char* name, int height) {
    auto* l = new QLabel("}", parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(height);
    l->setFont(f);
    return l;
}
} // namespace

// The order matters: the connections need the widgets, and load() fires some of them. A database
// error in load() leaves the constructor, so no window comes up.
frmEnterFinal4::frmEnterFinal4(QWidget* owner) : EntryWindow(owner, "frmEnterFinal4") {
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    buildLayout();
    connectCommands();
    load();
}

void frmEnterFinal4::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    EntryMenuLayout menus;
    menus.save = true;
    menus.roundMoves = false; // the final four is the last round and is not left round by round
    menus.roundChecks = false;
    menus.seed = true;
    buildMenus(menus);
    mFinalFour->setCheckable(true);
    mFinalFour->setChecked(true);
    // Triggering a checkable action toggles it, so a click would remove the check; it is put back
    // here. setChecked does not emit triggered, so this does not loop.
    connect(mFinalFour, &QAction::triggered, this, [this] { mFinalFour->setChecked(true); });
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border: the bracket is not resized
    lWeaponName = PlainLabel(this, "lWeaponName");
    MakeHeading(lWeaponName);
    lRoundStrip = PlainLabel(this, "lRoundStrip", "Final Four");
    MakeHeading(lRoundStrip);
    auto* top = new QHBoxLayout;
    top->addWidget(lWeaponName);
    top->addStretch();
    top->addWidget(lRoundStrip);
    layout->addLayout(top);

    for (int i : BoxIndexes) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lName%1").arg(i));
        // Keeps a caption that contains markup characters from being read as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        // A label does not fill its background by default; without this the white set below would
        // not show.
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
        l->setMinimumSize(230, 26);
        lName[size_t(i)] = l;
    }
    for (int k : WinnerBoxes) {
        Score[k] = new QLineEdit(this);
        Score[k]->setObjectName(QStringLiteral("Score%1").arg(k));
        Score[k]->setMaxLength(finalfour::MaxScoreLength);
        // Locked until showBracket applies the bracket's own scoreEnabled flag for this box.
        Score[k]->setEnabled(false);
        bClear[k] = new QPushButton("Clear", this);
        bClear[k]->setObjectName(QStringLiteral("bClear%1").arg(k));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a score box
        // could then press one, such as this Clear.
        bClear[k]->setAutoDefault(false);
        bRef[k] = new QPushButton("R", this);
        bRef[k]->setObjectName(QStringLiteral("bRef%1").arg(k));
        bRef[k]->setAutoDefault(false);
        bRef[k]->setFixedWidth(28);
        lblRef[k] = new QLabel("Ref: <none>", this);
        lblRef[k]->setObjectName(QStringLiteral("lblRef%1").arg(k));
        lblRef[k]->setTextFormat(Qt::PlainText);
    }
    layOutBracket(layout);
}

// Places boxes that buildLayout has already created. Boxes 0 and 1 lead to 10, 2 and 3 to 11, and
// 10 and 11 to 20; the semifinals sit in grid rows 0 and 2, so gold in row 1 falls between them.
// Boxes 12 and 13 lead to 21 in a separate grid below.
void frmEnterFinal4::layOutBracket(QVBoxLayout* layout) {
    // A winner box with its clear button, score box and referee button below, the referee label under them.
    auto winnerBlock = [&](int k) {
        // Has no parent yet; the layout it is added to takes ownership.
        auto* v = new QVBoxLayout;
        v->addWidget(lName[k]);
        auto* h = new QHBoxLayout;
        h->addWidget(bClear[k]);
        h->addWidget(Score[k]);
        h->addWidget(bRef[k]);
        v->addLayout(h);
        v->addWidget(lblRef[k]);
        return v;
    };
    auto pair = [&](int a, int b, QLabel* sign) {
        auto* h = new QHBoxLayout;
        auto* v = new QVBoxLayout;
        v->addWidget(lName[a]);
        v->addWidget(lName[b]);
        h->addLayout(v);
        h->addWidget(sign);
        return h;
    };
    auto* grid = new QGridLayout;
    grid->addLayout(pair(0, 1, bracketSign(this, "Label1", 56)), 0, 0);
    grid->addLayout(pair(2, 3, bracketSign(this, "Label2", 56)), 2, 0);
    grid->addLayout(winnerBlock(10), 0, 1);
    grid->addLayout(winnerBlock(11), 2, 1);
    grid->addWidget(bracketSign(this, "Label3", 150), 0, 2, 3, 1);
    auto* gold = new QVBoxLayout;
    auto* label5 = new QLabel("GOLD MEDAL", this);
    label5->setObjectName("Label5");
    label5->setAlignment(Qt::AlignCenter);
    gold->addWidget(label5);
    gold->addLayout(winnerBlock(20));
    grid->addLayout(gold, 1, 3);
    layout->addLayout(grid);

    cbBronzeBout = new QCheckBox("Bout for 3rd", this);
    cbBronzeBout->setObjectName("cbBronzeBout");
    lblBronzeBracket = bracketSign(this, "lblBronzeBracket", 56);
    lblBronze = new QLabel("BRONZE MEDAL", this);
    lblBronze->setObjectName("lblBronze");
    lblBronze->setAlignment(Qt::AlignCenter);
    auto* bronze = new QGridLayout;
    bronze->addWidget(cbBronzeBout, 0, 0);
    bronze->addLayout(pair(12, 13, lblBronzeBracket), 0, 1);
    auto* bronzeWin = new QVBoxLayout;
    bronzeWin->addWidget(lblBronze);
    bronzeWin->addLayout(winnerBlock(21));
    bronze->addLayout(bronzeWin, 0, 2);
    layout->addLayout(bronze);

    auto* buttons = new QHBoxLayout;
    bPrintScoresheets = NamedButton(this, "bPrintScoresheets", "&Print Scoresheets");
    bSave = NamedButton(this, "bSave", "&Save");
    bCancel = NamedButton(this, "bCancel", "Cancel");
    for (QPushButton* b : {bPrintScoresheets, bSave, bCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
}

void frmEnterFinal4::connectCommands() {
    for (int k : WinnerBoxes) {
        // textEdited fires for typing but not for setText, so showBracket can fill the boxes
        // without marking the window unsaved.
        connect(Score[k], &QLineEdit::textEdited, this, [this, k] { Score_Change(k); });
        connect(bClear[k], &QPushButton::clicked, this, [this, k] { bClear_Click(k); });
        connect(bRef[k], &QPushButton::clicked, this, [this, k] { bRef_Click(k); });
    }
    connect(mSave, &QAction::triggered, this, [this] { bSave_Click(); });
    connect(bSave, &QPushButton::clicked, this, [this] { bSave_Click(); });
    connect(mExit, &QAction::triggered, this, &frmEnterFinal4::bCancel_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmEnterFinal4::bCancel_Click);
    connect(bPrintScoresheets, &QPushButton::clicked, this, &frmEnterFinal4::bPrintScoresheets_Click);
    connect(mSeed, &QAction::triggered, this, &frmEnterFinal4::mSeed_Click);
    connect(cbBronzeBout, &QCheckBox::toggled, this, &frmEnterFinal4::cbBronzeBout_Click);
    // The window sees every key release first, whichever control has the focus.
    qApp->installEventFilter(this);
}

// Form_Load: the weapon menu, the bracket, the bronze switch and the export check.
void frmEnterFinal4::load() {
    auto& c = Ctx();
    loadWeaponNames();
    CheckWeaponMenu();
    LoadNewMatchup();
    // A new check box is unchecked, so this emits toggled just when the shared switch is on.
    cbBronzeBout->setChecked(c.bronzeBout);
    ShowBronzeBout();
    setUnsaved(false);
}

// Removed while the widget arrays still exist, so events sent during the base classes' teardown no
// longer reach eventFilter.
frmEnterFinal4::~frmEnterFinal4() {
    qApp->removeEventFilter(this);
}

// The one place that changes the flag, which keeps the Save button and the Save menu item in step
// with it.
void frmEnterFinal4::setUnsaved(bool on) {
    m_unsaved = on;
    bSave->setEnabled(on);
    mSave->setEnabled(on);
}

// Does nothing while the window is hidden or the box is locked. The flag is read from m_bracket,
// so showBracket must have passed it on to the widget first.
void frmEnterFinal4::focusScore(int k) {
    if (isVisible() && m_bracket.scoreEnabled[size_t(k)]) Score[size_t(k)]->setFocus();
}

// The application-wide filter sees a press even on a disabled label, so greying the boxes is not
// enough to stop a click.
bool frmEnterFinal4::takesClicks(int box) const {
    // The bronze boxes are greyed and take no clicks while there is no bout for third place.
    return Ctx().bronzeBout || (box != 12 && box != 13 && box != 21);
}

void frmEnterFinal4::showBracket() {
    for (int i : BoxIndexes)
        lName[size_t(i)]->setText(m_bracket.caption[size_t(i)]);
    for (int k : WinnerBoxes) {
        // Setting the same text again would still move the cursor to the end and drop the undo
        // history of the box being typed in.
        if (Score[k]->text() != m_bracket.score[k]) Score[k]->setText(m_bracket.score[k]);
        Score[k]->setEnabled(m_bracket.scoreEnabled[k]);
    }
}

void frmEnterFinal4::CheckWeaponMenu() {
    const int w = Ctx().curWeapon;
    // Outside 0 to 5 there is no menu item to check; the menu and heading stay as they were.
    if (w < 0 || w > 5) return;
    checkOnly(mWeapon, w);
    lWeaponName->setText(weaponName(w));
}

// Rebuilds the window for Ctx().curWeapon and drops what m_bracket held, so callers settle unsaved
// changes beforehand. With no stored bouts it offers seeding; after No the empty bracket stays up
// and the window is set up as usual.
void frmEnterFinal4::LoadNewMatchup() {
    auto& c = Ctx();
    CheckWeaponMenu();
    showWeaponColour();
    m_bracket.clearAll();
    std::vector<finalfour::BoutRow> rows;
    try {
        rows = finalfour::LoadBouts(c.dbConn, c.curWeapon);
        // Shows the emptied bracket, which is what remains on screen when the weapon has no rows.
        showBracket();
        if (!rows.empty()) {
            m_bracket.load(rows);
            showBracket();
        }
        LoadFinalFourReferees();
    } catch (const db::Error& e) {
        if (!isVisible()) throw; // while the window opens: it does not open
        // An empty, locked bracket: nothing of another weapon's bracket may be saved under this one.
        m_bracket.clearAll();
        showBracket();
        setUnsaved(false);
        reportDatabaseError(e, "The final four could not be read.");
        return;
    }
    if (rows.empty() && MsgBox(QStringLiteral("The final four in %1 have not been seeded.\r\n\r\nSeed now?")
                                   .arg(weaponName(c.curWeapon)),
                               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question,
                               "Seed Final Four") == MessageBoxes::Answer::Yes) {
        mSeed_Click(); // reloads, and asks again while the weapon is still unseeded
        return;
    }
    ShowBronzeBout();
    // Also before the window is shown: the window gives the focus to Cancel when it is activated.
    bCancel->setFocus();
    setUnsaved(false);
}

// The bracket decides what a click means. A negative result means there is nothing to show or
// save; otherwise it is the index of the score box to go to.
void frmEnterFinal4::lName_Click(int Index) {
    const int focus = m_bracket.click(Index);
    if (focus < 0) return;
    // Must precede focusScore: a score box the click has just unlocked cannot take the focus until
    // its widget is enabled.
    showBracket();
    focusScore(focus);
    setUnsaved(true);
}

void frmEnterFinal4::bClear_Click(int Index) {
    m_bracket.clear(Index);
    showBracket();
    if (isVisible()) bCancel->setFocus();
    setUnsaved(true);
}

// The switch goes into the shared context at once, not at the next save; takesClicks and
// bSave_Click read it from there.
void frmEnterFinal4::cbBronzeBout_Click() {
    Ctx().bronzeBout = cbBronzeBout->isChecked();
    setUnsaved(true); // presetting the box while loading is unmarked again by load()
    ShowBronzeBout();
}

// Score box 21 is not touched here: its lock comes from m_bracket through showBracket.
void frmEnterFinal4::ShowBronzeBout() {
    const bool on = Ctx().bronzeBout;
    for (int i : {12, 13, 21})
        lName[size_t(i)]->setEnabled(on);
    bClear[21]->setEnabled(on);
    bRef[21]->setEnabled(on);
    lblRef[21]->setVisible(on);
    lblBronze->setEnabled(on);
    lblBronzeBracket->setEnabled(on);
}

// Keeps the bracket level with the typing; otherwise the next showBracket, after a click on a name
// for instance, would put the old score back.
void frmEnterFinal4::Score_Change(int Index) {
    m_bracket.score[size_t(Index)] = Score[size_t(Index)]->text();
    setUnsaved(true);
}

// Both failures return before setUnsaved(false), so the entries stay marked as unsaved and can be
// corrected and saved again. The false result also tells settleChanges that its save failed.
bool frmEnterFinal4::bSave_Click() {
    auto& c = Ctx();
    for (int k : WinnerBoxes)
        m_bracket.score[k] = Score[k]->text();
    try {
        finalfour::SaveBracket(c.dbConn, c.curWeapon, m_bracket, c.bronzeBout);
    } catch (const InputRefused& e) {
        reportRefusedInput(e, "The final four could not be saved; nothing was changed.");
        return false;
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The final four could not be saved; nothing was changed.");
        return false;
    }
    ExportAfterSave();
    setUnsaved(false);
    return true;
}

// Gives the base class this window's flag and its save as a callback, whose result shows whether
// anything was stored.
bool frmEnterFinal4::settleChanges() {
    return EntryWindow::settleChanges(unsaved(), [this] { return bSave_Click(); });
}

void frmEnterFinal4::mWeapon_Click(int Index) {
    if (Index != Ctx().curWeapon) {
        if (settleChanges()) {
            // Only after settleChanges: bSave_Click stores under curWeapon, so when moving from
            // weapon 1 to 4 the edits must be saved while it is still 1.
            Ctx().curWeapon = qint16(Index);
            LoadNewMatchup();
        }
    }
    CheckWeaponMenu(); // a triggered item toggles its own check
}

void frmEnterFinal4::mRound_Click(int Index) {
    if (!settleChanges()) return;
    handOverTo(Index);
    QDialog::reject(); // the question has been answered: close without asking again
}

void frmEnterFinal4::mSeed_Click() {
    {
        // The inner block destroys the dialog before the reload, which may come back here and open
        // another one.
        frmEditFinalFencers seeding(this);
        seeding.exec();
    }
    LoadNewMatchup();
}

void frmEnterFinal4::bPrintScoresheets_Click() {
    // The hook can be unset; the button then does nothing.
    if (ChildWindows::PrintScoresheets) ChildWindows::PrintScoresheets(this);
}

// Works directly on the database and leaves the unsaved mark alone. A bout has one referee here,
// so the second of the pair is passed as NoReferee and just the first of the answer is used. A
// cancelled or unchanged choice writes nothing.
void frmEnterFinal4::bRef_Click(int Index) {
    const int before = m_boutReferee[size_t(Index)];
    const auto choice = frmChooseReferee::Choose(this, referees::Pair{before, referees::NoReferee});
    if (!choice || choice->first == before) return;
    try {
        const Outcome<> saved =
            referees::StoreFinalFourReferee(Ctx().dbConn, Ctx().curWeapon, Index, choice->first);
        // A refusal comes back as a value, not an exception; wrapping it lets it use the same
        // report as refused input elsewhere.
        if (!saved) {
            reportRefusedInput(InputRefused(saved.reason()), "The referee could not be saved.");
            return;
        }
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referee could not be saved.");
        return;
    }
    // A separate try, because the referee is already stored at this point: a failure here concerns
    // the reading and must not be reported as a failed save.
    try {
        LoadFinalFourReferees();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees could not be read.");
    }
}

void frmEnterFinal4::LoadFinalFourReferees() {
    // Read in full before any label changes, so an error thrown here leaves the labels and
    // m_boutReferee untouched.
    const std::map<int, referees::BoutReferee> refs =
        referees::LoadFinalFourReferees(Ctx().dbConn, Ctx().curWeapon);
    // Goes through the boxes, not the rows, so a box without a row is reset and does not keep the
    // previous weapon's referee. A row holding NoReferee counts as no row.
    for (int k : WinnerBoxes) {
        const auto it = refs.find(k);
        const bool found = it != refs.end() && it->second.refNum != referees::NoReferee;
        m_boutReferee[k] = found ? it->second.refNum : referees::NoReferee;
        lblRef[k]->setText(found ? it->second.caption : QStringLiteral("Ref: <none>"));
    }
}

// Cancel, Exit, Escape and the title bar's close button all arrive here, as QDialog sends its own
// closing through reject().
void frmEnterFinal4::reject() {
    if (!settleChanges()) return;
    QDialog::reject();
}

bool frmEnterFinal4::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees other windows' events too; the window() test
    // leaves out keys released in a dialog opened from here. A true result from weaponKey ends the
    // delivery of the key.
    if (event->type() == QEvent::KeyRelease && w && w->window() == this) {
        return weaponKey(static_cast<QKeyEvent*>(event));
    }
    // Labels have no click signal, so presses on the name boxes are caught here. A press on a box
    // that takes no clicks goes on to normal handling.
    if (event->type() == QEvent::MouseButtonPress && w) {
        for (int i : BoxIndexes)
            if (w == lName[size_t(i)] && takesClicks(i)) {
                lName_Click(i);
                return true;
            }
    }
    if (event->type() == QEvent::FocusIn && w) {
        for (int k : WinnerBoxes)
            if (w == Score[k]) {
                QLineEdit* box = Score[k];
                // Delayed until the event loop runs again, since the mouse press that gave the
                // focus would otherwise place the cursor and undo the selection. With the box as
                // context, the call is dropped if the box is destroyed first.
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
            }
    }
    return EntryWindow::eventFilter(watched, event);
}

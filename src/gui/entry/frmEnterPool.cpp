/*
 * Runs the entry window for one pool: readPool fills the grid for the weapon and strip set held in
 * Ctx(), the operator types results into the cells, and ComputePoolTotals checks and totals the
 * grid before savePool stores it. The unsaved-data flag ties these steps together: an edit raises
 * it to 2, F5 lowers it to 1 so that the save asks nothing, and a finished save clears it. Moves
 * first settle that flag through SavePoolIfNeeded, or refuse while it is set, and then change
 * Ctx() and load again. A move to another round hands over and closes the window.
 */
#include "gui/entry/frmEnterPool.h"

#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/entry/RefNum.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/entry/ScoreFocus.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/publish/Downloads.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int LastStripset = 3; // the fourth pool

// The size is tested first because keys such as the arrows bring an empty text, and t[0] needs a
// character. A small "v" fails here; lScore_KeyUp writes the capital when that key is released.
bool isResultChar(const QString& t) {
    return t.size() == 1 &&
           ((t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('5')) || t[0] == QLatin1Char('V'));
}

// The three colour groups are set alike because a disabled cell is drawn from the Disabled group
// and a cell in an inactive window from the Inactive one.
void setCellColour(QLineEdit* box, const QColor& colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Active, QPalette::Base, colour);
    pal.setColor(QPalette::Inactive, QPalette::Base, colour);
    pal.setColor(QPalette::Disabled, QPalette::Base, colour);
    box->setPalette(pal);
}
} // namespace

// ---- the bout cell ----

namespace {
// F5, for one, is not listed, so holding it down runs its command once, at the final release,
// while a held arrow key keeps moving.
bool repeatsAsTyped(const QKeyEvent* e) {
    const int key = e->key();
    return (key >= Qt::Key_0 && key <= Qt::Key_5) || key == Qt::Key_V || key == Qt::Key_Space ||
           key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

PoolScoreBox::PoolScoreBox(frmEnterPool* window, int index, QWidget* parent)
    : QLineEdit(parent), m_window(window), m_index(index) {
    setObjectName(QStringLiteral("lScore(%1)").arg(index));
    setMaxLength(1);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(12);
    setFont(f);
    setFixedSize(34, 34);
    // Nothing but a result character may reach the cell, not by pasting or dropping either.
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-5V]?"), this));
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
}

void PoolScoreBox::keyPressEvent(QKeyEvent* e) {
    // Recorded ahead of the returns below, so that a key doing nothing on its press, such as F5 or
    // an arrow, still has its release accepted by keyReleaseEvent.
    m_pressed.insert(e->key());
    if (e->key() == Qt::Key_Escape) {
        m_window->lScore_KeyDown(m_index, e->key());
        return;
    }
    // A keypad digit carries KeypadModifier; with that masked off, a keypad 5 counts as a plain 5.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const QString t = e->text();
    if ((mods == Qt::NoModifier || mods == Qt::ShiftModifier) && isResultChar(t)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Delete removes the selected text; every other key acts only on its release.
    if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier) QLineEdit::keyPressEvent(e);
}

void PoolScoreBox::keyReleaseEvent(QKeyEvent* e) {
    // The window system calls a key typed again within a few milliseconds of its release a repeat of it
    // (a scanner's or a fast typist's "5 5"): a result character or a move acts on each release, so each
    // lands in a cell of its own; the window's commands act once per press held.
    if (e->isAutoRepeat() && !repeatsAsTyped(e)) return;
    // This follows the repeat test on purpose: a skipped repeat leaves the key in the set, so the
    // true release at the end still finds it.
    if (!m_pressed.remove(e->key())) return; // the press went elsewhere
    m_window->lScore_KeyUp(m_index, e->key(), e->modifiers());
}

void PoolScoreBox::focusInEvent(QFocusEvent* e) {
    // A press whose release went to another widget would otherwise stay in the set and let a later
    // stray release act here.
    m_pressed.clear();
    QLineEdit::focusInEvent(e);
    selectOnEntry(this, e->reason());
}

// ---- the window ----

frmEnterPool::frmEnterPool(QWidget* owner) : EntryWindow(owner, "frmEnterPool") {
    // The order matters: connectCommands and load both use the widgets that buildLayout creates.
    buildLayout();
    connectCommands();
    load();
}

void frmEnterPool::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    EntryMenuLayout menus;
    menus.strips = true;
    menus.stripCaption = QStringLiteral("Strip &%1");
    buildMenus(menus);
    mPrevRound->setEnabled(false); // the pool round has no round before it

    auto* header = new QHBoxLayout;
    lWeaponName = PlainLabel(this, "lWeaponName", QString());
    lRound = PlainLabel(this, "lRound", "Round 1");
    lPool = PlainLabel(this, "lPool", QString());
    lStrip = PlainLabel(this, "lStrip", QString());
    lMatchup = PlainLabel(this, "lMatchup", QString());
    lRefNum = PlainLabel(this, "lRefNum", QString());
    QFont big = lWeaponName->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    for (QLabel* l : {lWeaponName, lRound, lPool, lStrip, lMatchup, lRefNum}) {
        l->setFont(big);
        header->addWidget(l);
        header->addSpacing(12);
    }
    header->addStretch();
    outer->addLayout(header);
    outer->addLayout(buildGrid());
    lRefresh = PlainLabel(this, "lRefresh", "Press <F5> to refresh the pool totals.");
    outer->addWidget(lRefresh);
    outer->addLayout(buildButtons());
}

// Names and schools, the row numbers, six by six cells, the four totals.
QGridLayout* frmEnterPool::buildGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    // Columns 0 to 2 hold name, school and row number. With six fencers the cells take columns 3
    // to 8 and the totals 9 to 12; row 0 holds the headings, so fencer r sits in row r + 1.
    constexpr int firstCell = 3;
    constexpr int firstTotal = firstCell + PoolSize;
    for (int c = 0; c < PoolSize; ++c) {
        QLabel* l = PlainLabel(this, QStringLiteral("lColNum(%1)").arg(c), QString::number(c + 1));
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, firstCell + c);
    }
    const char* totalHeads[4][2] = {
        {"lVictHdr", "V"}, {"lTSHdr", "TS"}, {"lTRHdr", "TR"}, {"lIndHdr", "Ind"}};
    for (int k = 0; k < 4; ++k) {
        QLabel* l = PlainLabel(this, totalHeads[k][0], totalHeads[k][1]);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, firstTotal + k);
    }
    const QColor diagonal(0x80, 0x80, 0x80); // grey: the diagonal holds no bout
    for (int r = 0; r < PoolSize; ++r) {
        lFencerName[r] = PlainLabel(this, QStringLiteral("lFencerName(%1)").arg(r), QString());
        lFencerName[r]->setMinimumWidth(180);
        lTeam[r] = PlainLabel(this, QStringLiteral("lTeam(%1)").arg(r), QString());
        lTeam[r]->setMinimumWidth(50);
        QLabel* rowNum = PlainLabel(this, QStringLiteral("lRowNum(%1)").arg(r), QString::number(r + 1));
        grid->addWidget(lFencerName[r], r + 1, 0);
        grid->addWidget(lTeam[r], r + 1, 1);
        grid->addWidget(rowNum, r + 1, 2);
        for (int c = 0; c < PoolSize; ++c) {
            // The index is 10 * row + column: row 2, column 4 is cell 24, and the last cell, 55,
            // sets the array's size of 56. Indices such as 6 to 9 stay null, so loops over lScore
            // test the pointer.
            const int x = PoolCellIndex(r, c);
            auto* box = new PoolScoreBox(this, x, this);
            lScore[x] = box;
            grid->addWidget(box, r + 1, firstCell + c);
            // Diagonal cells exist but stay disabled and grey; showLoadedPool skips them, so this
            // state is set once, here.
            if (r == c) {
                box->setEnabled(false);
                setCellColour(box, diagonal);
            }
        }
        // Pointers to the four member arrays let one loop create the total labels and file each
        // under its own array and row.
        std::array<QLabel*, PoolSize>* totals[4] = {&lVict, &lTS, &lTR, &lInd};
        const char* names[4] = {"lVict", "lTS", "lTR", "lInd"};
        for (int k = 0; k < 4; ++k) {
            QLabel* l = PlainLabel(this, QStringLiteral("%1(%2)").arg(names[k]).arg(r), QString());
            l->setAlignment(Qt::AlignCenter);
            l->setMinimumWidth(36);
            (*totals[k])[r] = l;
            grid->addWidget(l, r + 1, firstTotal + k);
        }
    }
    // Tab follows the cell numbers.
    QWidget* prev = nullptr;
    for (PoolScoreBox* box : lScore)
        if (box) {
            if (prev) setTabOrder(prev, box);
            prev = box;
        }
    return grid;
}

QHBoxLayout* frmEnterPool::buildButtons() {
    auto* bottom = new QHBoxLayout;
    auto* refs = new QVBoxLayout;
    Label1 = PlainLabel(this, "Label1", "Referees:");
    lblReferees = PlainLabel(this, "lblReferees", "<none>");
    lblReferees->setMinimumHeight(2 * lblReferees->fontMetrics().height());
    bRefs = NamedButton(this, "bRefs", "&Referees");
    bRefs->setEnabled(false); // until a pool is shown
    refs->addWidget(Label1);
    refs->addWidget(lblReferees);
    refs->addWidget(bRefs);
    bottom->addLayout(refs);
    bottom->addStretch();
    auto button = [this, bottom](QPushButton*& b, const char* caption, const char* name) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        // In a dialog, Enter presses an auto-default button; with this off, Enter does not start a
        // move to another pool or round.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFixedWidth(48);
        bottom->addWidget(b);
    };
    button(bPrevRound, "<<", "bPrevRound");
    button(bPrev, "<", "bPrev");
    button(bNext, ">", "bNext");
    button(bNextRound, ">>", "bNextRound");
    bPrevRound->setEnabled(false);
    bRefs->setAutoDefault(false);
    return bottom;
}

void frmEnterPool::connectCommands() {
    // textEdited reports the user's editing but not setText, so filling the grid in showLoadedPool
    // does not mark the pool as edited.
    for (PoolScoreBox* box : lScore)
        if (box) connect(box, &QLineEdit::textEdited, this, [this] { ClearPoolTotals(); });
    connect(bRefs, &QPushButton::clicked, this, &frmEnterPool::bRefs_Click);
    // Exit takes the same way as Escape, through the reject override, so the checks of Form_Unload
    // run before the window closes.
    connect(mExit, &QAction::triggered, this, &frmEnterPool::reject);
    connect(mNextRound, &QAction::triggered, this, &frmEnterPool::bNextRound_Click);
    connect(mFinalFour, &QAction::triggered, this, &frmEnterPool::mFinalFour_Click);
    connect(mPrevStrip, &QAction::triggered, this, &frmEnterPool::bPrev_Click);
    connect(mNextStrip, &QAction::triggered, this, &frmEnterPool::bNext_Click);
    connect(mGoto, &QAction::triggered, this, &frmEnterPool::mGoto_Click);
    connect(bPrev, &QPushButton::clicked, this, &frmEnterPool::bPrev_Click);
    connect(bNext, &QPushButton::clicked, this, &frmEnterPool::bNext_Click);
    connect(bNextRound, &QPushButton::clicked, this, &frmEnterPool::bNextRound_Click);
}

// Form_Load
void frmEnterPool::load() {
    auto& c = Ctx();
    loadWeaponNames();
    c.curRound = 0;
    RefGroup1 = RefGroup2 = 255;
    readPool(); // a pool that cannot be read keeps the window from opening
    if (canFocus(1)) focusCell(1);
}

// canFocus is false while the window is hidden, so the attempt in load has no effect before the
// first show and the focus is set here. Cell 1, row 0 and column 1, is the first one off the
// diagonal.
void frmEnterPool::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (canFocus(1)) focusCell(1);
}

int frmEnterPool::DataToSave() const {
    return m_dataToSave;
}

// The signal goes out on a change only: typing a second result while the flag is already 2 emits
// nothing.
void frmEnterPool::setDataToSave(int flag) {
    if (flag == m_dataToSave) return;
    m_dataToSave = flag;
    emit dataToSaveChanged(flag);
}

// Puts the menu checks back on the pool actually shown, whatever entry was just clicked; the round
// check stays on entry 0, this window's own round.
void frmEnterPool::syncMenuChecks() {
    checkOnly(mWeapon, m_checkedWeapon);
    checkOnly(mStrip, m_checkedStrip);
    checkOnly(mRound, 0);
}

void frmEnterPool::ShowPoolHeader() {
    auto& c = Ctx();
    // Both remembered values start at -1, so the first call fills the strip names and sets the
    // move buttons; later calls do so only after a change.
    if (m_checkedWeapon != c.curWeapon) {
        m_checkedWeapon = c.curWeapon;
        showStripNames(ReadStripNames(c.dbConn, c.curWeapon, 0));
    }
    if (m_checkedStrip != c.curStripset) {
        m_checkedStrip = c.curStripset;
        // Strip sets run from 0 to LastStripset: at 0 the way back is closed, at 3 the way
        // forward, and at 2, shown as "Pool 3", both are open.
        bPrev->setEnabled(c.curStripset != 0);
        mPrevStrip->setEnabled(c.curStripset != 0);
        bNext->setEnabled(c.curStripset != LastStripset);
        mNextStrip->setEnabled(c.curStripset != LastStripset);
    }
    syncMenuChecks();
    lWeaponName->setText(weaponName(c.curWeapon));
    lPool->setText(QStringLiteral("Pool %1").arg(c.curStripset + 1));
    lStrip->setText(stripHeading(c.curStripset));

    const PoolPairing pairing = ReadPoolPairing(c.dbConn, c.curStripset);
    if (!pairing.found) {
        lMatchup->clear();
        RefGroup1 = RefGroup2 = 255;
        bRefs->setEnabled(false); // no row may be stored without a pool
        return;                   // the referee display stays as it was
    }
    lMatchup->setText(pairing.groupName1 + " vs. " + pairing.groupName2);
    m_referees =
        matchupReferees::load(lblReferees, pairing.refGroup1(), pairing.refGroup2(), RefGroup1, RefGroup2);
    bRefs->setEnabled(true);
}

void frmEnterPool::bRefs_Click() {
    matchupReferees::choose(this, lblReferees, RefGroup1, RefGroup2, m_referees);
}

void frmEnterPool::LoadPool() {
    try {
        readPool();
    } catch (const db::Error& e) {
        // Nothing of the pool before may stay in the grid under the new pool's name: it could be saved there.
        showLoadedPool(LoadedPool{});
        // The lock must follow showLoadedPool, which sets the enabled state of the cells off the
        // diagonal from the positions it is given.
        for (PoolScoreBox* box : lScore)
            if (box) box->setEnabled(false);
        // With the flag at 0, the next move does not offer to save the emptied grid.
        setDataToSave(0);
        reportDatabaseError(e, "The pool could not be read.");
        return;
    }
    if (canFocus(1)) focusCell(1);
}

void frmEnterPool::readPool() {
    auto& c = Ctx();
    WaitCursor wait;
    showWeaponColour();
    // The header changes before the grid is read, so a failure in LoadPoolData leaves the new
    // heading above the old results until LoadPool's handler empties them.
    ShowPoolHeader();
    showLoadedPool(LoadPoolData(c.dbConn, c.curWeapon, c.curStripset));
}

void frmEnterPool::showLoadedPool(const LoadedPool& pool) {
    auto& c = Ctx();
    SpecialOrder = false; // each pool probes its own bout order
    SpecialOrder = pool.specialOrder;
    // Stored before the cells are filled, because PoolCellEnabled below, and canFocus later, judge
    // a cell by m_positions.
    m_positions = pool.positions;
    m_win = pool.cells.win;
    for (int p = 0; p < PoolSize; ++p) {
        const PoolFencer& pos = m_positions[p];
        lFencerName[p]->setText(pos.excluded ? QStringLiteral("EXCLUDED") : pos.name);
        lTeam[p]->setText(pos.school);
    }
    const QColor inactive(0xC0, 0xC0, 0xC0); // light grey: a bout of an excluded fencer takes no result
    // Taken from the application's palette, since setCellColour has already changed the palettes
    // of the cells themselves.
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    for (int r = 0; r < PoolSize; ++r)
        for (int col = 0; col < PoolSize; ++col) {
            if (r == col) continue;
            PoolScoreBox* box = lScore[PoolCellIndex(r, col)];
            const bool enabled = PoolCellEnabled(m_positions, r, col);
            box->setText(pool.cells.text[r][col]);
            box->setEnabled(enabled);
            setCellColour(box, enabled ? window : inactive);
        }
    lRefNum->setText(QStringLiteral("Ref #%1").arg(ScoresheetRef(0, c.curWeapon, c.curStripset)));
    // The totals shown belong to this pool: blank when its stored results cannot be totalled.
    for (int r = 0; r < PoolSize; ++r)
        for (QLabel* l : {lVict[r], lTS[r], lTR[r], lInd[r]})
            l->clear();
    ComputePoolTotals(true); // the flag is 0 here: totals only
}

PoolCells frmEnterPool::gridCells() const {
    PoolCells cells;
    for (int r = 0; r < PoolSize; ++r)
        for (int c = 0; c < PoolSize; ++c)
            if (r != c) cells.text[r][c] = lScore[PoolCellIndex(r, c)]->text();
    // The winner tags do not come from the text just read: they are those of the last load or of
    // the last totals that passed the check.
    cells.win = m_win;
    return cells;
}

// Checks the whole grid before changing anything: on an invalid bout it shows the message and
// returns false, with the totals, the tags and the flag as they were. True means that the totals
// were shown, even if a save that followed failed.
bool frmEnterPool::ComputePoolTotals(bool SaveAfter) {
    const PoolCells cells = gridCells();
    if (const auto bad = FindInvalidBout(cells)) {
        MsgBox(InvalidBoutMessage(*bad), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning,
               "Invalid result");
        return false;
    }
    const PoolTotals totals = ComputePoolTotalsOf(cells);
    // This must come before the save, because savePool calls gridCells again and takes the winner
    // tags from m_win.
    m_win = totals.win;
    for (int r = 0; r < PoolSize; ++r) {
        const PoolFencerTotals& t = totals.fencer[r];
        lVict[r]->setText(QString::number(t.victories));
        lTS[r]->setText(QString::number(t.touchesScored));
        lTR[r]->setText(QString::number(t.touchesReceived));
        lInd[r]->setText(FormatIndicator(t.indicator()));
    }
    // The empty reason would show only in the question asked at flag 2. pressF5 lowers 2 to 1
    // beforehand and a fresh load has 0, so the question does not come up here.
    if (SaveAfter) SavePoolIfNeeded(QString());
    return true;
}

// Blanks the totals because they no longer match the edited cells, and marks the pool as edited;
// F5 or a save brings them back.
void frmEnterPool::ClearPoolTotals() {
    for (int r = 0; r < PoolSize; ++r)
        for (QLabel* l : {lVict[r], lTS[r], lTR[r], lInd[r]})
            l->clear();
    setDataToSave(2);
}

// Returns true when the caller may go on. Flag 0 passes without a question, 1 saves at once, and 2
// asks; Cancel, an invalid bout or a failed save returns false, and the caller must then leave
// Ctx() unchanged.
bool frmEnterPool::SavePoolIfNeeded(const QString& Reason, bool* declined) {
    const int flag = DataToSave();
    MessageBoxes::Answer answer = MessageBoxes::Answer::No;
    if (flag == 1) {
        answer = MessageBoxes::Answer::Yes;
    } else if (flag == 2) {
        answer = MsgBox("Data has not been saved. Would you like to save it before " + Reason + "?",
                        MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Question, "Save Data?");
        // Totalling first rejects an invalid grid, with the flag still 2, and refreshes the winner
        // tags to be stored. The argument false keeps ComputePoolTotals from calling back into
        // this method.
        if (answer == MessageBoxes::Answer::Yes && !ComputePoolTotals(false)) return false;
    }
    if (answer == MessageBoxes::Answer::Yes) return savePool();
    if (answer == MessageBoxes::Answer::No) {
        // Flag 0 also arrives here with the answer No, so the flag is tested to report only a real
        // refusal by the operator.
        if (declined && flag == 2) *declined = true;
        setDataToSave(0);
        return true;
    }
    return false; // Cancel
}

bool frmEnterPool::savePool() {
    auto& c = Ctx();
    try {
        // The object lives inside the try block, so it is destroyed before a handler below shows
        // its message.
        WaitCursor wait;
        SavePoolResults(c.dbConn, c.curWeapon, BuildPoolSaveRows(m_positions, gridCells()));
    } catch (const InputRefused& e) {
        // After F5 the flag stands at 1; setting 2 makes the next move ask again instead of saving
        // silently.
        setDataToSave(2);
        reportRefusedInput(e, "The pool results could not be saved; nothing was changed.");
        return false;
    } catch (const db::Error& e) {
        setDataToSave(2); // the edits stay in the grid, still to be saved
        reportDatabaseError(e, "The pool results could not be saved; nothing was changed.");
        return false;
    }
    ExportAfterSave();
    setDataToSave(0);
    return true;
}

void frmEnterPool::pressF5() {
    // With edits pending, 2 becomes 1 and the save runs without a question. If the grid is invalid
    // nothing was saved, so 2 is put back; a failed save has already set it itself. At flag 0, F5
    // just totals again.
    const bool raised = DataToSave() == 2;
    if (raised) setDataToSave(1);
    if (!ComputePoolTotals(true) && raised) setDataToSave(2);
}

// ---- keys ----

void frmEnterPool::lScore_KeyDown(int /*Index*/, int key) {
    if (key == Qt::Key_Escape) reject();
}

void frmEnterPool::lScore_KeyUp(int Index, int key, Qt::KeyboardModifiers modifiers) {
    // Covers both an index outside the array and one of its unused places, such as 17.
    PoolScoreBox* box = (Index >= 0 && Index < int(lScore.size())) ? lScore[Index] : nullptr;
    if (!box) return;
    const bool keypad = modifiers & Qt::KeypadModifier;
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // Shift is accepted with V because a capital may be typed that way.
    if (mods == Qt::NoModifier || (mods == Qt::ShiftModifier && key == Qt::Key_V)) {
        switch (key) {
        case Qt::Key_0:
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
        case Qt::Key_5:
            // The digit itself went in on the press; the release marks the edit and moves to the
            // next cell.
            ClearPoolTotals();
            moveFocus(Index, PoolMove::Right);
            return;
        case Qt::Key_V:
            // Needed for a small "v", which the press did not let in. setText does not emit
            // textEdited, so the totals are cleared explicitly.
            box->setText("V");
            ClearPoolTotals();
            moveFocus(Index, PoolMove::Right);
            return;
        case Qt::Key_Space:
            box->clear();
            ClearPoolTotals();
            moveFocus(Index, PoolMove::Right);
            return;
        case Qt::Key_Right:
            moveFocus(Index, PoolMove::Right);
            return;
        case Qt::Key_Left:
            moveFocus(Index, PoolMove::Left);
            return;
        case Qt::Key_Up:
            moveFocus(Index, PoolMove::Up);
            return;
        case Qt::Key_Down:
            moveFocus(Index, PoolMove::Down);
            return;
        case Qt::Key_F5:
            pressF5();
            return;
        // The plus key of the keypad works like F5; the one on the main row does nothing.
        case Qt::Key_Plus:
            if (keypad) pressF5();
            return;
        case Qt::Key_Delete:
            // The text was removed on the press, and the focus stays so that a new result can be
            // typed in the same cell.
            ClearPoolTotals();
            return;
        case Qt::Key_Slash:
            // A scan begins with "/", of the keypad or of the main row: the digits after it go to Go To.
            goTo(true);
            return;
        default:
            return;
        }
    }
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_G) {
            mGoto_Click();
            return;
        }
        // weaponKey takes a key event, but only the key and modifiers reach this method, so a
        // release is rebuilt from them.
        QKeyEvent probe(QEvent::KeyRelease, key, modifiers);
        weaponKey(&probe);
    }
}

// The null test comes before the split into row and column: 24 gives row 2, column 4, while 17 has
// no cell and stops at the first line.
bool frmEnterPool::canFocus(int x) const {
    if (x < 0 || x >= int(lScore.size()) || !lScore[x] || !isVisible()) return false;
    return PoolCellEnabled(m_positions, x / 10, x % 10);
}

// Does not check x, so callers ask canFocus first. Selecting the text lets the next character
// replace the old one, which the maximum length of 1 would otherwise block, and it also works when
// the cell already has the focus.
void frmEnterPool::focusCell(int x) {
    lScore[x]->setFocus(Qt::OtherFocusReason);
    lScore[x]->selectAll();
}

// canFocus is passed as the test for a landing place, so blocked cells are not chosen; a target
// equal to the start means staying put.
void frmEnterPool::moveFocus(int from, PoolMove move) {
    const int to = PoolMoveTarget(from, move, [this](int x) { return canFocus(x); });
    if (to != from) focusCell(to);
}

// ---- moving ----

void frmEnterPool::mStrip_Click(int Index) {
    // Choosing the strip already shown neither saves nor reloads; it only restores the check that
    // the click may have changed.
    if (Index == m_checkedStrip) {
        syncMenuChecks();
        return;
    }
    // Done before the question, so that after Cancel the menu still marks the pool on screen.
    syncMenuChecks();
    if (!SavePoolIfNeeded("moving")) return;
    Ctx().curStripset = qint16(Index);
    LoadPool();
}

void frmEnterPool::mWeapon_Click(int Index) {
    if (Index == m_checkedWeapon) {
        syncMenuChecks();
        return;
    }
    syncMenuChecks();
    // savePool stores under Ctx().curWeapon, so the weapon may change only once the save is
    // settled; the other way round, these results would go to the new weapon.
    if (!SavePoolIfNeeded("moving")) return;
    Ctx().curWeapon = qint16(Index);
    LoadPool();
}

void frmEnterPool::bNext_Click() {
    // The button is disabled at the last pool, but the handler can also be called directly, so the
    // limit is tested here too.
    if (Ctx().curStripset >= LastStripset) return;
    if (!SavePoolIfNeeded("moving")) return;
    Ctx().curStripset += 1;
    LoadPool();
}

void frmEnterPool::bPrev_Click() {
    if (Ctx().curStripset <= 0) return;
    if (!SavePoolIfNeeded("moving")) return;
    Ctx().curStripset -= 1;
    LoadPool();
}

void frmEnterPool::mRound_Click(int Index) {
    syncMenuChecks();
    if (Index == 0) return; // the pool round itself
    bool declined = false;
    if (!SavePoolIfNeeded("moving", &declined)) return;
    handOver(Index, declined);
}

void frmEnterPool::bNextRound_Click() {
    mRound_Click(1);
}

void frmEnterPool::mFinalFour_Click() {
    bool declined = false;
    if (!SavePoolIfNeeded("moving", &declined)) return;
    handOver(8, declined);
}

void frmEnterPool::handOver(int round, bool editsDeclined) {
    // The grid is checked before anything changes, so a refused check leaves the round as it was;
    // edits the operator has just declined are not checked at all.
    if (!editsDeclined && !ComputePoolTotals(false)) return;
    handOverTo(round);
    // Set once the move is settled, so a later call of the reject override closes without running
    // Form_Unload again.
    m_closeApproved = true;
    QDialog::reject();
}

void frmEnterPool::mGoto_Click() {
    goTo(false);
}

void frmEnterPool::goTo(bool scan) {
    // Called before the tests and the message, since the rest of a scan may already be arriving
    // behind its slash.
    keys().hold(scan);
    if (DataToSave() != 0) {
        // The rest of a scan is dropped, never typed into the cells, and its Enter answers no message.
        if (scan)
            keys().dropScan();
        else
            keys().drop();
        MsgBox("You must save the pool totals first.",
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "ZEVA Fencing");
        return;
    }
    const int n = runGoToChooser();
    // Zero means that no number was chosen: the pool stays and the held keys go back to this
    // window.
    if (n == 0) return keys().releaseTo(this);
    const DecodedRef ref = DecodeRefNum(n);
    auto& c = Ctx();
    if (ref.round == 0) {
        // Round 0 is another pool, so this window stays open and reloads. No save is needed,
        // because the flag was found to be 0 above.
        c.curWeapon = qint16(ref.weapon);
        c.curStripset = qint16(ref.stripset);
        LoadPool();
        return keys().releaseTo(this);
    }
    // The scores typed after the scan go to the dual window; a refused check drops them.
    if (!ComputePoolTotals(false)) return keys().drop();
    // Changed only after the grid check, so that a refusal leaves the shown weapon and strip set
    // in place.
    c.curWeapon = qint16(ref.weapon);
    c.curStripset = qint16(ref.stripset);
    // True here means that the check has just been made, not that edits were declined; it spares
    // handOver a second one.
    handOver(ref.round, true);
}

// ---- closing ----

bool frmEnterPool::Form_Unload() {
    // The grid is checked even when nothing was edited, and an invalid bout keeps the window open
    // before the question about saving is asked.
    return ComputePoolTotals(false) && SavePoolIfNeeded("exiting");
}

void frmEnterPool::reject() {
    // Returning without the base call keeps the window open; QDialog also sends the closing of its
    // window through reject.
    if (!m_closeApproved && !Form_Unload()) return;
    QDialog::reject();
}

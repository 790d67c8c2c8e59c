/*
 * Shows one dual matchup, three subrounds of three bouts, and takes a score for each bout. When a
 * box is left, ScoreBox or ScoreFocusWatcher has its text checked by Score_LostFocus, which puts
 * an accepted score into m_view; save builds its rows from m_view, so text still being typed must
 * be checked before a save. Weapon, round and strip set in the shared Ctx() name the matchup: a
 * move settles the changes, alters Ctx() and reloads. Round 0 and the final four are shown by
 * other windows, reached through handOver, and keys typed during a Go To are held until the target
 * is ready.
 */
#include "gui/entry/frmEnterDual.h"

#include "core/app/ZEVAMain.h"
#include "core/entry/DualSave.h"
#include "core/entry/DualScores.h"
#include "core/entry/RefNum.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/entry/EntryWindow.h"
#include "gui/entry/ScoreFocus.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/publish/Downloads.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {
// A score box: Enter moves on like Tab, and "+" and "/" are the window's keys, never text.
class ScoreBox : public QLineEdit {
public:
    ScoreBox(QWidget* parent, std::function<bool()> check) : QLineEdit(parent), m_check(std::move(check)) {}

protected:
    // Overridden at this level because QWidget::event uses Tab to move the focus before
    // keyPressEvent would see it.
    bool event(QEvent* e) override {
        // Tab and Enter check the box before the focus moves, so a refused text keeps it here.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const int key = k->key();
            if (plain && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
                          key == Qt::Key_Enter)) {
                if (!m_check()) {
                    e->accept();
                    return true;
                }
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    // The Tab goes to the base class directly, so the check does not run twice.
                    // Since the Enter ends here, it cannot press the dialog's default button, and
                    // Shift+Enter also moves forward because the Tab carries no modifiers.
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QLineEdit::event(&tab);
                    e->accept();
                    return true;
                }
            }
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Ctrl with a digit chooses a weapon; it types nothing.
        if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) {
            e->accept();
            return;
        }
        // Comparing the text covers the main keyboard and the keypad alike. The commands behind
        // these keys run on release, in Form_KeyUp.
        if (e->text() == QLatin1String("+") || e->text() == QLatin1String("/")) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    std::function<bool()> m_check;
};

const QColor InactiveBorderGrey(0xB4, 0xB4, 0xB4);
} // namespace

frmEnterDual::frmEnterDual(QWidget* owner) : EntryWindow(owner, "frmEnterDual") {
    // The order matters: connectCommands needs the boxes, and load needs m_watch. The focus is not
    // set by load, since the window is not visible yet; showEvent does that.
    buildLayout();
    connectCommands();
    load();
}

void frmEnterDual::buildLayout() {
    auto* top = new QVBoxLayout(this);

    EntryMenuLayout menus;
    menus.save = true;
    menus.strips = true;
    menus.stripCaption = QStringLiteral("Strip Set %1");
    buildMenus(menus);

    auto* header = new QGridLayout;
    lWeaponName = PlainLabel(this, "lWeaponName", "WeaponName");
    lRound = PlainLabel(this, "lRound", "Round 7");
    lPool = PlainLabel(this, "lPool", "Pool 7");
    lStrip = PlainLabel(this, "lStrip", "Strip 12");
    lMatchup = PlainLabel(this, "lMatchup", "Groups");
    QFont big = lWeaponName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    for (QLabel* l : {lWeaponName, lRound, lPool, lStrip, lMatchup})
        l->setFont(big);
    header->addWidget(lWeaponName, 0, 0, 1, 3, Qt::AlignHCenter);
    header->addWidget(lRound, 1, 0, Qt::AlignHCenter);
    header->addWidget(lPool, 1, 1, Qt::AlignHCenter);
    header->addWidget(lStrip, 1, 2, Qt::AlignHCenter);
    header->addWidget(lMatchup, 2, 0, 1, 3, Qt::AlignHCenter);
    top->addLayout(header);
    top->addLayout(buildBouts());
    buildButtons(top);

    // ScoreBox checks its text before the Tab moves on, so a new score in the last open box has
    // already enabled Save and Enter lands there. Without changes Save is disabled, and the focus
    // passes it by and goes to Cancel.
    QWidget* prev = Score[0];
    for (QWidget* w : std::initializer_list<QWidget*>{Score[1], Score[2], Score[3], Score[4], Score[5],
                                                      Score[6], Score[7], Score[8], bSave, bCancel, bRefs,
                                                      bPrevRound, bPrev, bNext, bNextRound}) {
        setTabOrder(prev, w);
        prev = w;
    }
}

// Lays out box i = 3 * j + k in grid row 4 * j + k, leaving rows 3 and 7 as gaps between the
// subrounds. Box 5 is j = 1, k = 2 and lands in row 6, between names[2] and names[5] of the second
// subround.
QGridLayout* frmEnterDual::buildBouts() {
    auto* bouts = new QGridLayout;
    bouts->setColumnStretch(0, 1);
    bouts->setColumnStretch(4, 1);
    for (int j = 0; j < 3; ++j) {
        std::array<QLabel*, 6>& names = namesOf(j);
        const char* base = j == 0 ? "lName" : j == 1 ? "lNameB" : "lNameC";
        for (int s = 0; s < 6; ++s) {
            names[s] = PlainLabel(this, "", QString());
            names[s]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(base)).arg(s));
            names[s]->setAlignment(s < 3 ? (Qt::AlignRight | Qt::AlignVCenter)
                                         : (Qt::AlignLeft | Qt::AlignVCenter));
        }
        for (int k = 0; k < 3; ++k) {
            const int i = 3 * j + k;
            const int row = 4 * j + k;
            // m_watch does not exist yet, but the lambda reads it only when a key is typed. A box
            // that is not the watcher's current one passes unchecked.
            Score[i] =
                new ScoreBox(this, [this, i] { return m_watch->current() != i || m_watch->checkCurrent(); });
            Score[i]->setObjectName(QStringLiteral("Score%1").arg(i));
            Score[i]->setAlignment(Qt::AlignHCenter);
            Score[i]->setFixedWidth(Score[i]->fontMetrics().horizontalAdvance("00000000"));
            lVictoryL[i] = PlainLabel(this, "", "V");
            lVictoryL[i]->setObjectName(QStringLiteral("lVictoryL%1").arg(i));
            lVictoryR[i] = PlainLabel(this, "", "V");
            lVictoryR[i]->setObjectName(QStringLiteral("lVictoryR%1").arg(i));
            // A hidden mark keeps its space, so the first mark shown moves no name sideways.
            for (QLabel* mark : {lVictoryL[i], lVictoryR[i]}) {
                QSizePolicy keep = mark->sizePolicy();
                keep.setRetainSizeWhenHidden(true);
                mark->setSizePolicy(keep);
                mark->hide();
            }
            bouts->addWidget(names[k], row, 0);
            bouts->addWidget(lVictoryL[i], row, 1);
            bouts->addWidget(Score[i], row, 2);
            bouts->addWidget(lVictoryR[i], row, 3);
            bouts->addWidget(names[k + 3], row, 4);
        }
        if (j < 2) bouts->setRowMinimumHeight(4 * j + 3, 12);
    }
    return bouts;
}

void frmEnterDual::buildButtons(QVBoxLayout* top) {
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    auto* refs = new QHBoxLayout;
    Label1 = PlainLabel(this, "Label1", "Referees:");
    lblReferees = PlainLabel(this, "lblReferees", "<none>");
    lblReferees->setMinimumHeight(2 * lblReferees->fontMetrics().lineSpacing());
    bRefs = button("bRefs", "&Referees");
    bRefs->setEnabled(false); // until a matchup is shown
    refs->addWidget(Label1);
    refs->addWidget(lblReferees, 1);
    refs->addWidget(bRefs);
    top->addLayout(refs);

    auto* nav = new QHBoxLayout;
    bPrevRound = button("bPrevRound", "<<");
    bPrev = button("bPrev", "<");
    bNext = button("bNext", ">");
    bNextRound = button("bNextRound", ">>");
    lRefNum = PlainLabel(this, "lRefNum", "Ref #");
    bSave = button("bSave", "&Save");
    bCancel = button("bCancel", "Cancel");
    for (QPushButton* b : {bPrevRound, bPrev, bNext, bNextRound})
        nav->addWidget(b);
    nav->addStretch();
    nav->addWidget(lRefNum);
    nav->addStretch();
    nav->addWidget(bSave);
    nav->addWidget(bCancel);
    top->addLayout(nav);
}

void frmEnterDual::connectCommands() {
    m_watch = new ScoreFocusWatcher(
        this, [this](int i) { Score_GotFocus(i); }, [this](int i) { return Score_LostFocus(i); });
    for (int i = 0; i < 9; ++i)
        m_watch->watch(Score[i], i);
    // The window sees every key release first, whichever control has the focus.
    installEventFilter(this);
    // Only widgets that exist now get the filter, so one created later needs its own
    // installEventFilter for the window's keys to work in it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    connect(bRefs, &QPushButton::clicked, this, &frmEnterDual::bRefs_Click);
    connect(bSave, &QPushButton::clicked, this, [this] { bSave_Click(); });
    connect(mSave, &QAction::triggered, this, [this] { bSave_Click(); });
    connect(bCancel, &QPushButton::clicked, this, &frmEnterDual::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmEnterDual::bCancel_Click);
    connect(bNext, &QPushButton::clicked, this, &frmEnterDual::bNext_Click);
    connect(mNextStrip, &QAction::triggered, this, &frmEnterDual::bNext_Click);
    connect(bPrev, &QPushButton::clicked, this, &frmEnterDual::bPrev_Click);
    connect(mPrevStrip, &QAction::triggered, this, &frmEnterDual::bPrev_Click);
    connect(bNextRound, &QPushButton::clicked, this, &frmEnterDual::bNextRound_Click);
    connect(mNextRound, &QAction::triggered, this, &frmEnterDual::bNextRound_Click);
    connect(bPrevRound, &QPushButton::clicked, this, &frmEnterDual::bPrevRound_Click);
    connect(mPrevRound, &QAction::triggered, this, &frmEnterDual::bPrevRound_Click);
    connect(mFinalFour, &QAction::triggered, this, &frmEnterDual::mFinalFour_Click);
    connect(mGoto, &QAction::triggered, this, &frmEnterDual::mGoto_Click);
}

frmEnterDual::~frmEnterDual() = default;

std::array<QLabel*, 6>& frmEnterDual::namesOf(int subround) {
    return subround == 0 ? lName : subround == 1 ? lNameB : lNameC;
}

void frmEnterDual::setUnsaved(bool on) {
    m_unsaved = on;
    bSave->setEnabled(on);
    mSave->setEnabled(on);
}

void frmEnterDual::setBoxEnabled(int i, bool on) {
    Score[i]->setEnabled(on);
    QPalette pal = Score[i]->palette();
    const QColor base =
        on ? QApplication::palette().color(QPalette::Active, QPalette::Base) : InactiveBorderGrey;
    // All three palette groups get the colour, so an inactive window looks the same and a disabled
    // box shows the grey chosen here rather than the style's.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, base);
    Score[i]->setPalette(pal);
}

// Form_Load
void frmEnterDual::load() {
    auto& c = Ctx();
    // Any database error here keeps the window from opening.
    loadWeaponNames();
    ShowMatchupHeader();
    m_positions = ReadBoutPositions(c.dbConn);
    readMatchup();
    FocusFirstScore();
}

// The menu handlers call this first: choosing a checkable item changes its mark, and if the move
// is then refused the marks must still name the matchup shown.
void frmEnterDual::syncMenuChecks() {
    const auto& c = Ctx();
    checkOnly(mWeapon, c.curWeapon);
    checkOnly(mRound, c.curRound);
    checkOnly(mStrip, c.curStripset);
}

void frmEnterDual::ShowMatchupHeader() {
    auto& c = Ctx();
    syncMenuChecks();
    // Strip names are read by weapon and round, so moving between strip sets does not read them
    // again.
    if (c.curWeapon != m_stripsWeapon || c.curRound != m_stripsRound) {
        m_stripsWeapon = c.curWeapon;
        m_stripsRound = c.curRound;
        showStripNames(ReadStripNames(c.dbConn, c.curWeapon, c.curRound));
    }
    lWeaponName->setText(weaponName(c.curWeapon));
    // Rounds and strip sets count from 0 but are shown from 1: curRound 0 reads "Round 1". A round
    // outside 0 to 6 leaves the label's text as it was.
    if (c.curRound >= 0 && c.curRound < 7) lRound->setText(QStringLiteral("Round %1").arg(c.curRound + 1));
    lPool->setText(QStringLiteral("Pool %1").arg(c.curStripset + 1));
    if (c.curStripset >= 0 && c.curStripset < 4) lStrip->setText(stripHeading(c.curStripset));
    const std::optional<MatchupGroups> groups = ReadMatchupGroups(c.dbConn, c.curRound, c.curStripset);
    if (!groups) {
        lMatchup->clear();
        RefGroup1 = RefGroup2 = 255;
        bRefs->setEnabled(false); // no row may be stored without a matchup
        return;
    }
    lMatchup->setText(groups->name1 + " vs. " + groups->name2);
    m_referees = matchupReferees::load(lblReferees, groups->group1, groups->group2, RefGroup1, RefGroup2);
    bRefs->setEnabled(true);
}

void frmEnterDual::bRefs_Click() {
    matchupReferees::choose(this, lblReferees, RefGroup1, RefGroup2, m_referees);
}

void frmEnterDual::LoadNewMatchup() {
    try {
        // When this throws, the watcher is still suspended; showing the empty view in the handler
        // resumes it, besides closing the boxes.
        readMatchup();
    } catch (const db::Error& e) {
        // No box of another matchup may stay open under this matchup's name: it could be saved here.
        showMatchup(DualMatchupView{});
        bRefs->setEnabled(false);
        reportDatabaseError(e, "The matchup could not be read.");
    }
    FocusFirstScore();
}

void frmEnterDual::readMatchup() {
    auto& c = Ctx();
    // Text written here is loaded, not typed: no focus change while loading checks a box.
    m_watch->setSuspended(true);
    m_watch->forget();
    // The changes of the old matchup were settled before the move, so the flag can go before
    // anything new is read.
    setUnsaved(false);
    const bool nextStrip = c.curStripset < c.maxStripset;
    const bool prevStrip = c.curStripset >= 1;
    const bool nextRound = c.curRound < c.maxRound;
    const bool prevRound = c.curRound >= 1;
    bNext->setEnabled(nextStrip);
    bPrev->setEnabled(prevStrip);
    bNextRound->setEnabled(nextRound);
    bPrevRound->setEnabled(prevRound);
    mNextStrip->setEnabled(nextStrip);
    mPrevStrip->setEnabled(prevStrip);
    mNextRound->setEnabled(nextRound);
    mPrevRound->setEnabled(prevRound);
    ShowMatchupHeader();
    showWeaponColour();

    showMatchup(ReadDualMatchup(c.dbConn, c.curWeapon, c.curRound, c.curStripset, m_positions));
}

void frmEnterDual::showMatchup(const DualMatchupView& view) {
    auto& c = Ctx();
    m_view = view;
    for (int j = 0; j < 3; ++j) {
        std::array<QLabel*, 6>& names = namesOf(j);
        for (int s = 0; s < 6; ++s) {
            const DualSlot& slot = view.places[j][s];
            names[s]->setText(slot.caption);
            QFont f = names[s]->font();
            f.setItalic(slot.excluded);
            f.setStrikeOut(slot.excluded);
            names[s]->setFont(f);
            QPalette pal = names[s]->palette();
            pal.setColor(QPalette::WindowText, Qt::black);
            names[s]->setPalette(pal);
        }
    }
    // Disabling a box that has the focus moves the focus, which is why the watcher stays suspended
    // until after this loop.
    for (int i = 0; i < 9; ++i) {
        setBoxEnabled(i, view.boxes[i].enabled);
        showBox(i);
    }
    lRefNum->setText(QStringLiteral("Ref #%1").arg(ScoresheetRef(c.curRound, c.curWeapon, c.curStripset)));
    m_watch->setSuspended(false);
}

void frmEnterDual::showBox(int i) {
    const DualBox& box = m_view.boxes[size_t(i)];
    Score[i]->setText(box.text);
    lVictoryL[i]->setVisible(box.markLeft);
    lVictoryR[i]->setVisible(box.markRight);
}

// Does by hand what entering a box would do, because the suspended watcher reports no entry: it
// selects the text, names the current box and records the text that Score_LostFocus compares with.
// With boxes 0 and 1 disabled it picks box 2; with none enabled, Cancel gets the focus and no box
// is current.
void frmEnterDual::focusFirstEnabledBox() {
    int first = -1;
    for (int i = 0; i < 9 && first < 0; ++i)
        if (m_view.boxes[i].enabled) first = i;
    m_watch->setSuspended(true);
    if (first < 0) {
        bCancel->setFocus(Qt::OtherFocusReason);
        m_watch->forget();
    } else {
        Score[first]->setFocus(Qt::OtherFocusReason);
        Score[first]->selectAll();
        m_watch->setCurrent(first);
        m_textOnFocus = Score[first]->text();
    }
    m_watch->setSuspended(false);
}

// Does nothing during load, as the window is not shown yet. Pending events run before the flag is
// cleared, so nothing they trigger leaves a freshly loaded matchup marked as unsaved.
void frmEnterDual::FocusFirstScore() {
    if (!isVisible()) return;
    focusFirstEnabledBox();
    QCoreApplication::processEvents();
    setUnsaved(false);
}

// A spontaneous show, such as restoring a minimised window, must leave the focus and the text
// being typed alone.
void frmEnterDual::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first showing puts the focus on the first enabled box, as a reload does.
    if (!event->spontaneous()) focusFirstEnabledBox();
}

void frmEnterDual::Score_GotFocus(int index) {
    m_textOnFocus = Score[index]->text();
    Score[index]->selectAll();
}

// Returns false only for refused text. Text unchanged since entry passes without a check, so a
// loaded score is not judged again. An accepted score is written back to the box in the form
// CheckDualScore returns; with leftWins true the left V shows and the right one is hidden. An
// emptied box loses both marks and counts as a change.
bool frmEnterDual::Score_LostFocus(int index) {
    QLineEdit* box = Score[index];
    if (box->text() == m_textOnFocus) return true;
    const DualScore s = CheckDualScore(box->text());
    DualBox& shown = m_view.boxes[size_t(index)];
    switch (s.kind) {
    case ScoreCheck::Valid:
        if (ScoreSetsUnsaved(m_textOnFocus, s)) setUnsaved(true);
        shown.text = s.text;
        shown.markLeft = s.leftWins;
        shown.markRight = !s.leftWins;
        showBox(index);
        return true;
    case ScoreCheck::Cleared:
        shown.text.clear();
        shown.markLeft = shown.markRight = false;
        showBox(index);
        setUnsaved(true);
        return true;
    case ScoreCheck::Invalid:
        break;
    }
    MsgBox("Invalid Score", MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "ERROR");
    box->setText(m_textOnFocus);
    // The box still has the focus when a key or a command asked for the check, so it can be
    // selected at once for retyping.
    if (box->hasFocus()) {
        box->selectAll();
    } else {
        // Left by the mouse: the focus comes back once the focus change under way is over, and
        // until then no save or move runs.
        m_refocusPending = true;
        QTimer::singleShot(0, this, [this, index] {
            m_refocusPending = false;
            Score[index]->setFocus(Qt::OtherFocusReason);
            Score[index]->selectAll();
        });
    }
    return false;
}

// Down and Up look one box on, PageDown and PageUp three, which is the same row of the next or
// previous subround; the search goes on by the same step past disabled boxes. PageDown from box 1
// tries 4, then 7; with both disabled the loop stops at 10, target is still -1 and the focus
// stays.
void frmEnterDual::Score_KeyUp(int index, int key, Qt::KeyboardModifiers mods) {
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    int step = 0;
    switch (key) {
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_PageDown:
        step = 3;
        break;
    case Qt::Key_PageUp:
        step = -3;
        break;
    default:
        return;
    }
    int target = -1;
    for (int i = index + step; i >= 0 && i <= 8 && target < 0; i += step)
        if (m_view.boxes[i].enabled) target = i;
    // At the edge the focus stays, and so does the text typed so far: nothing is left, nothing checked.
    if (target < 0 || !m_watch->checkCurrent()) return;
    Score[target]->setFocus(Qt::OtherFocusReason);
}

// Returns true once the rows are stored. With exportAfter false the step ExportAfterSave is left
// out, as saveAndGoTo wants on its way to another matchup.
bool frmEnterDual::save(bool exportAfter) {
    auto& c = Ctx();
    // A keyboard save leaves the focus in the box: its text is checked first, as leaving it would.
    if (m_refocusPending || !m_watch->checkCurrent()) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared before the write and set again if that fails, so the operator can retry with the
    // Save button.
    setUnsaved(false);
    try {
        SaveDualResults(c.dbConn, c.curWeapon, DualSaveRows(m_view));
    } catch (const db::Error& e) {
        // The wait cursor is taken back before the message is shown, so the operator answers it
        // with the normal one.
        QApplication::restoreOverrideCursor();
        setUnsaved(true);
        reportDatabaseError(e, "The results were not saved.");
        return false;
    }
    QCoreApplication::processEvents();
    if (exportAfter) ExportAfterSave();
    mSave->setEnabled(false);
    QApplication::restoreOverrideCursor();
    return true;
}

// Tells whether the matchup may be left; false means stay. The box being typed in is checked first
// because an accepted score may set the flag passed on here. Callers run this before they change
// Ctx(), as the save it may start stores under Ctx().curWeapon.
bool frmEnterDual::settleChanges() {
    if (m_refocusPending || !m_watch->checkCurrent()) return false;
    return EntryWindow::settleChanges(unsaved(), [this] { return bSave_Click(); });
}

void frmEnterDual::handOver(int round) {
    handOverTo(round);
    // The changes were settled before: closing asks nothing more.
    m_closing = true;
    reject();
}

void frmEnterDual::bNext_Click() {
    auto& c = Ctx();
    // The range is tested first, so at the last strip set no question is asked about a move that
    // cannot happen.
    if (c.curStripset >= c.maxStripset || !settleChanges()) return;
    ++c.curStripset;
    LoadNewMatchup();
}

void frmEnterDual::bPrev_Click() {
    auto& c = Ctx();
    if (c.curStripset < 1 || !settleChanges()) return;
    --c.curStripset;
    LoadNewMatchup();
}

void frmEnterDual::mStrip_Click(int index) {
    syncMenuChecks();
    auto& c = Ctx();
    if (index == c.curStripset || !settleChanges()) return;
    c.curStripset = qint16(index);
    LoadNewMatchup();
}

void frmEnterDual::bNextRound_Click() {
    if (Ctx().curRound < Ctx().maxRound) mRound_Click(Ctx().curRound + 1);
}

void frmEnterDual::bPrevRound_Click() {
    // From round 1 this reaches round 0, where mRound_Click closes this window for the pool window
    // instead of reloading.
    if (Ctx().curRound >= 1) mRound_Click(Ctx().curRound - 1);
}

void frmEnterDual::mRound_Click(int index) {
    syncMenuChecks();
    auto& c = Ctx();
    if (index == c.curRound || !settleChanges()) return;
    c.curRound = qint16(index);
    if (index == 0) {
        handOver(0);
        return;
    }
    LoadNewMatchup();
}

void frmEnterDual::mWeapon_Click(int index) {
    syncMenuChecks();
    auto& c = Ctx();
    if (index == c.curWeapon || !settleChanges()) return;
    c.curWeapon = qint16(index);
    LoadNewMatchup();
}

void frmEnterDual::mFinalFour_Click() {
    if (!settleChanges()) return;
    handOver(8);
}

// Holding starts before anything can open a window, and each way out settles what becomes of the
// keys: a refused settling drops them, a cancelled chooser and a reload release them to this
// window, and round 0 leaves them to the hand-over.
void frmEnterDual::mGoto_Click() {
    // Keys typed or scanned before the chooser is open belong to the chooser, not to a score box.
    keys().hold();
    if (!settleChanges()) return keys().drop();
    const int n = runGoToChooser();
    if (n == 0) return keys().releaseTo(this);
    auto& c = Ctx();
    const DecodedRef r = DecodeRefNum(n);
    c.curWeapon = qint16(r.weapon);
    c.curRound = qint16(r.round);
    c.curStripset = qint16(r.stripset);
    if (c.curRound != 0) {
        // The new matchup is in the boxes before the held keys are released, so scores typed after
        // the scan go to the matchup scanned.
        LoadNewMatchup();
        return keys().releaseTo(this);
    }
    // The scores typed after the scan go with the hand-over to the pool window.
    handOver(0);
}

// Saves without asking and without an export, then opens the chooser. Keys are held from the
// start, so the digits that follow a scanned "/" are not typed into a score box while the save
// runs.
void frmEnterDual::saveAndGoTo(bool scan) {
    keys().hold(scan);
    // A box typed in and not yet left counts as a change of this save.
    if (!m_watch->checkCurrent()) return keys().drop();
    // The keys of a refused save are dropped, never typed into a box.
    if (unsaved() && !save(false)) return keys().drop();
    QCoreApplication::processEvents();
    mGoto_Click();
}

void frmEnterDual::bCancel_Click() {
    reject();
}

// Cancel, Exit and a hand-over all end here. m_closing is set once the changes are settled, so a
// repeated call asks nothing. The watcher is suspended and forgets its box, because the focus
// leaving a closing window must not start a check and its message.
void frmEnterDual::reject() {
    if (!m_closing && !settleChanges()) return;
    m_closing = true;
    m_watch->setSuspended(true);
    m_watch->forget();
    QDialog::reject();
}

bool frmEnterDual::Form_KeyUp(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlAlone = mods == Qt::ControlModifier;
    const int key = e->key();
    if (key == Qt::Key_G && ctrlAlone) {
        mGoto_Click();
        return true;
    }
    // "/" counts with whatever modifiers are held, as some keyboard layouts need Shift for it. It
    // is taken as the start of a scan; Ctrl+B follows the same path without the scan flag.
    if (key == Qt::Key_Slash || (key == Qt::Key_B && ctrlAlone)) {
        saveAndGoTo(key == Qt::Key_Slash);
        return true;
    }
    // Only the keypad's plus saves. The key is used up even when a refused score or an unchanged
    // matchup means that no save runs.
    if (key == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier)) {
        if (m_watch->checkCurrent() && unsaved()) bSave_Click();
        QCoreApplication::processEvents();
        return true;
    }
    return weaponKey(e);
}

bool frmEnterDual::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return EntryWindow::eventFilter(watched, event);
    // Auto-repeat can send releases while a key is held down; they are skipped, so holding an
    // arrow key moves the focus once.
    auto* key = static_cast<QKeyEvent*>(event);
    // A key reaches the window's filter once from each widget it passes: act on the first only.
    if (type != QEvent::KeyRelease || key->isAutoRepeat() || watched != QApplication::focusWidget())
        return EntryWindow::eventFilter(watched, event);
    // Window keys come before box keys. A command may have closed the window or moved the focus by
    // the time it returns, so a key it handled goes no further.
    if (Form_KeyUp(key)) return true;
    for (int i = 0; i < 9; ++i)
        if (watched == Score[i]) Score_KeyUp(i, key->key(), key->modifiers());
    return EntryWindow::eventFilter(watched, event);
}

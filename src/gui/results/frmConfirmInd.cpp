/*
 * Shows one fencer's bouts in one weapon as a sheet with totals, and lets the user switch weapon
 * and fencer from the menus. Control runs one way: mWeapon_Click reads the weapon's fencers and
 * picks the first, mFencer_Click sets the current fencer, and ShowFencerBouts reads the bouts and
 * fills the grid. The labels and menu items are created once and reused, so each step must clear
 * or hide what the previous sheet left. m_weapon, m_fencerItem and m_fencer hold what is shown and
 * let a repeated choice return early.
 */
#include "gui/results/frmConfirmInd.h"

#include "core/app/ZEVAMain.h"
#include "core/results/ConfirmSheet.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
// This is the number of label rows and also of fencer menu items; lists longer than that are cut
// before they are used as indexes.
constexpr int Rows = 24;
constexpr int FirstRow = 2; // grid rows 0 and 1 hold the headings and their underline
constexpr int SheetColor = 0xC0E0FF;
const QColor Green(0x00, 0x80, 0x00);
const QColor DarkRed(0xC0, 0x00, 0x00);

QLabel* cell(QWidget* parent, const QString& name, Qt::Alignment align = Qt::AlignLeft) {
    QLabel* l = PlainLabel(parent, name);
    l->setAlignment(align | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
// A name as a menu caption: an ampersand is a character, not a shortcut mark.
QString menuText(QString name) {
    return name.replace('&', QStringLiteral("&&"));
}
// Sets weight and slant outright instead of only adding to them, because the labels are reused.
// This also takes away the italics that the "NO RESULTS" line gives to row 0.
void colour(QLabel* l, const QColor& c, bool bold) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(bold);
    f.setItalic(false);
    l->setFont(f);
}
} // namespace

// load fills labels and menu items, so it has to come after buildLayout has created them.
frmConfirmInd::frmConfirmInd(QWidget* owner, int weapon, std::optional<int> fencer) : QDialog(owner) {
    buildLayout();
    connectCommands();
    load(weapon, fencer);
}

QWidget* frmConfirmInd::buildMenus() {
    auto* menu = new QMenuBar(this);
    mExit = NamedAction(menu->addMenu("&File"), "E&xit", "mExit");
    QMenu* weapons = menu->addMenu("&Weapon");
    weapons->setObjectName("mWeaponHdr");
    for (int i = 0; i < 6; ++i) {
        // The items start without captions: load sets the weapon names, and mWeapon_Click sets the
        // fencer names each time the weapon changes.
        mWeapon[size_t(i)] = NamedAction(weapons, QString(), QStringLiteral("mWeapon%1").arg(i));
        mWeapon[size_t(i)]->setCheckable(true);
    }
    mFencerHdr = menu->addMenu("Fe&ncer");
    mFencerHdr->setObjectName("mFencerHdr");
    for (int i = 0; i < Rows; ++i) {
        mFencer[size_t(i)] = NamedAction(mFencerHdr, QString(), QStringLiteral("mFencer%1").arg(i));
        mFencer[size_t(i)]->setCheckable(true);
    }
    mAbout = NamedAction(menu->addMenu("&Help"), "&About...", "mAbout");
    return menu;
}

void frmConfirmInd::buildLayout() {
    setObjectName("frmConfirmInd");
    setWindowTitle("Confirm Results");
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    lThisFencerName = PlainLabel(this, "lThisFencerName");
    lThisFencerName->setAlignment(Qt::AlignCenter);
    lThisFencerName->setFont(QFont("Times New Roman", 14, QFont::Bold));
    lWeaponName = PlainLabel(this, "lWeaponName");
    lWeaponName->setAlignment(Qt::AlignCenter);
    QFont wf("Times New Roman", 12, QFont::Bold);
    wf.setItalic(true);
    lWeaponName->setFont(wf);
    layout->addWidget(lThisFencerName);
    layout->addWidget(lWeaponName);

    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(0);
    m_grid->addWidget(cell(this, "lRoundHdr", Qt::AlignRight), 0, 0);
    m_grid->addWidget(cell(this, "lFencerNameHdr"), 0, 1);
    m_grid->addWidget(cell(this, "lTeamHdr"), 0, 2);
    m_grid->addWidget(cell(this, "lVictoryHdr", Qt::AlignCenter), 0, 3);
    m_grid->addWidget(cell(this, "lScoreHdr", Qt::AlignCenter), 0, 4);
    static const char* const headings[] = {"Round", "Name", "School", "W/L", "Score"};
    for (int c = 0; c < 5; ++c) {
        // The cast holds because the five cells just added to grid row 0 are all QLabels. A
        // heading of another widget type would break it.
        static_cast<QLabel*>(m_grid->itemAtPosition(0, c)->widget())->setText(headings[c]);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        m_grid->addWidget(line, 1, c);
    }
    for (int i = 0; i < Rows; ++i) {
        lRound[size_t(i)] = cell(this, QStringLiteral("lRound%1").arg(i), Qt::AlignCenter);
        lFencerName[size_t(i)] = cell(this, QStringLiteral("lFencerName%1").arg(i));
        lTeam[size_t(i)] = cell(this, QStringLiteral("lTeam%1").arg(i));
        lVictory[size_t(i)] = cell(this, QStringLiteral("lVictory%1").arg(i), Qt::AlignCenter);
        lScore[size_t(i)] = cell(this, QStringLiteral("lScore%1").arg(i), Qt::AlignCenter);
        m_grid->addWidget(lRound[size_t(i)], FirstRow + i, 0);
        m_grid->addWidget(lFencerName[size_t(i)], FirstRow + i, 1);
        m_grid->addWidget(lTeam[size_t(i)], FirstRow + i, 2);
        m_grid->addWidget(lVictory[size_t(i)], FirstRow + i, 3);
        m_grid->addWidget(lScore[size_t(i)], FirstRow + i, 4);
        // Result labels start hidden and are shown only for a bout that has a result.
        lVictory[size_t(i)]->hide();
        lScore[size_t(i)]->hide();
    }
    lineSummary = new QFrame(this);
    lineSummary->setObjectName("lineSummary");
    lineSummary->setFrameShape(QFrame::HLine);
    lineSummary->setLineWidth(2);
    lTotalVictory = cell(this, "lTotalVictory", Qt::AlignCenter);
    lTotalScore = cell(this, "lTotalScore", Qt::AlignCenter);
    lInd = cell(this, "lInd", Qt::AlignRight);
    m_grid->setColumnMinimumWidth(1, 170);
    m_grid->setColumnMinimumWidth(2, 120);
    m_grid->setColumnMinimumWidth(5, 30);
    // The spare height goes to grid row 28. The totals reach row 26 at most, so the sheet stays
    // together at the top when the window grows.
    m_grid->setRowStretch(FirstRow + Rows + 2, 1);
    placeTotals(0);
    layout->addLayout(m_grid);
    SetBackgroundBgr(this, SheetColor);
}

void frmConfirmInd::connectCommands() {
    // triggered is not emitted by setChecked, so the handlers can correct the ticks without
    // calling themselves.
    for (int i = 0; i < 6; ++i)
        connect(mWeapon[size_t(i)], &QAction::triggered, this, [this, i] { mWeapon_Click(i); });
    for (int i = 0; i < Rows; ++i)
        connect(mFencer[size_t(i)], &QAction::triggered, this, [this, i] { mFencer_Click(i); });
    connect(mExit, &QAction::triggered, this, &QDialog::accept);
    connect(mAbout, &QAction::triggered, this, &frmConfirmInd::mAbout_Click);
}

void frmConfirmInd::load(int weapon, std::optional<int> fencer) {
    for (int w = 0; w < 6; ++w)
        mWeapon[size_t(w)]->setText(menuText(Ctx().weaponNames[size_t(w)]));
    // This already shows the weapon's first fencer. A requested fencer then replaces that sheet,
    // and one who is not in the list leaves the first on show.
    mWeapon_Click(weapon);
    if (!fencer) return;
    for (size_t i = 0; i < m_fencers.size(); ++i)
        if (m_fencers[i].fencerNumber == *fencer) {
            // The handler takes the position in the menu, not the fencer's number, hence the
            // search.
            mFencer_Click(int(i));
            break;
        }
}

void frmConfirmInd::placeTotals(int row) {
    // Taking the widgets out first keeps them from being listed twice in the layout. On the first
    // call they are not in it yet, and removing them then does nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{lineSummary, lTotalVictory, lTotalScore, lInd})
        m_grid->removeWidget(w);
    // `row` is the first label row after the bouts. With five bouts it is 5, so the line goes to
    // grid row 7 and the totals to row 8. Those cells also hold result labels, which have to be
    // hidden by blankRows.
    m_grid->addWidget(lineSummary, FirstRow + row, 3, 1, 3, Qt::AlignTop);
    m_grid->addWidget(lTotalVictory, FirstRow + row + 1, 3);
    m_grid->addWidget(lTotalScore, FirstRow + row + 1, 4);
    m_grid->addWidget(lInd, FirstRow + row + 1, 5);
    // The totals are left hidden; only a caller that has totals to show makes them visible again.
    for (QWidget* w : std::initializer_list<QWidget*>{lineSummary, lTotalVictory, lTotalScore, lInd})
        w->hide();
}

void frmConfirmInd::blankRows(int from) {
    // Clears from `from` to the last label row, so 0 empties the whole sheet and a count of filled
    // rows empties just the rest. The round, name and school labels stay visible without text,
    // while the result labels are hidden to leave room for the totals.
    for (int i = from; i < Rows; ++i) {
        for (QLabel* l : {lRound[size_t(i)], lFencerName[size_t(i)], lTeam[size_t(i)], lVictory[size_t(i)],
                          lScore[size_t(i)]})
            l->clear();
        lVictory[size_t(i)]->hide();
        lScore[size_t(i)]->hide();
    }
}

void frmConfirmInd::mWeapon_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    // A triggered action toggles its own tick; the sheet keeps the tick on what it shows.
    if (m_weapon == Index) {
        mWeapon[size_t(Index)]->setChecked(true);
        return;
    }
    for (QAction* a : mWeapon)
        a->setChecked(false);
    mWeapon[size_t(Index)]->setChecked(true);
    m_weapon = Index;
    lWeaponName->setText(Ctx().weaponNames[size_t(Index)]);
    // The old list goes before the read, so a failed read leaves no fencers instead of those of
    // the previous weapon.
    m_fencers.clear();
    try {
        m_fencers = confirm::ListFencers(Ctx().dbConn, Index);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The fencers could not be read.");
    }
    // There are only 24 menu items, and m_fencers is used with the same index, so both must end at
    // the same place.
    if (m_fencers.size() > size_t(Rows)) m_fencers.resize(size_t(Rows));
    for (int i = 0; i < Rows; ++i) {
        QAction* a = mFencer[size_t(i)];
        a->setChecked(false);
        const bool listed = size_t(i) < m_fencers.size();
        // A hidden item may keep an old caption; it is set again before the item is next shown.
        if (listed) a->setText(menuText(m_fencers[size_t(i)].name));
        a->setVisible(listed);
    }
    // An empty weapon keeps one item in the disabled menu, so the menu is not empty.
    if (m_fencers.empty()) mFencer[Rows - 1]->setVisible(true);
    mFencerHdr->setEnabled(!m_fencers.empty());
    mFencerHdr->menuAction()->setEnabled(!m_fencers.empty());
    m_fencer = -1;
    // Without this, mFencer_Click(0) could take the new weapon's first fencer for the item already
    // shown and return without reading the bouts.
    m_fencerItem = -1;
    mFencer_Click(0);
}

void frmConfirmInd::mFencer_Click(int Index) {
    // This test comes before the range check because mWeapon_Click passes 0 even when the list is
    // empty, and the old name and bouts must still go.
    if (m_fencers.empty()) {
        lThisFencerName->clear();
        blankRows(0);
        placeTotals(0);
        return;
    }
    if (Index < 0 || Index >= int(m_fencers.size())) return;
    if (m_fencerItem == Index) {
        // Choosing the ticked item has just cleared its tick, so it is put back; the bouts are not
        // read again.
        mFencer[size_t(Index)]->setChecked(true);
        return;
    }
    m_fencerItem = Index;
    for (QAction* a : mFencer)
        a->setChecked(false);
    mFencer[size_t(Index)]->setChecked(true);
    const confirm::FencerItem& item = m_fencers[size_t(Index)];
    lThisFencerName->setText(confirm::FormatFencerName(item.name));
    // Must be set before ShowFencerBouts, which takes the fencer from this member and not from an
    // argument.
    m_fencer = item.fencerNumber;
    ShowFencerBouts();
}

void frmConfirmInd::ShowFencerBouts() {
    SetWeaponBackground(this, m_weapon);
    confirm::FencerBouts bouts;
    try {
        // Declared inside the try block, so the wait cursor's scope has ended before the handler
        // reports an error.
        WaitCursor wait;
        bouts = confirm::ShowFencerBouts(Ctx().dbConn, m_weapon, m_fencer);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The fencer's bouts could not be read.");
    }
    const QColor normal = palette().color(QPalette::WindowText);
    if (bouts.lines.empty()) {
        blankRows(0);
        lFencerName[0]->setText("NO RESULTS");
        QFont f = lFencerName[0]->font();
        f.setItalic(true);
        lFencerName[0]->setFont(f);
        placeTotals(0);
        return;
    }
    // At most 23 bouts are shown. Row n, where the line under the bouts goes, is then always one
    // of the 24 label rows and is cleared by blankRows.
    const int n = int(std::min<size_t>(bouts.lines.size(), Rows - 1));
    for (int i = 0; i < n; ++i) {
        const confirm::BoutLine& b = bouts.lines[size_t(i)];
        // Rounds are counted from 0 in the data and from 1 on the sheet.
        lRound[size_t(i)]->setText(QString::number(b.round + 1));
        lFencerName[size_t(i)]->setText(b.name);
        lTeam[size_t(i)]->setText(b.school);
        QColor c = normal;
        bool bold = false;
        if (b.hasResult) {
            // A result that is neither a victory nor a defeat still shows its score, with an empty
            // W/L cell and the normal colour and weight.
            lVictory[size_t(i)]->setText(b.victory ? "W" : b.defeat ? "L" : "");
            lScore[size_t(i)]->setText(QStringLiteral("%1-%2").arg(b.ts).arg(b.tr));
            if (b.victory) c = Green, bold = true;
            if (b.defeat) c = DarkRed, bold = true;
        }
        // For a bout without a result the two labels may still hold the previous fencer's text,
        // which hiding keeps off the sheet.
        lVictory[size_t(i)]->setVisible(b.hasResult);
        lScore[size_t(i)]->setVisible(b.hasResult);
        // The round label is left out, so it keeps the same look whether the bout was won or lost.
        for (QLabel* l : {lFencerName[size_t(i)], lTeam[size_t(i)], lVictory[size_t(i)], lScore[size_t(i)]})
            colour(l, c, bold);
    }
    // The remaining rows must be blanked before the totals move up into their cells; otherwise
    // result labels of a longer earlier sheet would lie in the same place.
    blankRows(n);
    placeTotals(n);
    lTotalVictory->setText(bouts.totalVictory());
    lTotalScore->setText(bouts.totalScore());
    lInd->setText(bouts.indicator());
    // placeTotals has hidden these four, so they are shown last, once their texts belong to this
    // fencer.
    for (QWidget* w : std::initializer_list<QWidget*>{lineSummary, lTotalVictory, lTotalScore, lInd})
        w->show();
}

void frmConfirmInd::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

void frmConfirmInd::keyPressEvent(QKeyEvent* e) {
    // A key that produces text, such as a letter or the space bar, closes the sheet. Keys without
    // text, such as the arrows or Shift, keep their usual handling in QDialog.
    if (!e->text().isEmpty()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

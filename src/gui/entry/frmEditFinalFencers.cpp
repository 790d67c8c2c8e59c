/*
 * Proposes a final-four seeding from the standings, lets the operator move fencers up and down,
 * and saves the top four as seeds. LoadStandings fills m_rows, which holds the real order; the
 * table only displays it, so a move swaps two entries there and redraws their rows. The methods
 * count rows from 1, while the table and m_rows count from 0. Loading and moving set m_changed,
 * and reject asks about it, so closing the window right after opening it also raises the question.
 */
#include "gui/entry/frmEditFinalFencers.h"

#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/entry/FinalFour.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Both colours are written in the order blue, green, red: 0x8080FF has red FF with green and blue
// 80, a light red, and 0x80FFFF is a light yellow.
constexpr int SeedColor = 0x8080FF;
constexpr int WindowColor = 0x80FFFF;
// Must match the header captions and the cells that showRow builds.
constexpr int Columns = 6;
} // namespace

frmEditFinalFencers::frmEditFinalFencers(QWidget* owner) : QDialog(owner) {
    buildLayout();
    connectCommands();
    load();
}

void frmEditFinalFencers::buildLayout() {
    setObjectName("frmEditFinalFencers");
    setWindowTitle("Select Final Four Competitors");
    SetBackgroundBgr(this, WindowColor);

    QMenuBar* menu = SaveExitAboutMenus(this, mSave, mExit, mAbout);

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(menu);
    lWeaponName = PlainLabel(this, "lWeaponName");
    MakeHeading(lWeaponName);
    layout->addWidget(lWeaponName, 0, 0, 1, 2);

    fpStandings = new QTableWidget(finalfour::SeedRows, Columns, this);
    fpStandings->setObjectName("fpStandings");
    fpStandings->setHorizontalHeaderLabels({"Name", "V", "% Vict", "TS", "TR", "Ind"});
    fpStandings->setEditTriggers(QAbstractItemView::NoEditTriggers); // the seeding changes only by moves
    fpStandings->setSelectionMode(QAbstractItemView::SingleSelection);
    fpStandings->setSelectionBehavior(QAbstractItemView::SelectRows);
    fpStandings->setColumnWidth(0, 260);
    for (int c = 1; c < 6; ++c)
        fpStandings->setColumnWidth(c, 55);
    fpStandings->setMinimumSize(620, 420);
    layout->addWidget(fpStandings, 1, 0, 6, 1);

    // Places a button beside the table, which spans the same six grid rows. Auto-default is off,
    // because in a dialog Enter could otherwise press a button that merely has the focus.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, int row) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        layout->addWidget(b, row, 1);
    };
    button(bUp, "bUp", QString(QChar(0x2191)), 1);
    button(bDown, "bDown", QString(QChar(0x2193)), 2);
    button(bSave, "bSave", "&Save", 3);
    button(bReload, "bReload", "Re&load", 4);
    button(bDelete, "bDelete", "&Delete Seeds", 5);
    button(bCancel, "bCancel", "Cancel", 6);
}

void frmEditFinalFencers::connectCommands() {
    // The table reports row and column from 0, the handler takes column and row from 1: a click on
    // row 0, column 2 arrives as column 3, row 1.
    connect(fpStandings, &QTableWidget::cellClicked, this,
            [this](int row, int col) { fpStandings_Click(col + 1, row + 1); });
    connect(bUp, &QPushButton::clicked, this, &frmEditFinalFencers::bUp_Click);
    connect(bDown, &QPushButton::clicked, this, &frmEditFinalFencers::bDown_Click);
    connect(bSave, &QPushButton::clicked, this, &frmEditFinalFencers::bSave_Click);
    connect(mSave, &QAction::triggered, this, &frmEditFinalFencers::bSave_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmEditFinalFencers::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmEditFinalFencers::bCancel_Click);
    connect(bReload, &QPushButton::clicked, this, &frmEditFinalFencers::bReload_Click);
    connect(bDelete, &QPushButton::clicked, this, &frmEditFinalFencers::bDelete_Click);
    connect(mAbout, &QAction::triggered, this, &frmEditFinalFencers::mAbout_Click);
}

// Form_Load: the current weapon's name, then LoadStandings.
void frmEditFinalFencers::load() {
    try {
        const std::map<int, QString> names = ReadWeaponNames(Ctx().dbConn);
        const auto name = names.find(Ctx().curWeapon);
        if (name != names.end()) lWeaponName->setText(name->second);
    } catch (const db::Error&) {
        // The heading stays empty; reading the standings next tells the operator what failed.
    }
    LoadStandings();
}

// Returns 0 when the table has no current cell, since currentRow is then -1; MoveSeedRow refuses
// that value.
int frmEditFinalFencers::activeRow() const {
    return fpStandings->currentRow() + 1;
}

void frmEditFinalFencers::setActiveRow(int row) {
    fpStandings->setCurrentCell(row - 1, 0);
}

// Gives rows 1 to 4 the seed colour and their number, and later rows white and "OUT". It also
// creates missing cell items, so it must run before showRow, which uses the items without checking
// them.
void frmEditFinalFencers::markRow(int row) {
    const bool seed = row <= 4;
    const QColor back = seed ? colorFromBgr(SeedColor) : QColor(Qt::white);
    for (int c = 0; c < Columns; ++c) {
        QTableWidgetItem* item = fpStandings->item(row - 1, c);
        if (!item) {
            item = new QTableWidgetItem;
            fpStandings->setItem(row - 1, c, item);
        }
        item->setBackground(back);
    }
    fpStandings->setVerticalHeaderItem(
        row - 1, new QTableWidgetItem(seed ? QString::number(row) : QStringLiteral("OUT")));
}

void frmEditFinalFencers::showRow(int row) {
    QStringList cells;
    // Ind is touches scored minus touches received: 25 and 18 give 7 to IndText. A ratio of 0.6667
    // is shown as 0.667. Without a fencer the list stays empty, and the loop below blanks the six
    // cells.
    if (const auto& r = m_rows[size_t(row - 1)]) {
        cells = QStringList{r->name,
                            QString::number(r->victories),
                            QString::number(r->victoryRatio, 'f', 3),
                            QString::number(r->touchesScored),
                            QString::number(r->touchesReceived),
                            finalfour::IndText(r->touchesScored - r->touchesReceived)};
    }
    for (int col = 0; col < Columns; ++col)
        fpStandings->item(row - 1, col)->setText(col < cells.size() ? cells[col] : QString());
}

void frmEditFinalFencers::setRowCount(int rows) {
    fpStandings->setRowCount(rows);
    for (int r = 1; r <= rows; ++r)
        markRow(r);
}

void frmEditFinalFencers::LoadStandings() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto& c = Ctx();
    std::vector<finalfour::StandingRow> rows;
    try {
        const int w = c.curWeapon;
        // The range test stands before the array access, so a weapon number outside 0 to 6 counts
        // as having no override instead of reading past the array.
        rows =
            finalfour::LoadStandings(c.dbConn, w, c.wdRule, w >= 0 && w < 7 && c.weaponOverride[size_t(w)]);
    } catch (const db::Error& e) {
        MsgBox(QStringLiteral("The standings could not be read.\r\n\r\n%1").arg(e.message()),
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical, "Select Final Four Competitors");
    }
    // After a failed read the method goes on with no rows: the window shows blank rows, and
    // SaveSeeding refuses them.
    fpStandings->clearContents();
    // Padded with empty entries up to SeedRows, so the first four can be indexed even with fewer
    // standings. Longer standings are kept whole.
    m_rows.assign(size_t(qMax(finalfour::SeedRows, int(rows.size()))), std::nullopt);
    std::copy(rows.begin(), rows.end(), m_rows.begin());
    // Clearing the contents deleted the cell items; marking the rows creates them again for
    // showRow.
    setRowCount(int(m_rows.size()));
    for (int row = 1; row <= int(m_rows.size()); ++row)
        showRow(row);
    fpStandings->scrollToTop();
    setActiveRow(1);
    m_changed = true; // the proposal counts as an unsaved seeding
    QApplication::restoreOverrideCursor();
    bUp->setEnabled(false);
    bDown->setEnabled(true);
}

void frmEditFinalFencers::MoveSeedRow(int Delta) {
    const int r = activeRow();
    const int target = r + Delta;
    // Covers a missing active row and both ends of the table, so the two indexes below are valid.
    if (r < 1 || target < 1 || target > fpStandings->rowCount()) return;
    // Painting is held back so the operator does not see the swap half done.
    fpStandings->setUpdatesEnabled(false);
    // Moving row 5 up swaps entries 4 and 3: that fencer becomes the fourth seed, and the former
    // fourth stands in the first "OUT" row.
    std::swap(m_rows[size_t(r - 1)], m_rows[size_t(target - 1)]);
    showRow(r);
    showRow(target);
    // The marking belongs to the positions, so only the fencers move.
    markRow(r);
    markRow(target);
    // The selection follows the fencer, so repeated clicks keep moving the same one.
    setActiveRow(target);
    fpStandings->setUpdatesEnabled(true);
    m_changed = true;
}

void frmEditFinalFencers::fpStandings_Click(int /*Col*/, int Row) {
    bUp->setEnabled(Row != 1);
    bDown->setEnabled(Row != finalfour::SeedRows);
}

void frmEditFinalFencers::bUp_Click() {
    MoveSeedRow(-1);
    bDown->setEnabled(true);
    // Read after the move, when the active row is already the new position.
    bUp->setEnabled(activeRow() != 1);
}

void frmEditFinalFencers::bDown_Click() {
    MoveSeedRow(+1);
    bUp->setEnabled(true);
    bDown->setEnabled(activeRow() != finalfour::SeedRows);
}

// Returns true only once the seeds are stored. Its callers clear m_changed and close the window on
// that result, so a refusal, a cancelled warning or a database error must return false.
bool frmEditFinalFencers::SaveSeeding() {
    std::array<int, 4> seeds{};
    for (int row = 1; row <= 4; ++row) {
        const auto& r = m_rows[size_t(row - 1)];
        if (r) seeds[size_t(row - 1)] = r->fencerNumber;
        if (!r) {
            // The flag stays set: the order shown is still not saved.
            MsgBox("Can not save. Invalid data.",
                   MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Warning, "Save Seeding");
            return false;
        }
    }
    if (MsgBox("This will erase all results from the final four of this weapon.",
               MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Information,
               "Save Seeding") != MessageBoxes::Answer::Ok)
        return false;
    try {
        finalfour::SaveSeeding(Ctx().dbConn, Ctx().curWeapon, seeds);
    } catch (const db::Error& e) {
        MsgBox(QStringLiteral("The seeding could not be saved.\r\n\r\n%1").arg(e.message()),
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical, "Save Seeding");
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

void frmEditFinalFencers::bSave_Click() {
    if (SaveSeeding()) {
        m_changed = false;
        // Accepting does not pass through reject, so no unsaved-changes question follows.
        QDialog::accept();
    }
}

void frmEditFinalFencers::bDelete_Click() {
    // The second button, No, is the default, so a careless Enter deletes nothing.
    if (MsgBox("This will remove all results from the Final Four\r\nand will reset the standings to not "
               "include the "
               "final four.\r\n\r\nDo you want to continue?",
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Warning | MessageBoxes::Default::Second,
               "Delete Seeding") != MessageBoxes::Answer::Yes)
        return;
    try {
        finalfour::DeleteSeeding(Ctx().dbConn, Ctx().curWeapon);
    } catch (const db::Error& e) {
        MsgBox(QStringLiteral("The seeding could not be deleted.\r\n\r\n%1").arg(e.message()),
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical, "Delete Seeding");
        return;
    }
    m_changed = false;
    // The base class is called directly, because the seeding on screen is to be dropped without a
    // question about saving it.
    QDialog::reject();
}

// Escape and the window's close button arrive here too. Cancel keeps the window open, and so does
// Yes when the save fails or its warning is declined; No drops the changes.
void frmEditFinalFencers::reject() {
    if (m_changed) {
        const MessageBoxes::Answer answer =
            MsgBox("Changes have not been saved. Do you want to save now?",
                   MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Warning, "Save Changes");
        if (answer == MessageBoxes::Answer::Cancel) return;
        if (answer == MessageBoxes::Answer::Yes && !SaveSeeding()) return;
        m_changed = false;
    }
    QDialog::reject();
}

void frmEditFinalFencers::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

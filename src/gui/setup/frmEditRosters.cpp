/*
 * Edits the 24 competitors of one weapon in a grid and places them in eight groups of three in a
 * second view of the same window. Choosing a weapon loads its roster; the groups are read when
 * their view is opened, or at once if it is already showing. Grid edits mark m_rosterChanged,
 * while draws and swaps mark m_groupsChanged, and these flags decide when the operator is asked to
 * save. Groups are drawn and saved only after pending roster edits are stored, because they refer
 * to fencer numbers.
 */
#include "gui/setup/frmEditRosters.h"

#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/printing/CompleteRosters.h"
#include "core/setup/Groups.h"
#include "core/setup/Roster.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"
#include "gui/printing/PrintTarget.h"
#include "gui/setup/frmChooseBoutOrders.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using MessageBoxes::MsgBox;

namespace {
constexpr quint32 White = 0xFFFFFF;
// Colours here are in BGR order, with red in the lowest byte: 0x0080FF is red 255, green 128, blue
// 0.
constexpr quint32 Orange = 0x0080FF;
// Window heights of the group view, collapsed and expanded (7020 and 10125 twips).
constexpr int CollapsedHeight = 468;
// Both heights count 15 twips to a pixel: 7020 / 15 = 468 and 10125 / 15 = 675.
constexpr int ExpandedHeight = 675;

const QString SaveChangesText = QStringLiteral("Changes have not been saved. Do you want to save now?");
const QString SaveChangesTitle = QStringLiteral("Save Changes");

// Text cells hold no more than their column does.
class RosterDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Limits what can be typed, by setting the length on the line edit that the base class
    // creates. The school, exclusion and warning cells are combo boxes placed in the grid as
    // widgets, so they do not come through here. Text set by code is not cut.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            switch (index.column()) {
            case frmEditRosters::colFName:
                e->setMaxLength(FNameWidth);
                break;
            case frmEditRosters::colLName:
                e->setMaxLength(LNameWidth);
                break;
            case frmEditRosters::colHTMLName:
                e->setMaxLength(HTMLNameWidth);
                break;
            case frmEditRosters::colAddlText:
                e->setMaxLength(AddlTextWidth);
                break;
            default:
                break;
            }
        }
        return w;
    }
};

// Takes a plain callback rather than a signal, so each slot can pass its own number to
// lName_Click.
class SlotLabel : public QLabel {
public:
    SlotLabel(std::function<void()> onClick, QWidget* parent)
        : QLabel(parent), m_onClick(std::move(onClick)) {}

protected:
    // A click is the left button; the others select nothing.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

const char* const SiblingNotes[4] = {"If both siblings are singletons and there is a singleton-only group: "
                                     "Put both siblings in the singleton-only "
                                     "group in spots 1 and 2. Use the standard bout order for that pool.",
                                     "If both siblings are singletons and there are no singleton-only "
                                     "groups: Put one sibling in the 3 spot in group A "
                                     "and the other in the 3 spot in group B. Change the bout order of Round "
                                     "1, Pool 1 to a \"Sibling Order.\"",
                                     "If only one sibling is a singleton, put that fencer in the 3 spot and "
                                     "their sibling in the 2 spot of the same "
                                     "group. Use the standard bout order for that pool.",
                                     "If neither sibling is a singleton, put the siblings into the 1 spot in "
                                     "group A and the 2 spot in group B. "
                                     "Change the bout order of Round 1, Pool 1 to a \"Sibling Order.\""};
} // namespace

// The order matters: connectCommands needs the widgets from buildLayout, and load() already relies
// on the connected handlers being held back by m_loading. A db::Error from the lookups in load()
// leaves the constructor and reaches the caller.
frmEditRosters::frmEditRosters(QWidget* owner) : QDialog(owner), Random(SystemRandom()) {
    buildLayout();
    connectCommands();
    load();
    // Only once the window stands: a constructor that throws runs no destructor to remove it.
    qApp->installEventFilter(this);
}

void frmEditRosters::buildLayout() {
    setObjectName("frmEditRosters");
    setWindowTitle("Edit Competitors");
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* mFile = bar->addMenu("&File");
    mPrint = mFile->addAction("&Print");
    mFile->addSeparator();
    mSave = mFile->addAction("&Save");
    mFile->addSeparator();
    mExit = mFile->addAction("E&xit");
    QMenu* mWeaponMenu = bar->addMenu("&Weapon");
    for (int i = 0; i < 6; ++i) {
        // These captions hold the place until load() puts in the weapon names from the database.
        mWeapon[i] = mWeaponMenu->addAction(QStringLiteral("Weapon %1").arg(i + 1));
        mWeapon[i]->setObjectName(QStringLiteral("mWeapon%1").arg(i));
        mWeapon[i]->setCheckable(true);
    }
    mTools = bar->addMenu("&Tools");
    mTools->setObjectName("mTools");
    mGenerate = mTools->addAction("Re&generate Bout Order");
    // Regenerating needs groups on screen, so the menu stays off until LoadGroups has read them,
    // and goes off again on the way back to the roster.
    mTools->setEnabled(false);
    QMenu* mHelp = bar->addMenu("&Help");
    mAbout = mHelp->addAction("&About...");
    mPrint->setObjectName("mPrint");
    mSave->setObjectName("mSave");
    mExit->setObjectName("mExit");
    mGenerate->setObjectName("mGenerate");
    mAbout->setObjectName("mAbout");

    lWeaponName = new QLabel(this);
    lWeaponName->setObjectName("lWeaponName");
    lWeaponName->setTextFormat(Qt::PlainText);
    QFont f = lWeaponName->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lWeaponName->setFont(f);
    layout->addWidget(lWeaponName);
    layout->addWidget(buildRosterGrid(), 1);
    layout->addWidget(buildGroupView(), 1);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Otherwise Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(bResetHTML, "bResetHTML", "Reset &HTML");
    button(bMakeGroups, "bMakeGroups", "Make &Groups");
    button(bRerandomize, "bRerandomize", "&Re-randomize");
    buttons->addStretch();
    button(bPrint, "bPrint", "&Print All");
    button(bSave, "bSave", "&Save");
    button(bCancel, "bCancel", "Close");
    bRerandomize->setVisible(false);
    layout->addLayout(buttons);
    resize(900, 620);
}

QTableWidget* frmEditRosters::buildRosterGrid() {
    fpRoster = new QTableWidget(24, ColumnCount, this);
    fpRoster->setObjectName("fpRoster");
    fpRoster->setHorizontalHeaderLabels(
        {"First Name", "Last Name", "School", "Excluded", "HTML Name", "Add'l Text", "Warnings"});
    fpRoster->setItemDelegate(new RosterDelegate(fpRoster));
    fpRoster->horizontalHeader()->setSectionResizeMode(colHTMLName, QHeaderView::Stretch);
    for (int r = 0; r < 24; ++r) {
        // The text cells need an item from the start, since setRow and rosterRows use item()
        // without testing for null.
        for (int c : {colFName, colLName, colHTMLName, colAddlText})
            fpRoster->setItem(r, c, new QTableWidgetItem);
        for (int c : {colSchool, colExcluded, colWarnings}) {
            auto* cb = new QComboBox(fpRoster);
            cb->setObjectName(QStringLiteral("cell_%1_%2").arg(r).arg(c));
            if (c == colExcluded) cb->addItems(ExclusionTexts());
            if (c == colWarnings) cb->addItems(WarningTexts());
            // A combo selects its first entry when it is filled; -1 puts it back to blank, as an
            // empty roster row must look.
            cb->setCurrentIndex(-1);
            fpRoster->setCellWidget(r, c, cb);
        }
    }
    return fpRoster;
}

// Groups A to D on the left, E to H on the right, the sibling notes below.
QWidget* frmEditRosters::buildGroupView() {
    groupView = new QWidget(this);
    groupView->setObjectName("groupView");
    auto* gv = new QVBoxLayout(groupView);
    auto* columns = new QGridLayout;
    for (int g = 0; g < 8; ++g) {
        auto* box = new QGridLayout;
        lGroupName[g] = new QLabel(groupView);
        lGroupName[g]->setObjectName(QStringLiteral("lGroupName%1").arg(g));
        lGroupName[g]->setTextFormat(Qt::PlainText);
        QFont hf = lGroupName[g]->font();
        hf.setBold(true);
        lGroupName[g]->setFont(hf);
        box->addWidget(lGroupName[g], 0, 0, 1, 2);
        for (int s = 0; s < 3; ++s) {
            // Slots are numbered through all groups, three to a group: group 5, spot 2 is slot 5 *
            // 3 + 2 = 17. m_slots, lName and shRegion share this index.
            const int k = g * 3 + s;
            shRegion[k] = new QLabel(groupView);
            shRegion[k]->setObjectName(QStringLiteral("shRegion%1").arg(k));
            shRegion[k]->setFixedSize(8, 8);
            lName[k] = new SlotLabel([this, k] { lName_Click(k); }, groupView);
            lName[k]->setObjectName(QStringLiteral("lName%1").arg(k));
            lName[k]->setTextFormat(Qt::PlainText);
            lName[k]->setMinimumWidth(220);
            lName[k]->setFrameShape(QFrame::Box);
            box->addWidget(shRegion[k], s + 1, 0);
            box->addWidget(lName[k], s + 1, 1);
            // Needs both labels of the slot to exist already, as it sets the text, the circle and
            // the background.
            clearSlot(k);
        }
        // Fills downwards first: group 5 lands in row 5 % 4 = 1, column 5 / 4 = 1.
        columns->addLayout(box, g % 4, g / 4);
    }
    gv->addLayout(columns);
    auto* sib = new QHBoxLayout;
    bExpand = new QToolButton(groupView);
    bExpand->setObjectName("bExpand");
    bExpand->setArrowType(Qt::DownArrow);
    lblSibling[0] = new QLabel("SIBLING RESOLUTIONS:", groupView);
    QFont sf = lblSibling[0]->font();
    sf.setBold(true);
    lblSibling[0]->setFont(sf);
    sib->addWidget(bExpand);
    sib->addWidget(lblSibling[0]);
    sib->addStretch();
    gv->addLayout(sib);
    // Entry 0 is the heading, so note i - 1 goes into label i. Only the notes fold away;
    // setExpanded shows and hides them.
    for (int i = 1; i <= 4; ++i) {
        lblSibling[i] = new QLabel(SiblingNotes[i - 1], groupView);
        lblSibling[i]->setWordWrap(true);
        lblSibling[i]->setVisible(false);
        gv->addWidget(lblSibling[i]);
    }
    for (int i = 0; i <= 4; ++i) {
        lblSibling[i]->setObjectName(QStringLiteral("lblSibling%1").arg(i));
        lblSibling[i]->setTextFormat(Qt::PlainText);
    }
    gv->addStretch();
    groupView->setVisible(false);
    return groupView;
}

void frmEditRosters::connectCommands() {
    for (int i = 0; i < 6; ++i)
        connect(mWeapon[i], &QAction::triggered, this, [this, i] { mWeapon_Click(i); });
    // currentIndexChanged also fires when code sets the index, which is why filling the grid must
    // run under m_loading.
    for (int r = 0; r < 24; ++r)
        for (int c : {colSchool, colExcluded, colWarnings})
            connect(cellCombo(r, c), &QComboBox::currentIndexChanged, this,
                    [this, r, c] { fpRoster_Change(c, r); });
    // Text written by code arrives here as well: setRow is shielded by m_loading, while
    // bResetHTML_Click relies on this signal to mark its rows as changed.
    connect(fpRoster, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() <= colWarnings) fpRoster_Change(it->column(), it->row());
    });
    connect(bResetHTML, &QPushButton::clicked, this, &frmEditRosters::bResetHTML_Click);
    connect(bMakeGroups, &QPushButton::clicked, this, &frmEditRosters::bMakeGroups_Click);
    connect(bRerandomize, &QPushButton::clicked, this, &frmEditRosters::bRerandomize_Click);
    connect(bSave, &QPushButton::clicked, this, &frmEditRosters::bSave_Click);
    connect(mSave, &QAction::triggered, this, &frmEditRosters::bSave_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmEditRosters::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmEditRosters::bCancel_Click);
    connect(bExpand, &QToolButton::clicked, this, &frmEditRosters::bExpand_Click);
    connect(mGenerate, &QAction::triggered, this, &frmEditRosters::mGenerate_Click);
    connect(mAbout, &QAction::triggered, this, &frmEditRosters::mAbout_Click);
    connect(bPrint, &QPushButton::clicked, this, &frmEditRosters::bPrint_Click);
    connect(mPrint, &QAction::triggered, this, &frmEditRosters::bPrint_Click);
}

frmEditRosters::~frmEditRosters() {
    qApp->removeEventFilter(this);
}

// Form_Load: the weapon names, the lookups, then the first weapon.
void frmEditRosters::load() {
    for (const auto& [w, name] : ReadWeaponNames(Ctx().dbConn))
        if (w >= 0 && w < 6) mWeapon[w]->setText(name);
    RosterLookups lookups = ReadRosterLookups();
    m_regionOfTeam = std::move(lookups.regionOfTeam);
    m_schools = std::move(lookups.schools);
    for (const auto& [g, name] : lookups.groupNames)
        lGroupName[g]->setText(name);
    // Adding the first school to an empty combo selects it and fires fpRoster_Change; the flag
    // keeps that from marking the rows as edited.
    m_loading = true;
    for (int r = 0; r < 24; ++r) {
        QComboBox* cb = cellCombo(r, colSchool);
        // The entry shows the abbreviation and carries the team code as data. setRow finds a
        // school by this code and fpRoster_Change reads it back.
        for (const auto& [abbr, code] : m_schools)
            cb->addItem(abbr, code);
        cb->setCurrentIndex(-1);
    }
    m_loading = false;
    m_rosterChanged = m_groupsChanged = false;
    updateSaveEnabled();
    // Opens the first weapon by the same path as a menu click, so the background, title, tick and
    // roster are set in one place.
    mWeapon_Click(0);
}

int frmEditRosters::weapon() const {
    // Gives 0 as long as no weapon has been loaded.
    return m_weapon.value_or(0);
}

// Works for the school, exclusion and warning columns; a text column has no cell widget and gives
// null.
QComboBox* frmEditRosters::cellCombo(int row, int col) const {
    return qobject_cast<QComboBox*>(fpRoster->cellWidget(row, col));
}

int frmEditRosters::slotFencer(int k) const {
    return m_slots[size_t(k)].fencer;
}

// Text being typed is not in the table item until its editor commits. This closes an open editor
// as if the operator had left the cell, which can set m_rosterChanged, so callers run it before
// they test for changes or read the grid. The editors are direct children of the viewport, and the
// search goes no deeper.
void frmEditRosters::commitOpenCell() {
    QAbstractItemDelegate* d = fpRoster->itemDelegate();
    for (auto* ed : fpRoster->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        emit d->commitData(ed);
        emit d->closeEditor(ed);
    }
}

bool frmEditRosters::shownViewChanged() const {
    // Each view has its own flag, so roster edits can stay pending while the groups are shown.
    return m_groupView ? m_groupsChanged : m_rosterChanged;
}

void frmEditRosters::updateSaveEnabled() {
    const bool on = shownViewChanged();
    bSave->setEnabled(on);
    mSave->setEnabled(on);
}

// Returns true when the caller may go on: nothing was pending, the save succeeded, or the operator
// answered No. Cancel and a failed save return false. bothViews covers the roster and the groups
// together, otherwise only the view on screen counts. keepRosterOnNo leaves the roster marked as
// unsaved after a No, for a caller that keeps the rows in the grid.
bool frmEditRosters::resolveUnsaved(bool bothViews, bool keepRosterOnNo) {
    const bool pending = bothViews ? (m_rosterChanged || m_groupsChanged) : shownViewChanged();
    if (!pending) return true;
    const MessageBoxes::Answer a = MsgBox(
        SaveChangesText, MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Warning, SaveChangesTitle);
    if (a == MessageBoxes::Answer::Cancel) return false;
    if (a == MessageBoxes::Answer::Yes) {
        if (bothViews) {
            // The roster goes first: once it is saved its flag is clear, and saveGroups does not
            // ask about it a second time.
            if (m_rosterChanged && !saveRoster()) return false;
            if (m_groupsChanged && !saveGroups()) return false;
            return true;
        }
        return m_groupView ? saveGroups() : saveRoster();
    }
    // No only clears the flags; the controls keep their contents until the caller reloads or
    // closes. With bothViews false, keepRosterOnNo true and the roster showing, m_rosterChanged
    // stays true.
    if (bothViews || (!m_groupView && !keepRosterOnNo)) m_rosterChanged = false;
    if (bothViews || m_groupView) m_groupsChanged = false;
    updateSaveEnabled();
    return true;
}

void frmEditRosters::mWeapon_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    if (m_weapon == Index) {
        mWeapon[Index]->setChecked(true); // a click on the ticked item unticks it
        return;
    }
    commitOpenCell();
    if (!resolveUnsaved(true)) {
        // The menu ticks the item by itself; put the tick back where it was.
        for (int i = 0; i < 6; ++i)
            mWeapon[i]->setChecked(m_weapon == i);
        return;
    }
    // The roster is read before the window changes, so a failed read leaves the shown weapon whole.
    std::vector<RosterRow> rows;
    try {
        rows = LoadRoster(Index);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The roster of the weapon could not be read.");
        for (int i = 0; i < 6; ++i)
            mWeapon[i]->setChecked(m_weapon == i);
        return;
    }
    SetWeaponBackground(this, Index);
    for (int i = 0; i < 6; ++i)
        mWeapon[i]->setChecked(i == Index);
    // The menu text may hold & as a shortcut mark, which has no place in the heading.
    lWeaponName->setText(mWeapon[Index]->text().remove(QLatin1Char('&')));
    // Must be set before LoadGroups, which asks weapon() whose groups to read.
    m_weapon = Index;
    loadWeapon(rows);
    if (m_groupView) LoadGroups();
}

// Writes one row to the widgets and to m_rows, and must run under m_loading, since each setter can
// fire fpRoster_Change. A negative team marks a row without a competitor: its three combos are
// left blank whatever the other fields hold.
void frmEditRosters::setRow(int row, const RosterRow& r) {
    fpRoster->item(row, colFName)->setText(r.fName);
    fpRoster->item(row, colLName)->setText(r.lName);
    fpRoster->item(row, colHTMLName)->setText(r.htmlName);
    fpRoster->item(row, colAddlText)->setText(r.addlText);
    QComboBox* school = cellCombo(row, colSchool);
    school->setCurrentIndex(r.team < 0 ? -1 : school->findData(r.team));
    cellCombo(row, colExcluded)->setCurrentIndex(r.team < 0 ? -1 : r.exclusion);
    cellCombo(row, colWarnings)->setCurrentIndex(r.team < 0 ? -1 : r.warning);
    m_rows[size_t(row)] = r;
}

// Always fills all 24 rows. With 20 rows stored, rows 20 to 23 get an empty RosterRow, so nothing
// of the previous weapon stays behind. Afterwards the grid matches what was read, and both change
// flags are cleared.
void frmEditRosters::loadWeapon(const std::vector<RosterRow>& rows) {
    m_loading = true;
    for (int r = 0; r < 24; ++r)
        setRow(r, r < int(rows.size()) ? rows[size_t(r)] : RosterRow{});
    m_loading = false;
    m_rosterChanged = m_groupsChanged = false;
    updateSaveEnabled();
}

// Joins the visible cells with the parts kept only in m_rows. The team comes from there too, as
// fpRoster_Change updates it with each choice of school. A blank exclusion or warning is passed on
// as -1.
std::vector<RosterRow> frmEditRosters::rosterRows() const {
    std::vector<RosterRow> rows;
    for (int r = 0; r < 24; ++r) {
        RosterRow x = m_rows[size_t(r)]; // the fencer number, the school's code and the change mark
        x.fName = fpRoster->item(r, colFName)->text();
        x.lName = fpRoster->item(r, colLName)->text();
        x.htmlName = fpRoster->item(r, colHTMLName)->text();
        x.addlText = fpRoster->item(r, colAddlText)->text();
        x.exclusion = cellCombo(r, colExcluded)->currentIndex();
        x.warning = cellCombo(r, colWarnings)->currentIndex();
        rows.push_back(x);
    }
    return rows;
}

// Receives edits from both the combos and the text cells, with the column before the row. Changes
// made while m_loading is set are ignored.
void frmEditRosters::fpRoster_Change(int Col, int Row) {
    if (m_loading || Row < 0 || Row >= 24) return;
    m_loading = true;
    if (Col == colSchool) {
        const QVariant code = cellCombo(Row, colSchool)->currentData();
        // A combo without a choice has no data, so the team becomes -1, the value
        // bRerandomize_Click takes as an incomplete row.
        m_rows[size_t(Row)].team = code.isValid() ? code.toInt() : -1;
    }
    m_rows[size_t(Row)].changed = true;
    m_loading = false;
    m_rosterChanged = true;
    updateSaveEnabled();
}

// Rebuilds the HTML names from the first and last names on screen, saved or not. The result is an
// ordinary edit that still has to be saved.
void frmEditRosters::bResetHTML_Click() {
    if (m_groupView) return;
    commitOpenCell();
    for (int r = 0; r < 24; ++r) {
        const QString first = fpRoster->item(r, colFName)->text();
        const QString last = fpRoster->item(r, colLName)->text();
        if (first.isEmpty() && last.isEmpty()) continue;
        const QString html = ResetHtmlName(last, first);
        // Writing only a different name leaves rows that already have the right one unmarked.
        if (html != fpRoster->item(r, colHTMLName)->text()) fpRoster->item(r, colHTMLName)->setText(html);
    }
}

// Stores the whole grid for the current weapon and returns whether that worked. Only success
// clears m_rosterChanged; after a refusal or a database error the edits stay on screen and still
// count as unsaved. An open cell editor must be committed beforehand, since rosterRows reads the
// table items.
bool frmEditRosters::saveRoster() {
    QString failure;
    try {
        WaitCursor wait;
        SaveRosterRows(weapon(), rosterRows());
    } catch (const RosterError& e) {
        failure = e.message();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The roster could not be saved; nothing was changed.");
        return false;
    }
    if (!failure.isEmpty()) {
        // Shown after the try block, when the WaitCursor object is already gone.
        MsgBox(failure, MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, SaveChangesTitle);
        return false;
    }
    m_rosterChanged = false;
    updateSaveEnabled();
    return true;
}

// Here No means the caller must stop, unlike in resolveUnsaved, because groups cannot be built on
// roster rows that are not stored.
bool frmEditRosters::ensureRosterSaved() {
    if (!m_rosterChanged) return true;
    const MessageBoxes::Answer a =
        MsgBox("The roster has changes that have not been saved. Groups are made only from the saved "
               "roster. Save the roster now?",
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Warning, SaveChangesTitle);
    return a == MessageBoxes::Answer::Yes && saveRoster();
}

// Proposes pool types from the teams in the slots on screen, including changes not yet saved, and
// lets the operator alter them. It catches no db::Error itself; saveGroups and BuildBoutOrder each
// report it in their own words.
PoolTypes frmEditRosters::chooseBoutOrders() {
    std::array<QString, 24> abbrevs;
    for (int k = 0; k < 24; ++k)
        abbrevs[size_t(k)] = TeamAbbrevOfSlot(k);
    const PoolTypes proposed = ProposePoolTypes(weapon(), abbrevs);
    // A QPointer turns null if the widget is destroyed while the dialog is open, so the test below
    // stays valid.
    const QPointer<QWidget> hadFocus = focusWidget();
    // A cancelled chooser keeps the proposed types.
    const PoolTypes chosen = frmChooseBoutOrders::Choose(this, proposed).value_or(proposed);
    // However the dialog ended, the window takes the keys again where the operator left them.
    activateWindow();
    if (hadFocus && hadFocus->isVisible() && hadFocus->isEnabled())
        hadFocus->setFocus(Qt::OtherFocusReason);
    else
        focusNextChild();
    return chosen;
}

// Saves the slots and the chosen pool types in one call. The roster must be stored first, and a No
// to that question ends the save. Cancelling the chooser does not, since the proposed types are
// then used.
bool frmEditRosters::saveGroups() {
    if (!ensureRosterSaved()) return false;
    PoolTypes types;
    try {
        types = chooseBoutOrders();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The bout orders could not be proposed; the groups were not saved.");
        return false;
    }
    std::array<int, 24> fencers;
    // An empty slot is handed over as -1, the fencer number that clearSlot gives it.
    for (int k = 0; k < 24; ++k)
        fencers[size_t(k)] = slotFencer(k);
    QString failure;
    try {
        WaitCursor wait;
        SaveGroupSlots(weapon(), fencers, types);
    } catch (const SlotError& e) {
        failure = e.message();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The groups could not be saved; nothing was changed.");
        return false;
    }
    if (!failure.isEmpty()) {
        MsgBox(failure, MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, SaveChangesTitle);
        return false;
    }
    m_groupsChanged = false;
    updateSaveEnabled();
    return true;
}

void frmEditRosters::bSave_Click() {
    commitOpenCell();
    if (m_groupView)
        saveGroups();
    else
        saveRoster();
}

// In the group view this goes back to the roster; only from the roster does it close the window.
// The question is not asked twice: after Yes or No m_groupsChanged is clear, so the check inside
// bMakeGroups_Click passes at once.
void frmEditRosters::bCancel_Click() {
    commitOpenCell();
    if (!resolveUnsaved(false)) return;
    if (m_groupView)
        bMakeGroups_Click();
    else
        accept();
}

void frmEditRosters::keyPressEvent(QKeyEvent* e) {
    // QDialog would close on Escape straight away, without the question about unsaved changes and
    // without the step back from the groups.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        bCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmEditRosters::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: Ctrl and a digit choose the weapon whichever control has the focus.
    if (event->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sits on the application and sees the events of every window. This test lets
        // only widgets of this window through, so Ctrl and a digit in the bout order chooser does
        // not change the weapon.
        if (w && (w == this || w->window() == this)) {
            const int weaponKey = WeaponFromCtrlDigit(static_cast<QKeyEvent*>(event));
            if (weaponKey >= 0) {
                mWeapon_Click(weaponKey);
                // Returning true ends the event here; the focused control does not get the key
                // release.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditRosters::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

// ---- the group view ----

void frmEditRosters::clearSlot(int k) {
    // Fencer -1 marks a slot as empty, and a white circle goes with it.
    setSlot(k, QString(), -1, White);
}

// The one place that fills a slot from new data. It updates m_slots before the labels, because
// showSlot draws from there, and also removes a selection highlight.
void frmEditRosters::setSlot(int k, const QString& caption, int fencer, quint32 regionColor) {
    m_slots[size_t(k)] = Slot{fencer, caption, regionColor};
    showSlot(k);
    setSlotBack(k, White);
}

// Redraws the caption and circle only; lName_Click sets the background itself after a swap.
void frmEditRosters::showSlot(int k) {
    lName[k]->setText(m_slots[size_t(k)].caption);
    setCircle(k, m_slots[size_t(k)].regionColor);
}

void frmEditRosters::setSlotBack(int k, quint32 bgr) {
    // Keeps the BGR number on the label next to the colour that is painted.
    lName[k]->setProperty("BackColor", bgr);
    SetBackgroundBgr(lName[k], int(bgr));
}

void frmEditRosters::setCircle(int k, quint32 bgr) {
    // A radius of 4 on the 8 by 8 label makes it round.
    shRegion[k]->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid black; border-radius: 4px;")
            .arg(colorFromBgr(bgr).name()));
}

QString frmEditRosters::TeamAbbrevOfSlot(int k) const {
    // The team is taken out of the caption, so the abbreviation moves along when two slots are
    // swapped.
    return TeamAbbrevOfCaption(m_slots[size_t(k)].caption);
}

void frmEditRosters::setExpanded(bool expanded) {
    m_expanded = expanded;
    bExpand->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
    for (int i = 1; i <= 4; ++i)
        lblSibling[i]->setVisible(expanded);
    // Sets the window height as well, so bMakeGroups_Click, which calls this in both directions,
    // also brings the roster view to the collapsed height.
    resize(width(), expanded ? ExpandedHeight : CollapsedHeight);
}

void frmEditRosters::bExpand_Click() {
    setExpanded(!m_expanded);
}

// Switches between the two views in either direction; bCancel_Click uses it to return from the
// groups.
void frmEditRosters::bMakeGroups_Click() {
    commitOpenCell();
    // The roster rows stay in the grid unsaved; the draw asks for them to be saved.
    if (!resolveUnsaved(false, true)) return;
    if (m_groupView) m_groupsChanged = false; // the slots on screen are left behind
    // Flipped before anything below, since visibility, the Save buttons and the decision to load
    // all read the new value.
    m_groupView = !m_groupView;
    for (int k = 0; k < 24; ++k)
        clearSlot(k);
    // Slot numbers mean nothing once the slots are emptied, so the selection goes too.
    m_selectedSlot = -1;
    groupView->setVisible(m_groupView);
    fpRoster->setVisible(!m_groupView);
    bRerandomize->setVisible(m_groupView);
    bMakeGroups->setVisible(!m_groupView);
    bResetHTML->setVisible(!m_groupView);
    lblSibling[0]->setVisible(m_groupView);
    bExpand->setVisible(m_groupView);
    setExpanded(false);
    updateSaveEnabled();
    if (m_groupView)
        LoadGroups();
    else
        mTools->setEnabled(false);
}

// Empties the slots before reading, then fills them from the stored groups of the current weapon.
// If some are missing it offers to draw at once. Called on entering the group view and when the
// weapon changes while that view is open.
void frmEditRosters::LoadGroups() {
    for (int k = 0; k < 24; ++k)
        clearSlot(k);
    m_selectedSlot = -1;
    m_groupsChanged = false;
    updateSaveEnabled();
    StoredSlots stored;
    try {
        stored = LoadGroupSlots(weapon());
    } catch (const db::Error& e) {
        // The slots stay empty: nothing of another weapon can be exchanged or saved here.
        reportDatabaseError(e, "The groups of the weapon could not be read.");
        return;
    }
    for (int k = 0; k < 24; ++k) {
        const SlotInfo& s = stored.perSlot[size_t(k)];
        // Slots without a stored fencer are skipped and stay as clearSlot left them.
        if (s.fencerNumber >= 0) setSlot(k, s.caption, s.fencerNumber, RegionColor(s.region));
    }
    m_selectedSlot = -1;
    // What is on screen now equals what is stored, so there is nothing to save until a draw or a
    // swap.
    m_groupsChanged = false;
    updateSaveEnabled();
    mTools->setEnabled(true);
    if (!stored.complete()) {
        if (MsgBox("Groups have not been completed for this event. Create groups now?",
                   MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question,
                   "Incomplete Groups") == MessageBoxes::Answer::Yes)
            bRerandomize_Click();
    }
}

// Draws all 24 slots anew from the saved roster. The result exists only on screen until saveGroups
// runs. Every row needs a school, and the first one without stops the draw before any slot is
// touched.
void frmEditRosters::bRerandomize_Click() {
    if (!ensureRosterSaved()) return;
    std::vector<int> teams;
    for (int r = 0; r < 24; ++r) {
        const int team = m_rows[size_t(r)].team;
        if (team < 0) {
            MsgBox("You must complete the roster before making groups.",
                   MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "Incomplete Roster");
            return;
        }
        // One entry for each roster row, in row order, so the index in teams is also the row
        // number.
        teams.push_back(team);
    }
    if (m_selectedSlot >= 0) setSlotBack(m_selectedSlot, White);
    m_selectedSlot = -1;
    const auto drawn = DrawGroups(teams, Random);
    if (!drawn) return;
    for (int k = 0; k < 24; ++k) {
        // The draw gives a roster row for each slot, so the name, team and fencer number below are
        // all taken from row r.
        const int r = (*drawn)[size_t(k)];
        const QString abbr = cellCombo(r, colSchool)->currentText().left(7).trimmed();
        const QString caption =
            SlotCaption(fpRoster->item(r, colFName)->text(), fpRoster->item(r, colLName)->text(), abbr);
        const int team = teams[size_t(r)];
        const auto region = m_regionOfTeam.find(team);
        // A team without a known region gets the colour of region 0.
        setSlot(k, caption, m_rows[size_t(r)].fencerNumber,
                RegionColor(region == m_regionOfTeam.end() ? 0 : region->second));
    }
    // Slots 20 and 23 are the third spots of the last two groups (6 * 3 + 2 and 7 * 3 + 2). The
    // same team in both brings up the notice; the test for empty keeps two blank abbreviations
    // from counting as teammates.
    if (!TeamAbbrevOfSlot(23).isEmpty() && TeamAbbrevOfSlot(23) == TeamAbbrevOfSlot(20))
        MsgBox("There are more than 8 pairs of teammates\r\nAccordingly, not all teammates are in the same "
               "group.",
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Information, "Multiple teammates");
    m_groupsChanged = true;
    updateSaveEnabled();
}

// The first click selects a slot, a second click on it clears the selection, and a click on
// another slot offers to swap the two. After No, or when the results cannot be read, the first
// slot stays selected and another partner can be tried.
void frmEditRosters::lName_Click(int Index) {
    if (Index < 0 || Index > 23) return;
    if (Index == m_selectedSlot) {
        setSlotBack(Index, White);
        m_selectedSlot = -1;
        return;
    }
    if (m_selectedSlot < 0) {
        m_selectedSlot = qint16(Index);
        setSlotBack(Index, Orange);
        return;
    }
    const int S = m_selectedSlot;
    // Both slots are orange while the question is open, so the operator sees which pair is meant.
    setSlotBack(Index, Orange);
    // These are references into m_slots, not copies; after the swap below they would show the
    // exchanged contents.
    const Slot& clicked = m_slots[size_t(Index)];
    const Slot& selected = m_slots[size_t(S)];
    SwapQuestion question;
    try {
        question = SwapSlotsQuestion(clicked.caption, FencerHasResults(weapon(), clicked.fencer),
                                     selected.caption, FencerHasResults(weapon(), selected.fencer));
    } catch (const db::Error& e) {
        setSlotBack(Index, White);
        reportDatabaseError(e, "The results of the two fencers could not be read; nothing was swapped.");
        return;
    }
    // Fencers with results are swapped only on a deliberate Yes: Enter answers No.
    const MessageBoxes::Style style =
        MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question |
        (question.withResults ? MessageBoxes::Default::Second : MessageBoxes::Default::First);
    const MessageBoxes::Answer a = MsgBox(question.text, style, "Swap Fencers");
    if (a == MessageBoxes::Answer::Yes) {
        // The whole Slot is exchanged, so fencer number, caption and region colour stay together.
        std::swap(m_slots[size_t(Index)], m_slots[size_t(S)]);
        showSlot(Index);
        showSlot(S);
        setSlotBack(S, White);
        m_selectedSlot = -1;
        m_groupsChanged = true;
        updateSaveEnabled();
    }
    // Reached after Yes and No alike; slot S loses its highlight only in the branch above.
    setSlotBack(Index, White);
}

// Shares its name with the free function it calls. The :: on that call is needed, because inside
// the class the plain name finds this method. Returns false after a database error, which it has
// already reported.
bool frmEditRosters::BuildBoutOrder() {
    try {
        const PoolTypes types = chooseBoutOrders();
        // Created after the chooser has closed, so it covers only the building.
        WaitCursor wait;
        ::BuildBoutOrder(weapon(), types);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The bout order could not be built; nothing was changed.");
        return false;
    }
    return true;
}

void frmEditRosters::mGenerate_Click() {
    if (!m_groupView) return;
    if (m_groupsChanged) {
        const MessageBoxes::Answer a =
            MsgBox(SaveChangesText, MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Warning,
                   SaveChangesTitle);
        if (a == MessageBoxes::Answer::Cancel) return;
        // A failed or refused save ends the command, as Cancel does, before any bout order is
        // built.
        if (a == MessageBoxes::Answer::Yes && !saveGroups()) return;
    }
    BuildBoutOrder();
}

// ---- the roster printout ----

void frmEditRosters::bPrint_Click() {
    print::Document doc;
    try {
        WaitCursor wait;
        // Builds the report from the database, not from the grid, so edits that are not saved do
        // not appear in it.
        doc = print::CompleteRosters(Ctx().dbConn, Ctx().championshipYear, print::currentReportLogo());
    } catch (const db::Error& e) {
        reportDatabaseError(e, QStringLiteral("The list of competitors could not be printed."));
        return;
    }
    // Reached only with a complete document, since a failed read has returned above.
    print::printDocument(doc);
}

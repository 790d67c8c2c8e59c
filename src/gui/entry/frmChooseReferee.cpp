/*
 * Lets the operator pick the one or two referees of a matchup in a modal dialog, stores the pair
 * and shows the names in the caller's label. The functions in matchupReferees are the callers'
 * side: load fills the label and returns the stored pair, and choose opens the dialog on that
 * pair, writes a changed choice and refreshes the label. The dialog itself stores no pair; it
 * reads the referee items and leaves the result for Choose to return. Weapon, round and the
 * show-all setting come from the shared Ctx(), so that setting outlasts the dialog.
 */
#include "gui/entry/frmChooseReferee.h"

#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/Referees.h"
#include "gui/app/CFullDrop.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace referees;

namespace matchupReferees {

void showNames(QLabel* lblReferees, const Pair& pair) {
    // Plain text keeps a name with markup characters from being rendered as rich text; the newline
    // after the last name would add a blank line.
    lblReferees->setTextFormat(Qt::PlainText);
    QString names = RefereeNames(Ctx().dbConn, pair);
    if (names.endsWith(QLatin1Char('\n'))) names.chop(1);
    lblReferees->setText(names);
}

// The lower group goes into RefGroup1, so 9 and 4 look up the same row as 4 and 9. A missing row
// is shown as a default Pair but returned as nothing, which lets choose tell it from a stored pair
// without referees.
std::optional<Pair> load(QLabel* lblReferees, int g1, int g2, quint8& RefGroup1, quint8& RefGroup2) {
    RefGroup1 = quint8(qMin(g1, g2));
    RefGroup2 = quint8(qMax(g1, g2));
    const std::optional<Pair> stored =
        LoadMatchupReferees(Ctx().dbConn, Ctx().curWeapon, RefGroup1, RefGroup2);
    showNames(lblReferees, stored.value_or(Pair{}));
    return stored;
}

bool choose(QWidget* window, QLabel* lblReferees, quint8 RefGroup1, quint8 RefGroup2,
            std::optional<Pair>& stored) {
    if (RefGroup1 == FinalFourAssignGroup || RefGroup2 == FinalFourAssignGroup) return false;
    const auto choice = frmChooseReferee::Choose(window, stored.value_or(Pair{}));
    // A matchup without a row gets one even for an unchanged "<none>": the choice was made.
    if (!choice || choice == stored) return false;
    try {
        // A store can fail in two ways, by a refused Outcome or a thrown db::Error; both leave
        // `stored` and the label as they were.
        const Outcome<> saved =
            StoreMatchupReferees(Ctx().dbConn, Ctx().curWeapon, RefGroup1, RefGroup2, *choice);
        if (!saved) {
            reportRefusedInput(InputRefused(saved.reason()), "The referees could not be saved.");
            return false;
        }
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees could not be saved.");
        return false; // the label keeps the referees that are stored
    }
    // Updated before the names are read: the row is saved by now, so a failed name lookup is
    // reported but the result stays true.
    stored = choice;
    try {
        showNames(lblReferees, *stored);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees' names could not be read.");
    }
    return true;
}

} // namespace matchupReferees

frmChooseReferee::frmChooseReferee(QWidget* caller, const Pair& current)
    : QDialog(caller), m_current(current) {
    // load comes last because it works on the widgets made here and reads the referees.
    buildLayout();
    connectCommands();
    load(caller);
}

void frmChooseReferee::buildLayout() {
    setObjectName("frmChooseReferee");
    setWindowTitle("Choose Referees");
    QMenuBar* menu = SaveExitAboutMenus(this, mSave, mExit, mAbout);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    for (int i = 0; i < 2; ++i) {
        cReferee[i] = new QComboBox(this);
        cReferee[i]->setObjectName(QStringLiteral("cReferee%1").arg(i));
        cReferee[i]->setFixedWidth(177); // 2650 twips
        layout->addWidget(cReferee[i]);
        m_drop[i] = new CFullDrop(this);
    }
    cbShowAll = new QCheckBox("Show &all referees", this);
    cbShowAll->setObjectName("cbShowAll");
    layout->addWidget(cbShowAll);
    auto* buttons = new QHBoxLayout;
    bSave = NamedButton(this, "bSave", "&Save");
    bSave->setDefault(true);
    bCancel = NamedButton(this, "bCancel", "Cancel");
    // Without auto-default, Cancel does not become the default button on getting the focus, so
    // Save keeps that role.
    bCancel->setAutoDefault(false);
    buttons->addWidget(bSave);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
}

void frmChooseReferee::connectCommands() {
    connect(bSave, &QPushButton::clicked, this, &frmChooseReferee::bSave_Click);
    connect(mSave, &QAction::triggered, this, &frmChooseReferee::bSave_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmChooseReferee::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmChooseReferee::bCancel_Click);
    connect(mAbout, &QAction::triggered, this, &frmChooseReferee::mAbout_Click);
}

// Form_Load
void frmChooseReferee::load(QWidget* caller) {
    auto& c = Ctx();
    if (caller) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, caller->palette().color(QPalette::Window));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    cbShowAll->setChecked(c.showAllReferees);
    m_twoLists = c.curRound != 8;
    cReferee[1]->setVisible(m_twoLists);
    // Connected only now, so presetting the box does not refill the lists twice.
    connect(cbShowAll, &QCheckBox::toggled, this, &frmChooseReferee::cbShowAll_Click);
    FillRefereeLists();
}

std::optional<Pair> frmChooseReferee::Choose(QWidget* caller, const Pair& current) {
    std::unique_ptr<frmChooseReferee> dlg;
    // The constructor reads the referees, so it runs inside the try; a failed read is reported and
    // looks like a cancel to the caller.
    try {
        dlg = std::make_unique<frmChooseReferee>(caller, current);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees could not be read.");
        return std::nullopt;
    }
    QWidget* window = caller ? caller->window() : nullptr;
    // A QPointer turns null if the control is destroyed while the dialog runs, so it can be tested
    // after exec.
    const QPointer<QWidget> hadFocus = window ? window->focusWidget() : nullptr;
    dlg->exec();
    // The question after a choice and the chooser close together, and the window manager may then
    // leave the keyboard with no window: the caller takes it back where the operator left it.
    if (window && window->isVisible()) {
        window->activateWindow();
        if (hadFocus && hadFocus->isVisible() && hadFocus->isEnabled())
            hadFocus->setFocus(Qt::OtherFocusReason);
    }
    return dlg->chosen();
}

// Selects the item whose data is `number`. If no item has it, say 12, the list is left without a
// selection and 12 is kept in m_unselected, from where bSave_Click takes it, so saving does not
// lose a referee the list cannot show.
bool frmChooseReferee::preselect(int list, int number) {
    QComboBox* box = cReferee[list];
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).toInt() == number) {
            box->setCurrentIndex(i);
            m_unselected[list] = NoReferee;
            return true;
        }
    }
    box->setCurrentIndex(-1);
    m_unselected[list] = number;
    return false;
}

void frmChooseReferee::FillRefereeLists() {
    const std::vector<RefereeItem> items =
        RefereeItems(Ctx().dbConn, Ctx().curWeapon, cbShowAll->isChecked());
    for (int i = 0; i < 2; ++i) {
        cReferee[i]->clear();
        // The operator sees the names; the numbers they stand for are the items' data.
        for (const RefereeItem& item : items)
            cReferee[i]->addItem(item.name, item.refNum);
        m_drop[i]->setCombo(cReferee[i]);
    }
    // A stored referee of another blade switches the chooser, and later choosers, to all referees.
    const int numbers[2] = {m_current.first, m_current.second};
    // setChecked runs cbShowAll_Click at once, which calls this method again with the box checked,
    // so the nesting goes one level deep. The return leaves both lists as the inner call set them.
    for (int list = 0; list < 2; ++list) {
        if (!preselect(list, numbers[list]) && !cbShowAll->isChecked()) {
            cbShowAll->setChecked(true); // refills and preselects again
            return;
        }
    }
}

void frmChooseReferee::cbShowAll_Click() {
    // Set before the refill, so the setting holds for later choosers even if the read fails.
    Ctx().showAllReferees = cbShowAll->isChecked();
    try {
        FillRefereeLists();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees could not be read.");
    }
}

void frmChooseReferee::bSave_Click() {
    int number[2];
    for (int i = 0; i < 2; ++i) {
        // A list without a selection keeps the number it was opened with.
        const int idx = cReferee[i]->currentIndex();
        number[i] = idx < 0 ? m_unselected[i] : cReferee[i]->itemData(idx).toInt();
    }
    // Answering No goes back to the open dialog with m_chosen still empty.
    if (NeedsSameRefereeQuestion(number[0], number[1], m_twoLists)) {
        if (MsgBox("You have selected the same referee twice.\r\n\r\nIs this correct?",
                   MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question,
                   "Choose Referees") == MessageBoxes::Answer::No)
            return;
    }
    // A referee chosen twice is kept once.
    m_chosen = ChooserResult(number[0], number[1], m_twoLists);
    accept();
}

void frmChooseReferee::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

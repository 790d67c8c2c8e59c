#include "gui/entry/frmChooseReferee.h"

#include "core/app/MessageBoxes.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/Referees.h"
#include "gui/app/CFullDropGui.h"
#include "gui/app/DatabaseErrorGui.h"
#include "gui/app/NamedWidgetsGui.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace referees;

namespace RefereeChannel {

QString Tag(const QLabel* lblReferees) {
    return lblReferees->property("Tag").toString();
}
void SetTag(QLabel* lblReferees, const QString& tag) {
    lblReferees->setProperty("Tag", tag);
}

void ShowRefereeNames(QLabel* lblReferees) {
    lblReferees->setTextFormat(Qt::PlainText);
    QString names = RefereeNames(Ctx().DbConn, Tag(lblReferees));
    if (names.endsWith(QLatin1Char('\n'))) names.chop(1);
    lblReferees->setText(names);
}

void LoadMatchupReferees(QLabel* lblReferees, int g1, int g2, quint8& RefGroup1, quint8& RefGroup2) {
    RefGroup1 = quint8(qMin(g1, g2));
    RefGroup2 = quint8(qMax(g1, g2));
    SetTag(lblReferees, LoadMatchupTag(Ctx().DbConn, Ctx().CurWeapon, RefGroup1, RefGroup2));
    ShowRefereeNames(lblReferees);
}

bool StoreMatchupReferees(QWidget* window, QLabel* lblReferees, quint8 RefGroup1, quint8 RefGroup2) {
    if (RefGroup1 == FinalFourAssignGroup || RefGroup2 == FinalFourAssignGroup) return false;
    const QString before = Tag(lblReferees);
    const auto choice = frmChooseReferee::Choose(window, before);
    if (!choice) return false;
    const QString tag = choice->tag(true);
    if (tag == before) return false;
    try {
        if (!referees::StoreMatchupReferees(Ctx().DbConn, Ctx().CurWeapon, RefGroup1, RefGroup2, tag))
            return false;
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees could not be saved.");
        return false; // the label keeps the referees that are stored
    }
    SetTag(lblReferees, tag);
    try {
        ShowRefereeNames(lblReferees);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees' names could not be read.");
    }
    return true;
}

} // namespace RefereeChannel

QString frmChooseReferee::Choice::tag(bool twoLists) const {
    return ChooserResult(first, second, twoLists);
}

frmChooseReferee::frmChooseReferee(QWidget* caller, const QString& current)
    : QDialog(caller), m_current(current) {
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
    bCancel->setAutoDefault(false);
    buttons->addWidget(bSave);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    connect(bSave, &QPushButton::clicked, this, &frmChooseReferee::bSave_Click);
    connect(mSave, &QAction::triggered, this, &frmChooseReferee::bSave_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmChooseReferee::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmChooseReferee::bCancel_Click);
    connect(mAbout, &QAction::triggered, this, &frmChooseReferee::mAbout_Click);

    // Form_Load
    auto& c = Ctx();
    if (caller) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, caller->palette().color(QPalette::Window));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    cbShowAll->setChecked(c.ShowAllReferees);
    m_twoLists = c.CurRound != 8;
    cReferee[1]->setVisible(m_twoLists);
    connect(cbShowAll, &QCheckBox::toggled, this, &frmChooseReferee::cbShowAll_Click);
    FillRefereeLists();
}

std::optional<frmChooseReferee::Choice> frmChooseReferee::Choose(QWidget* caller, const QString& current) {
    std::unique_ptr<frmChooseReferee> dlg;
    try {
        dlg = std::make_unique<frmChooseReferee>(caller, current);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The referees could not be read.");
        return std::nullopt;
    }
    dlg->exec();
    return dlg->chosen();
}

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
    const std::vector<QString> items = RefereeItems(Ctx().DbConn, Ctx().CurWeapon, cbShowAll->isChecked());
    for (int i = 0; i < 2; ++i) {
        cReferee[i]->clear();
        for (const QString& item : items)
            cReferee[i]->addItem(item,
                                 ItemNumber(item)); // the number is the item's data, not read from its text
        m_drop[i]->setCombo(cReferee[i]);
    }
    const std::vector<int> numbers = TagNumbers(m_current);
    if (numbers.empty()) {
        cReferee[0]->setCurrentIndex(0);
        cReferee[1]->setCurrentIndex(0);
        m_unselected[0] = m_unselected[1] = NoReferee;
        return;
    }
    // A stored referee of another blade switches the chooser, and later choosers, to all referees.
    for (size_t list = 0; list < numbers.size(); ++list) {
        if (!preselect(int(list), numbers[list]) && !cbShowAll->isChecked()) {
            cbShowAll->setChecked(true); // refills and preselects again
            return;
        }
    }
    if (numbers.size() == 1) {
        cReferee[1]->setCurrentIndex(0);
        m_unselected[1] = NoReferee;
    }
}

void frmChooseReferee::cbShowAll_Click() {
    Ctx().ShowAllReferees = cbShowAll->isChecked();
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
    if (NeedsSameRefereeQuestion(number[0], number[1], m_twoLists)) {
        if (MsgBox("You have selected the same referee twice.\r\n\r\nIs this correct?",
                   MessageBoxes::YesNo | MessageBoxes::Question, "Choose Referees") == MessageBoxes::No)
            return;
    }
    Choice choice;
    choice.first = number[0];
    // A referee chosen twice is kept once.
    if (m_twoLists && number[1] != number[0]) choice.second = number[1];
    m_chosen = choice;
    accept();
}

void frmChooseReferee::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

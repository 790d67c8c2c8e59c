/*
 * Builds the window that edits one referee at a time and supplies the referee part of
 * RecordEditor: reading a record into the controls, naming the required texts, writing and
 * deleting. The constructor creates the controls first, because Form_Load then fills the weapon
 * list and opens the editor on them. Reads and writes go through refereelist with the number from
 * CurRecord(), and the weapon travels as the combo's item data.
 */
#include "gui/setup/frmEditReferees.h"

#include "core/app/ZEVAMain.h"
#include "core/setup/SetupTables.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/NamedWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmEditReferees::frmEditReferees(QWidget* owner)
    : RecordEditor(owner, "frmEditReferees", "Edit Referees", "referee") {
    auto* layout = new QVBoxLayout(this);
    addMenus(layout);
    auto* grid = new QGridLayout;
    auto box = [&](QLineEdit*& b, const char* name, const QString& label, int row) {
        grid->addWidget(new QLabel(label, this), row, 0);
        b = new QLineEdit(this);
        b->setObjectName(name);
        b->setMaxLength(50);
        grid->addWidget(b, row, 1);
        watchTextBox(b);
    };
    box(tLName, "tLName", "Referee Last Name", 0);
    box(tFName, "tFName", "Referee First Name", 1);
    grid->addWidget(new QLabel("Primary Weapon", this), 2, 0);
    cbWeapon = new QComboBox(this);
    cbWeapon->setObjectName("cbWeapon");
    grid->addWidget(cbWeapon, 2, 1);
    grid->addWidget(new QLabel("Referee Number:", this), 3, 0);
    lRefNumber = PlainLabel(this, "lRefNumber");
    grid->addWidget(lRefNumber, 3, 1);
    layout->addLayout(grid);
    addButtons(layout);
    // activated fires only on a choice by the operator, so the setCurrentIndex calls in showRecord
    // do not mark the record as changed.
    connect(cbWeapon, &QComboBox::activated, this, &frmEditReferees::cbWeapon_Click);
    Form_Load();
}

void frmEditReferees::Form_Load() {
    auto& c = Ctx().dbConn;
    try {
        const std::optional<int> max = refereelist::MaxRefNum(c);
        for (const auto& [name, weapon] : refereelist::WeaponList(c))
            cbWeapon->addItem(name, weapon);
        m_loaded = true;
        // An empty table opens on the blank "Referee #1", which the first save creates.
        open(recordeditor::RefereeKeys, max);
    } catch (const db::Error& e) {
        // Also undoes the flag set above when open() itself throws a db::Error.
        m_loaded = false;
        reportDatabaseError(e, "The referees could not be read.");
    }
}

void frmEditReferees::showRecord() {
    auto& c = Ctx().dbConn;
    const int refNum = CurRecord();
    const std::optional<refereelist::Referee> r = refereelist::Read(c, refNum);
    cbWeapon->setCurrentIndex(-1);
    bool deletable = false;
    if (!r) {
        tLName->clear();
        tFName->clear();
    } else {
        tLName->setText(r->last);
        tFName->setText(r->first);
        // A stored weapon that is not in the list gives index -1, which shows no choice.
        if (r->weapon) cbWeapon->setCurrentIndex(cbWeapon->findData(*r->weapon));
        // Only a stored referee without assignments may be deleted; a blank record never gets
        // here.
        deletable = !refereelist::IsAssigned(c, refNum);
    }
    // Record numbers start at 0 but are shown from 1: record 4 reads "Referee #5".
    lRefNumber->setText(QStringLiteral("Referee #%1").arg(refNum + 1));
    applyButtons(r.has_value(), deletable);
    if (isVisible()) tLName->setFocus();
}

void frmEditReferees::cbWeapon_Click() {
    // Every choice counts, also the weapon already shown.
    setChanged(true);
}

std::vector<std::pair<QString, QString>> frmEditReferees::requiredTexts() const {
    return {{tLName->text(), "Last Name must not be blank."},
            {tFName->text(), "First Name must not be blank."}};
}

void frmEditReferees::writeRecord() {
    refereelist::Referee r{tLName->text(), tFName->text(), std::nullopt};
    // With nothing chosen the index is -1 and the weapon is saved as nullopt; requiredTexts does
    // not ask for one.
    if (cbWeapon->currentIndex() >= 0) r.weapon = cbWeapon->currentData().toInt();
    refereelist::Save(Ctx().dbConn, CurRecord(), r);
}

void frmEditReferees::deleteRecord() {
    refereelist::Remove(Ctx().dbConn, CurRecord());
}

void frmEditReferees::clearBoxes() {
    tLName->clear();
    tFName->clear();
}

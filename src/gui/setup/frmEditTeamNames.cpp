/*
 * Edits one school at a time on top of RecordEditor, which supplies the menus, the buttons, the
 * current record number and the change mark. This class adds the fields and overrides the steps
 * for showing, writing, deleting and clearing a record, each database step working on CurRecord().
 * Form_Load fills the region list and then opens the first record. StoredRegion keeps the region
 * as last read, so that cmbRegion_Click can tell a real change from choosing the same item again.
 */
#include "gui/setup/frmEditTeamNames.h"

#include "core/app/ZEVAMain.h"
#include "core/setup/SetupTables.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/NamedWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmEditTeamNames::frmEditTeamNames(QWidget* owner)
    : RecordEditor(owner, "frmEditTeamNames", "Edit Team Names", "school") {
    auto* layout = new QVBoxLayout(this);
    addMenus(layout);
    auto* grid = new QGridLayout;
    // Takes the member pointer by reference and sets it. The maximum length holds for typed,
    // pasted and loaded text alike.
    auto box = [&](QLineEdit*& b, const char* name, const QString& label, int width, int row) {
        grid->addWidget(new QLabel(label, this), row, 0);
        b = new QLineEdit(this);
        b->setObjectName(name);
        b->setMaxLength(width);
        grid->addWidget(b, row, 1);
        watchTextBox(b);
    };
    box(tMediumTeamName, "tMediumTeamName", "Medium Team Name (20 chars):", 20, 0);
    box(tFullTeamName, "tFullTeamName", "Long Team Name (50 chars):", 50, 1);
    box(tAbbreviation, "tAbbreviation", "Abbreviation (5 chars):", 5, 2);
    grid->addWidget(new QLabel("Region:", this), 3, 0);
    cmbRegion = new QComboBox(this);
    cmbRegion->setObjectName("cmbRegion");
    grid->addWidget(cmbRegion, 3, 1);
    grid->addWidget(new QLabel("Team Number:", this), 4, 0);
    lTeamNumber = PlainLabel(this, "lTeamNumber");
    grid->addWidget(lTeamNumber, 4, 1);
    layout->addLayout(grid);
    addButtons(layout);
    // activated fires for a choice by the user but not for setCurrentIndex, so showing a record
    // does not count as a change of region.
    connect(cmbRegion, &QComboBox::activated, this, &frmEditTeamNames::cmbRegion_Click);
    Form_Load();
}

void frmEditTeamNames::Form_Load() {
    auto& c = Ctx().dbConn;
    try {
        // The regions have to be in the list before open(), because showRecord looks up the
        // school's region among them. An error in open() also ends in the handler and sets
        // m_loaded back to false.
        const std::optional<int> max = schools::MaxTeam(c);
        for (const auto& [name, region] : schools::RegionList(c))
            cmbRegion->addItem(name, region);
        m_loaded = true;
        // An empty table opens on the blank school 0, which the first save creates.
        open(recordeditor::SchoolKeys, max);
    } catch (const db::Error& e) {
        m_loaded = false;
        reportDatabaseError(e, "The schools could not be read.");
    }
}

void frmEditTeamNames::showRecord() {
    auto& c = Ctx().dbConn;
    const int team = CurRecord();
    const std::optional<schools::School> s = schools::Read(c, team);
    bool deletable = false;
    // A number without a stored school shows blank boxes and region 0, and cannot be deleted.
    if (!s) {
        tMediumTeamName->clear();
        tFullTeamName->clear();
        tAbbreviation->clear();
        StoredRegion = 0;
    } else {
        tAbbreviation->setText(s->abbreviation);
        tMediumTeamName->setText(s->medium);
        tFullTeamName->setText(s->full);
        StoredRegion = s->region;
        // A school that still has fencers cannot be deleted.
        deletable = !schools::HasFencers(c, team);
    }
    SelectRegionItem(StoredRegion);
    // School numbers start at 0 but are shown from 1: school 0 reads "Team 1".
    lTeamNumber->setText(QStringLiteral("Team %1").arg(team + 1));
    applyButtons(s.has_value(), deletable);
}

void frmEditTeamNames::SelectRegionItem(int region) {
    const int i = cmbRegion->findData(region);
    if (i >= 0) cmbRegion->setCurrentIndex(i);
}

void frmEditTeamNames::cmbRegion_Click() {
    // With region 2 stored, choosing 2 again marks nothing, while choosing 3 marks the record as
    // changed.
    if (cmbRegion->currentData().toInt() != StoredRegion) setChanged(true);
}

// Pairs each text with the message for when it is blank; the region is not among them.
std::vector<std::pair<QString, QString>> frmEditTeamNames::requiredTexts() const {
    return {{tMediumTeamName->text(), "Medium Team Name must not be blank."},
            {tFullTeamName->text(), "Full Team Name must not be blank."},
            {tAbbreviation->text(), "Abbreviation must not be blank."}};
}

// With no item selected the region is written as 0, the same value showRecord assumes for a school
// not yet stored.
void frmEditTeamNames::writeRecord() {
    schools::Save(Ctx().dbConn, CurRecord(),
                  {tMediumTeamName->text(), tFullTeamName->text(), tAbbreviation->text(),
                   cmbRegion->currentIndex() >= 0 ? cmbRegion->currentData().toInt() : 0});
}

void frmEditTeamNames::deleteRecord() {
    schools::Remove(Ctx().dbConn, CurRecord());
}

// Empties the texts alone; the region choice and StoredRegion stay as they are.
void frmEditTeamNames::clearBoxes() {
    tMediumTeamName->clear();
    tFullTeamName->clear();
    tAbbreviation->clear();
}

bool frmEditTeamNames::eventFilter(QObject* watched, QEvent* e) {
    // Typed letters a to z become capitals; pasted text is left as it is.
    if (watched == tAbbreviation && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Ctrl and Alt combinations pass through, so shortcuts keep working.
        if (t.size() == 1 && t[0] >= QLatin1Char('a') && t[0] <= QLatin1Char('z') &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // insert() replaces a selection and respects the maximum length, as normal typing
            // does. Returning true swallows the key; otherwise the small letter would follow the
            // capital.
            tAbbreviation->insert(t.toUpper());
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, e);
}

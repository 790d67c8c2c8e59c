/*
 * Builds the window that edits one region name at a time and gives RecordEditor the region part of
 * its work. The constructor creates the controls and then calls Form_Load, which reads the highest
 * region and opens the editor. Showing, saving and deleting all use the number from CurRecord() as
 * the key for the regions functions.
 */
#include "gui/setup/frmEditRegions.h"

#include "core/app/ZEVAMain.h"
#include "core/setup/SetupTables.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/NamedWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmEditRegions::frmEditRegions(QWidget* owner)
    : RecordEditor(owner, "frmEditRegions", "Edit Regions", "region") {
    auto* layout = new QVBoxLayout(this);
    addMenus(layout);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Region Name:", this), 0, 0);
    tRegionName = new QLineEdit(this);
    tRegionName->setObjectName("tRegionName");
    tRegionName->setMaxLength(20);
    grid->addWidget(tRegionName, 0, 1);
    watchTextBox(tRegionName);
    grid->addWidget(new QLabel("Region Number:", this), 1, 0);
    lTeamNumber = PlainLabel(this, "lTeamNumber");
    grid->addWidget(lTeamNumber, 1, 1);
    layout->addLayout(grid);
    addButtons(layout);
    Form_Load();
}

void frmEditRegions::Form_Load() {
    try {
        const std::optional<int> max = regions::MaxRegion(Ctx().dbConn);
        m_loaded = true;
        open(recordeditor::RegionKeys, max);
    } catch (const db::Error& e) {
        // Covers a failure in open() too, which runs after the flag was set.
        m_loaded = false;
        reportDatabaseError(e, "The regions could not be read.");
    }
}

void frmEditRegions::showRecord() {
    auto& c = Ctx().dbConn;
    const int region = CurRecord();
    const std::optional<QString> name = regions::ReadName(c, region);
    tRegionName->setText(name.value_or(QString()));
    // A region can be deleted only when it is stored and no fencers belong to it.
    const bool deletable = name && !regions::HasFencers(c, region);
    // The number is shown as stored, without adding 1: record 0 reads "Region 0".
    lTeamNumber->setText(QStringLiteral("Region %1").arg(region));
    applyButtons(name.has_value(), deletable);
    // The constructor also loads a record, before the window is visible; focus is set only once it
    // is.
    if (isVisible()) tRegionName->setFocus();
}

std::vector<std::pair<QString, QString>> frmEditRegions::requiredTexts() const {
    return {{tRegionName->text(), "Region Name must not be blank."}};
}

void frmEditRegions::writeRecord() {
    regions::Save(Ctx().dbConn, CurRecord(), tRegionName->text());
}

void frmEditRegions::deleteRecord() {
    regions::Remove(Ctx().dbConn, CurRecord());
}

void frmEditRegions::clearBoxes() {
    tRegionName->clear();
}

/*
 * Asks the operator which kind of result file to produce and returns the answer as a request.
 * Choose runs the dialog modally and reads m_answer afterwards; only bRun_Click fills it, so each
 * other way out returns an empty answer. The weapon scope starts from the shared context and is
 * written back there, and to the settings, on Run.
 */
#include "gui/publish/frmChooseDownload.h"

#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/NamedWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmChooseDownload::frmChooseDownload(QWidget* owner) : QDialog(owner) {
    setObjectName("frmChooseDownload");
    setWindowTitle("Choose Download Type");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PlainLabel(this, "lPrompt", "Which type of download:"));
    rbHTMLGrid = new QRadioButton("HTML file with &Grid", this);
    rbHTMLGrid->setObjectName("rbHTML1");
    rbHTML = new QRadioButton("&HTML file", this);
    rbHTML->setObjectName("rbHTML0");
    rbText = new QRadioButton("&Text file", this);
    rbText->setObjectName("rbText");
    rbHTMLGrid->setChecked(true);
    for (auto* rb : {rbHTMLGrid, rbHTML, rbText})
        layout->addWidget(rb);
    cbGender = new QComboBox(this);
    cbGender->setObjectName("cbGender");
    cbGender->addItems({"Men & Women", "Men Only", "Women Only"});
    const int gender = Ctx().genderDownload;
    // A stored scope outside 0 to 2 has no entry in the list, so 5, for example, shows as index 0,
    // "Men & Women".
    cbGender->setCurrentIndex(gender >= 0 && gender <= 2 ? gender : 0);
    layout->addWidget(cbGender);
    cbMagic = new QCheckBox("Include &Magic Numbers", this);
    cbMagic->setObjectName("cbMagic");
    layout->addWidget(cbMagic);
    layout->addLayout(DefaultAndCancelRow(this, bRun, "bRun", "&Run", bCancel));
    connect(bRun, &QPushButton::clicked, this, &frmChooseDownload::bRun_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmChooseDownload::bCancel_Click);
}

std::optional<publish::DownloadRequest> frmChooseDownload::Choose(QWidget* owner) {
    frmChooseDownload dlg(owner);
    dlg.exec();
    return dlg.m_answer;
}

void frmChooseDownload::bRun_Click() {
    publish::DownloadRequest r;
    // The grid type is what remains when neither of the other two buttons is checked.
    r.type = rbText->isChecked() ? "TXT" : rbHTML->isChecked() ? "HTML" : "HTMLG";
    const qint16 gender = qint16(cbGender->currentIndex());
    // An out-of-range stored value also differs from the index shown for it, so Run replaces it
    // with a valid one.
    if (gender != Ctx().genderDownload) {
        Ctx().genderDownload = gender;
        settings::setGenderDownload(gender);
    }
    r.genderDownload = Ctx().genderDownload;
    r.magic = cbMagic->isChecked();
    m_answer = r;
    accept();
}

void frmChooseDownload::bCancel_Click() {
    m_answer.reset();
    reject();
}

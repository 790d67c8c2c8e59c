// The download dialog: the kind of result file, the weapons it covers and the magic-number switch.
#pragma once

#include "core/publish/ExportRun.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class frmChooseDownload : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseDownload(QWidget* owner);

    // Shows the dialog modally; empty when cancelled (Cancel, Esc, the close box). A changed scope
    // is kept in the context and in the setting "GenderDownload"; an unchanged one writes nothing.
    static std::optional<publish::DownloadRequest> Choose(QWidget* owner);

    void bRun_Click();
    void bCancel_Click();

    QRadioButton* rbHTMLGrid; // rbHTML index 1
    QRadioButton* rbHTML;     // rbHTML index 0
    QRadioButton* rbText;
    QComboBox* cbGender;
    QCheckBox* cbMagic;
    QPushButton* bRun;
    QPushButton* bCancel;

private:
    std::optional<publish::DownloadRequest> m_answer;
};

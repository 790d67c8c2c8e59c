// The schools editor: medium and full name, abbreviation and region of each school, one at a time.
#pragma once

#include "gui/setup/RecordEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;

class frmEditTeamNames : public RecordEditor {
    Q_OBJECT
public:
    explicit frmEditTeamNames(QWidget* owner = nullptr);

    void Form_Load();
    // Selects the first item whose region number is region; without one the selection stays.
    void SelectRegionItem(int region);
    void cmbRegion_Click();

    QLineEdit* tMediumTeamName;
    QLineEdit* tFullTeamName;
    QLineEdit* tAbbreviation;
    QComboBox* cmbRegion;
    QLabel* lTeamNumber;
    int StoredRegion = 0;

protected:
    void showRecord() override;
    std::vector<std::pair<QString, QString>> requiredTexts() const override;
    void writeRecord() override;
    void deleteRecord() override;
    QString deleteQuestion() const override { return "Are you sure you want to delete this team?"; }
    QString deleteTitle() const override { return "Delete Team"; }
    void clearBoxes() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// The regions editor: the name of each region number 0 to 14.
#pragma once

#include "gui/setup/RecordEditor.h"

class QLabel;
class QLineEdit;

class frmEditRegions : public RecordEditor {
    Q_OBJECT
public:
    explicit frmEditRegions(QWidget* owner = nullptr);

    void Form_Load();

    QLineEdit* tRegionName;
    // Shows the region number, in spite of its name; showRecord sets it.
    QLabel* lTeamNumber;

protected:
    // Fills the box and sets the buttons for the record in CurRecord().
    void showRecord() override;
    std::vector<std::pair<QString, QString>> requiredTexts() const override;
    void writeRecord() override;
    void deleteRecord() override;
    QString deleteQuestion() const override { return "Are you sure you want to delete this region?"; }
    QString deleteTitle() const override { return "Delete Region"; }
    void clearBoxes() override;
};

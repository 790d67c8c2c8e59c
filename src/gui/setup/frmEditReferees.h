// The referees editor: last and first name and primary weapon of each referee number 0 to 98.
#pragma once

#include "gui/setup/RecordEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;

class frmEditReferees : public RecordEditor {
    Q_OBJECT
public:
    explicit frmEditReferees(QWidget* owner);

    void Form_Load();
    void cbWeapon_Click();

    QLineEdit* tLName;
    QLineEdit* tFName;
    // Each item carries its weapon number as data; index -1 stands for no weapon.
    QComboBox* cbWeapon;
    QLabel* lRefNumber;

protected:
    void showRecord() override;
    std::vector<std::pair<QString, QString>> requiredTexts() const override;
    void writeRecord() override;
    void deleteRecord() override;
    QString deleteQuestion() const override { return "Are you sure you want to delete this referee?"; }
    QString deleteTitle() const override { return "Delete Referee"; }
    void clearBoxes() override;
};

// The choice of the injury withdrawal rule of the championship.
#pragma once

#include <QDialog>
#include <map>

class QPushButton;
class QRadioButton;

class frmWDRule : public QDialog {
    Q_OBJECT
public:
    explicit frmWDRule(QWidget* owner);

    void Form_Load();
    void bSave_Click();
    void bCancel_Click();

    // By the rule's value: 0, 1, 2, 3 and 6.
    std::map<int, QRadioButton*> rbFormat;
    QPushButton* bSave;
    QPushButton* bCancel;
};

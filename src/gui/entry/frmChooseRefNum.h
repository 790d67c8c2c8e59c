// Go To by scoresheet reference number: typed, or read by a barcode scanner.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmChooseRefNum : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseRefNum(QWidget* owner);

    // The number a valid Go chose; 0 on every other way of closing.
    int chosen() const { return m_chosen; }

    void bGo_Click();
    void bCancel_Click();

    QLabel* lNowPrinting;
    QLineEdit* tRefNum;
    QPushButton* bGo;
    QPushButton* bCancel;

private:
    bool ValidateRefNum(qint64 n);
    int m_chosen = 0;
};

// The choice of each first-round pool's bout order before a rebuild.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frmChooseBoutOrders : public QDialog {
    Q_OBJECT
public:
    // Shows the types proposed in PoolBoutOrderType(1 to 4); "Save" writes the chosen ones back.
    explicit frmChooseBoutOrders(QWidget* owner);

    void Form_Load();
    void bSave_Click();
    void bCancel_Click();

    QLabel* Label[4];
    QComboBox* cmbPoolType[4];
    QPushButton* bSave;
    QPushButton* bCancel;
};

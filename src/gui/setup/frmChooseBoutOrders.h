// The choice of each first-round pool's bout order before a rebuild.
#pragma once

#include "core/setup/BoutOrder.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

class frmChooseBoutOrders : public QDialog {
    Q_OBJECT
public:
    // Shows the proposed type of each pool.
    frmChooseBoutOrders(QWidget* owner, const PoolTypes& proposed);

    // The types chosen by "Save"; empty when the chooser was cancelled.
    static std::optional<PoolTypes> Choose(QWidget* owner, const PoolTypes& proposed);
    const std::optional<PoolTypes>& chosen() const { return m_chosen; }

    void Form_Load(const PoolTypes& proposed);
    void bSave_Click();
    void bCancel_Click();

    QLabel* Label[4];
    QComboBox* cmbPoolType[4];
    QPushButton* bSave;
    QPushButton* bCancel;

private:
    std::optional<PoolTypes> m_chosen;
};

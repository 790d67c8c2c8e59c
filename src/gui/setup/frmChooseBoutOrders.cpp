/*
 * Asks for a bout order for each of four pools and hands the answer back as an optional set of
 * types. Choose() runs the dialog modally; the constructor shows the proposal through Form_Load(),
 * and bSave_Click() alone fills m_chosen, so leaving any other way returns an empty result.
 */
#include "gui/setup/frmChooseBoutOrders.h"

#include "gui/app/NamedWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmChooseBoutOrders::frmChooseBoutOrders(QWidget* owner, const PoolTypes& proposed) : QDialog(owner) {
    setObjectName("frmChooseBoutOrders");
    setWindowTitle("Bout Orders");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    static const char* const captions[4] = {"Pool 1: A vs B", "Pool 2: C vs D", "Pool 3: E vs F",
                                            "Pool 4: H vs G"};
    for (int i = 0; i < 4; ++i) {
        Label[i] = new QLabel(captions[i], this);
        // Label names count from 1 and combo box names from 0: the first row holds Label1 and
        // cmbPoolType0.
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        cmbPoolType[i] = new QComboBox(this);
        cmbPoolType[i]->setObjectName(QStringLiteral("cmbPoolType%1").arg(i));
        cmbPoolType[i]->addItem("Standard", int(StandardOrder));
        cmbPoolType[i]->addItem("Teammate/Sibling", int(TeammateSiblingOrder));
        grid->addWidget(Label[i], i, 0);
        grid->addWidget(cmbPoolType[i], i, 1);
    }
    layout->addLayout(grid);
    layout->addLayout(DefaultAndCancelRow(this, bSave, "bSave", "&Save", bCancel));
    connect(bSave, &QPushButton::clicked, this, &frmChooseBoutOrders::bSave_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmChooseBoutOrders::bCancel_Click);
    Form_Load(proposed);
}

std::optional<PoolTypes> frmChooseBoutOrders::Choose(QWidget* owner, const PoolTypes& proposed) {
    frmChooseBoutOrders dlg(owner, proposed);
    dlg.exec();
    return dlg.chosen();
}

// Index 1 is the second item added, "Teammate/Sibling"; any other proposed value shows as
// "Standard".
void frmChooseBoutOrders::Form_Load(const PoolTypes& proposed) {
    for (int i = 0; i < 4; ++i)
        cmbPoolType[i]->setCurrentIndex(proposed[size_t(i)] == TeammateSiblingOrder ? 1 : 0);
}

void frmChooseBoutOrders::bSave_Click() {
    PoolTypes types;
    // Reads the type stored with the item, not its position, so the result does not depend on the
    // item order.
    for (int i = 0; i < 4; ++i)
        types[size_t(i)] = cmbPoolType[i]->currentData().toInt();
    m_chosen = types;
    accept();
}

// Esc and the close box come here too: the proposed types stay.
void frmChooseBoutOrders::bCancel_Click() {
    reject();
}

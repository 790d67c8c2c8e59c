/*
 * Asks for a reference number, typed or scanned, and closes with it once it passes the check. The
 * Go button, also pressed by Enter, reads the text and has ValidateRefNum() store the number
 * before the dialog accepts. A refused text brings an error box and leaves the dialog open.
 */
#include "gui/entry/frmChooseRefNum.h"

#include "core/app/ZEVAMain.h"
#include "core/entry/RefNum.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A barcode begins with "/": the key never reaches the text.
class RefNumEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Only the "/" key is swallowed, so a scan of "/123" leaves "123" to be read.
        if (e->text() == QLatin1String("/")) return;
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

frmChooseRefNum::frmChooseRefNum(QWidget* owner) : QDialog(owner) {
    setObjectName("frmChooseRefNum");
    setWindowTitle("Go To Reference Number");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    lNowPrinting = new QLabel("Reference Number:", this);
    tRefNum = new RefNumEdit(this);
    tRefNum->setObjectName("tRefNum");
    row->addWidget(lNowPrinting);
    row->addWidget(tRefNum);
    layout->addLayout(row);
    layout->addLayout(DefaultAndCancelRow(this, bGo, "bGo", "Go", bCancel));
    bGo->setAutoDefault(true);
    connect(bGo, &QPushButton::clicked, this, &frmChooseRefNum::bGo_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmChooseRefNum::bCancel_Click);
    // Enter reaches Go as the default button only: a second handler would report one error twice.
    tRefNum->setFocus();
}

bool frmChooseRefNum::ValidateRefNum(qint64 n) {
    // A refused number returns before the assignment, so m_chosen keeps its earlier value.
    if (!ValidRefNum(n, Ctx().maxRound, Ctx().maxStripset)) return false;
    m_chosen = int(n);
    return true;
}

void frmChooseRefNum::bGo_Click() {
    const auto n = ReadRefNumText(tRefNum->text());
    if (n && ValidateRefNum(*n)) {
        accept();
        return;
    }
    MsgBox("Error", MessageBoxes::Buttons::Ok);
}

void frmChooseRefNum::bCancel_Click() {
    // EntryWindow::runGoToChooser() returns chosen() without looking at the result of exec(), so
    // cancelling has to be told by the 0.
    m_chosen = 0;
    reject();
}

/*
 * Lets the operator choose how injury withdrawals are handled and stores the choice as a rule
 * number. The constructor creates one radio button per rule in rbFormat, keyed by that number, and
 * Form_Load then checks the button of the current rule from Ctx(). bSave_Click turns the checked
 * button back into a number and writes it, while cancelling leaves the stored rule alone.
 */
#include "gui/setup/frmWDRule.h"

#include "core/app/GetSelectedOption.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/InjuryRule.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/NamedWidgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmWDRule::frmWDRule(QWidget* owner) : QDialog(owner) {
    setObjectName("frmWDRule");
    setWindowTitle("Injury Withdrawal Handling");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Choose how injury withdrawals should be handled:", this));
    auto* group = new QButtonGroup(this);
    // The rule number serves as object name, group id and map key, so it must match the stored
    // value and not the position on the screen. The third option shown, for example, is rbFormat3
    // and stands for rule 3. A null explanation adds no text below the button.
    auto option = [&](int rule, const QString& caption, const char* explanation) {
        auto* rb = new QRadioButton(caption, this);
        rb->setObjectName(QStringLiteral("rbFormat%1").arg(rule));
        // The group lets just one of its buttons be checked at a time.
        group->addButton(rb, rule);
        rbFormat[rule] = rb;
        layout->addWidget(rb);
        if (explanation) {
            auto* l = new QLabel(QString::fromUtf8(explanation), this);
            l->setWordWrap(true);
            l->setContentsMargins(20, 0, 0, 6);
            layout->addWidget(l);
        }
    };
    // Rule 3 stands above rule 2 on the screen and in the tab order.
    option(0, "A&ll results stand, no other action",
           "All results by injured fencer count, both for that fencer and his/her team as well as for all "
           "opponents faced. Unfenced bouts will remain vacant.");
    option(
        1, "All results stand, award \"e&xtras\" to affected teams",
        "All results by injured fencer count, both for that fencer and his/her team as well as for all "
        "opponents faced. Unfenced bouts will remain vacant. Teams standings can be adjusted as necessary.");
    option(3, "E&rase results against injured fencer, count towards team",
           "All results by injured fencer count for that fencer and his/her team, with full credit.  For all "
           "other fencers and teams, results are calculated as though the injured fencer never fenced.");
    option(2, "Erase results against injured fencer (\"minus-&2 rule\")",
           "All results by injured fencer count for that fencer and his/her team, with up to a 2-victory "
           "penalty. For all other fencers and teams, results are calculated as though the injured fencer "
           "never fenced.");
    // The numbers jump from 3 to 6; closing the gap would change the meaning of rules already
    // stored.
    option(6, "Erase results against injured fencer, do not count towards team", nullptr);
    // Has to come before the connects, which use the button pointers set here.
    layout->addLayout(DefaultAndCancelRow(this, bSave, "bSave", "&Save", bCancel));
    connect(bSave, &QPushButton::clicked, this, &frmWDRule::bSave_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmWDRule::bCancel_Click);
    // Runs last because it searches rbFormat, which the option calls above have filled.
    Form_Load();
}

void frmWDRule::Form_Load() {
    // A stored value without a button (4, 5, above 6) selects none.
    if (auto it = rbFormat.find(Ctx().wdRule); it != rbFormat.end()) it->second->setChecked(true);
}

// Closes the window only after the write went through. On a database error the choice stays on
// screen and can be saved again.
void frmWDRule::bSave_Click() {
    try {
        SaveInjuryRule(Ctx().dbConn, GetSelectedOption(rbFormat));
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The withdrawal rule could not be saved.");
        return;
    }
    accept();
}

// Esc and the close box come here too: nothing is written.
void frmWDRule::bCancel_Click() {
    // Ends with QDialog::Rejected, in contrast to Accepted after a save.
    reject();
}

/*
 * Lets the operator tick weapons and team tables and returns the ticks as a PrintChoice. The
 * constructor builds the widgets, connects them and then presets the boxes. From then on each
 * change of a weapon or team box runs a rule that enables or greys the dependent controls. Both
 * print buttons and the Print menu item end in bPrint_Click, which stores m_answer and closes; the
 * ways of cancelling end in bCancel_Click, which empties it.
 */
#include "gui/results/frmChooseResults.h"

#include "core/app/ZEVAMain.h"
#include "core/database/Db.h"
#include "core/entry/DualMatchup.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* boldButton(QWidget* parent, const char* name, const QString& caption, double points) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSizeF(points);
    b->setFont(f);
    return b;
}

// Takes a pointer to the first box and a count, so it serves both the six weapon boxes and the
// three team boxes.
bool anyTicked(QCheckBox* const* boxes, int n) {
    for (int i = 0; i < n; ++i)
        if (boxes[i]->isChecked()) return true;
    return false;
}
} // namespace

frmChooseResults::frmChooseResults(QWidget* owner, int presetWeapon) : QDialog(owner) {
    // The order matters: connecting needs the widgets that buildLayout creates, and load presets
    // boxes whose changes should already reach the handlers.
    buildLayout();
    connectCommands();
    load(presetWeapon);
    cbIndSlot[0]->setFocus();
}

QMenuBar* frmChooseResults::buildMenus() {
    auto* bar = new QMenuBar(this);
    QMenu* mFile = bar->addMenu("&File");
    mPrint = mFile->addAction("&Print");
    mFile->addSeparator();
    mExit = mFile->addAction("E&xit");
    QMenu* mHelpHdr = bar->addMenu("&Help");
    mAbout = mHelpHdr->addAction("&About...");
    mPrint->setObjectName("mPrint");
    mExit->setObjectName("mExit");
    mAbout->setObjectName("mAbout");
    return bar;
}

void frmChooseResults::buildLayout() {
    setObjectName("frmChooseResults");
    setWindowTitle("Print Results");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF)); // light cyan
    setPalette(pal);
    QMenuBar* bar = buildMenus();

    auto* left = new QVBoxLayout;
    for (int i = 0; i < 6; ++i) {
        cbIndSlot[i] = new QCheckBox(this);
        cbIndSlot[i]->setObjectName(QStringLiteral("cbIndSlot%1").arg(i));
        left->addWidget(cbIndSlot[i]);
    }
    bSelectAllInd = boldButton(this, "bSelectAllInd", "    &Select/Deselect    All Individual Events", 8.25);
    bSelectAllInd->setMinimumHeight(60);
    left->addWidget(bSelectAllInd);

    auto* right = new QVBoxLayout;
    cbTeam[0] = new QCheckBox("&Team Results", this);
    cbTeam[1] = new QCheckBox(this);
    cbTeam[2] = new QCheckBox(this);
    for (int i = 0; i < 3; ++i) {
        cbTeam[i]->setObjectName(QStringLiteral("cbTeam%1").arg(i));
        right->addWidget(cbTeam[i]);
    }
    cbFinal = new QCheckBox("&Final Team Results", this);
    cbFinal->setObjectName("cbFinal");
    auto* finalRow = new QHBoxLayout;
    finalRow->addSpacing(12); // set in under the team boxes
    finalRow->addWidget(cbFinal);
    right->addLayout(finalRow);
    right->addSpacing(16);
    cbGrid = new QCheckBox("Print &Grid(s)", this);
    cbGrid->setObjectName("cbGrid");
    right->addWidget(cbGrid);
    bPrint[0] = boldButton(this, "bPrint0", "&Print", 9.75);
    bCancel = boldButton(this, "bCancel", "Cancel", 9.75);
    bPrint[1] = boldButton(this, "bPrint1", "Create &Announcement Script", 8.25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPrint[0]);
    buttons->addWidget(bCancel);
    right->addLayout(buttons);
    right->addWidget(bPrint[1]);
    right->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(12);
    body->addLayout(right);
    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(bar);
    outer->addLayout(body);

    bPrint[1]->setDefault(true); // Enter answers with the script unless another button has the focus

    // Without this list the Tab key would follow the order of creation, where Cancel comes before
    // the script button; here Cancel is last.
    QWidget* order[] = {cbIndSlot[0], cbIndSlot[1],  cbIndSlot[2], cbIndSlot[3], cbIndSlot[4],
                        cbIndSlot[5], bSelectAllInd, cbTeam[0],    cbTeam[1],    cbTeam[2],
                        cbFinal,      cbGrid,        bPrint[0],    bPrint[1],    bCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmChooseResults::connectCommands() {
    // toggled is also emitted when code changes a box, which clicked is not. The presets in load
    // and the changes made by SelectDeselect therefore run the same rules as a mouse click.
    for (int i = 0; i < 6; ++i)
        connect(cbIndSlot[i], &QCheckBox::toggled, this, [this, i] { cbIndSlot_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(cbTeam[i], &QCheckBox::toggled, this, [this, i] { cbTeam_Click(i); });
    connect(bSelectAllInd, &QPushButton::clicked, this, &frmChooseResults::bSelectAllInd_Click);
    connect(bPrint[0], &QPushButton::clicked, this, [this] { bPrint_Click(0); });
    connect(bPrint[1], &QPushButton::clicked, this, [this] { bPrint_Click(1); });
    connect(mPrint, &QAction::triggered, this, [this] { bPrint_Click(0); });
    connect(bCancel, &QPushButton::clicked, this, &frmChooseResults::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmChooseResults::bCancel_Click);
    connect(mAbout, &QAction::triggered, this, &frmChooseResults::mAbout_Click);
}

// Form_Load
void frmChooseResults::load(int presetWeapon) {
    // These two ticks do not depend on the database, so Print is available even when the weapon
    // names cannot be read.
    cbTeam[0]->setChecked(true);
    cbGrid->setChecked(true);
    try {
        for (const auto& [w, name] : ReadWeaponNames(Ctx().dbConn)) {
            // The boxes and m_weaponNames hold six entries, so a weapon number outside 0 to 5 must
            // not be used as an index.
            if (w < 0 || w > 5) continue;
            m_weaponNames[size_t(w)] = name;
            cbIndSlot[w]->setText(name);
            // A preset of -1 equals no weapon number and leaves all six boxes clear.
            cbIndSlot[w]->setChecked(w == presetWeapon);
            // Weapons 0 and 3 also supply the captions of the second and third team boxes.
            // "Women's Foil" is cut to its first seven characters, "Women's", giving "&Women's
            // Teams". "Men's Foil" would be cut to "Men's F", so a name starting with "Men" is set
            // to "Men's" instead.
            if (w == 0 || w == 3) {
                QString caption = name.left(7);
                if (caption.left(3) == QLatin1String("Men")) caption = QStringLiteral("Men's");
                cbTeam[w == 0 ? 1 : 2]->setText(QStringLiteral("&") + caption + QStringLiteral(" Teams"));
            }
        }
    } catch (const db::Error& e) {
        reportDatabaseError(e, QStringLiteral("The weapons could not be read."));
    }
    // The rules hold from the start, also where no box changed while presetting.
    applyWeaponRule();
    // Each of the two rules also runs applyCommandRule, so the print commands are settled here as
    // well.
    applyTeamRule();
}

void frmChooseResults::applyWeaponRule() {
    // Greying leaves the tick as it is, so the operator's choice is back when a weapon is ticked
    // again.
    cbGrid->setEnabled(anyTicked(cbIndSlot, 6));
    applyCommandRule();
}

void frmChooseResults::applyTeamRule() {
    cbFinal->setEnabled(anyTicked(cbTeam, 3));
    applyCommandRule();
}

void frmChooseResults::applyCommandRule() {
    // One ticked weapon or team box is enough. The final-results and grid boxes do not count,
    // since they only add to the others.
    const bool any = anyTicked(cbIndSlot, 6) || anyTicked(cbTeam, 3);
    bPrint[0]->setEnabled(any);
    bPrint[1]->setEnabled(any);
    mPrint->setEnabled(any);
}

void frmChooseResults::cbIndSlot_Click(int) {
    applyWeaponRule();
}

void frmChooseResults::cbTeam_Click(int) {
    applyTeamRule();
}

void frmChooseResults::bSelectAllInd_Click() {
    SelectDeselect(cbIndSlot, 0, 5);
}

void frmChooseResults::SelectDeselect(QCheckBox* const* Boxes, int FirstIndex, int LastIndex) {
    // The state is settled before any box changes. With four of six ticked the result is false and
    // all six become ticked; a second press finds all ticked and clears them.
    bool allTicked = true;
    for (int i = FirstIndex; i <= LastIndex; ++i)
        allTicked = allTicked && Boxes[i]->isChecked();
    for (int i = FirstIndex; i <= LastIndex; ++i)
        Boxes[i]->setChecked(!allTicked); // each change runs the box's click handler
}

void frmChooseResults::bPrint_Click(int Index) {
    // Index 0 asks for the printout and 1 for the announcement script; apart from `announce` the
    // choice is filled in the same way.
    standings::PrintChoice c;
    for (int i = 0; i < 6; ++i) {
        c.weapons[size_t(i)] = cbIndSlot[i]->isChecked();
        // Names are copied for unticked weapons too, so a reader can look up a caption by weapon
        // number whatever was chosen.
        c.weaponCaptions[size_t(i)] = m_weaponNames[size_t(i)];
    }
    for (int i = 0; i < 3; ++i)
        c.teams[size_t(i)] = cbTeam[i]->isChecked();
    c.grid = cbGrid->isChecked();
    // "&Final Team Results" counts only while a team box is ticked (the box is greyed otherwise).
    c.final = anyTicked(cbTeam, 3) && cbFinal->isChecked();
    c.announce = Index == 1;
    m_answer = c;
    accept();
}

void frmChooseResults::bCancel_Click() {
    m_answer.reset();
    // The base class is named on purpose: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void frmChooseResults::reject() {
    // Emptying the answer here makes Esc and the close box return the same as the Cancel button.
    bCancel_Click();
}

void frmChooseResults::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

std::optional<standings::PrintChoice> frmChooseResults::choose(QWidget* owner, int presetWeapon) {
    frmChooseResults dlg(owner, presetWeapon);
    dlg.exec();
    // exec returns only after the dialog has closed, and its result code is not needed: an empty
    // answer already means cancelled.
    return dlg.answer();
}

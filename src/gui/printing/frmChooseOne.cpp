/*
 * Lets the operator pick a school and, in fencer mode, one of its fencers, and returns the pair as
 * a MemberChoice. The constructor fills the school list and calls cTeam_Click, which loads the
 * matching fencers; later selections update m_choice as they are made. Closing the dialog
 * therefore needs no reading of the boxes: answer returns m_choice unless reject has set
 * m_cancelled. The static choose wraps this sequence and skips the dialog when the schools could
 * not be loaded.
 */
#include "gui/printing/frmChooseOne.h"

#include "core/app/ZEVAMain.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace schedules;

namespace {

// Signals are blocked because clearing and refilling move the current index, which would run the
// click handlers on a half-filled list. The caller must bring m_choice up to date itself.
void fill(QComboBox* box, const std::vector<ChoiceItem>& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const ChoiceItem& item : items)
        box->addItem(item.text, item.key);
}

// An empty box has no current data and counts as AllMembers.
int keyOf(const QComboBox* box) {
    const QVariant key = box->currentData();
    return key.isValid() ? key.toInt() : AllMembers;
}

} // namespace

frmChooseOne::frmChooseOne(QWidget* owner, std::vector<int> weapons, bool teamMode)
    : QDialog(owner), m_weapons(std::move(weapons)) {
    setObjectName("frmChooseOne");
    setWindowTitle("Choose Members");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 192, 255));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    mRun = NamedAction(file, "&Run", "mRun");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    mAbout = NamedAction(menu->addMenu("&Help"), "&About...", "mAbout");

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(menu);
    lblTeam = PlainLabel(this, "lblTeam", "Team:");
    cTeam = new QComboBox(this);
    cTeam->setObjectName("cTeam");
    cTeam->setMinimumWidth(161); // 2415 twips
    lblFencer = PlainLabel(this, "lblFencer", "Fencer:");
    cFencer = new QComboBox(this);
    cFencer->setObjectName("cFencer");
    cFencer->setMinimumWidth(161);
    layout->addWidget(lblTeam, 0, 0);
    layout->addWidget(cTeam, 0, 1);
    layout->addWidget(lblFencer, 1, 0);
    layout->addWidget(cFencer, 1, 1);
    auto* buttons = new QHBoxLayout;
    bRun = NamedButton(this, "bRun", "&Run");
    bRun->setDefault(true);
    bCancel = NamedButton(this, "bCancel", "Cancel");
    // Without this, Cancel would become the default button when focused, and Enter would press it
    // instead of Run.
    bCancel->setAutoDefault(false);
    buttons->addWidget(bRun);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(bRun, &QPushButton::clicked, this, &frmChooseOne::bRun_Click);
    connect(mRun, &QAction::triggered, this, &frmChooseOne::bRun_Click);
    connect(bCancel, &QPushButton::clicked, this, &frmChooseOne::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmChooseOne::bCancel_Click);
    connect(mAbout, &QAction::triggered, this, &frmChooseOne::mAbout_Click);
    connect(cTeam, &QComboBox::currentIndexChanged, this, &frmChooseOne::cTeam_Click);
    connect(cFencer, &QComboBox::currentIndexChanged, this, &frmChooseOne::cFencer_Click);

    // Form_Load
    FencerMode = !teamMode;
    lblFencer->setVisible(FencerMode);
    cFencer->setVisible(FencerMode);
    // Gives the box an entry before a school is chosen; cTeam_Click replaces the list once one is.
    if (FencerMode) fill(cFencer, {{QStringLiteral("ALL FENCERS..."), AllMembers}});
    try {
        fill(cTeam, SchoolChoices(Ctx().dbConn, m_weapons));
        // Stays false when the query throws, which makes choose return empty without showing the
        // dialog.
        m_loaded = true;
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The schools could not be read.");
        return;
    }
    cTeam->setCurrentIndex(0);
    // Called directly because the fill was silent and had already selected the first entry, so
    // setCurrentIndex(0) signals no change.
    cTeam_Click();
    // Fixed last, when the lists are filled and the fencer row is known to be shown or hidden.
    setFixedSize(sizeHint());
}

std::optional<MemberChoice> frmChooseOne::choose(QWidget* owner, const std::vector<int>& weapons,
                                                 bool teamMode) {
    frmChooseOne dlg(owner, weapons, teamMode);
    if (!dlg.loaded()) return std::nullopt;
    // The result of exec is not needed, since m_cancelled tells a cancelled dialog from the other
    // ways of closing it.
    dlg.exec();
    return dlg.answer();
}

std::optional<MemberChoice> frmChooseOne::answer() const {
    if (m_cancelled) return std::nullopt;
    return m_choice;
}

// Runs on a change of school and once from the constructor. With AllMembers the fencer box is
// disabled but keeps its old list; the answer does not depend on that, as the fencer is reset at
// the end.
void frmChooseOne::cTeam_Click() {
    m_choice.team = keyOf(cTeam);
    if (FencerMode) {
        const bool one = m_choice.team != AllMembers;
        cFencer->setEnabled(one);
        lblFencer->setEnabled(one);
        if (one) {
            try {
                fill(cFencer, FencerChoices(Ctx().dbConn, m_weapons, m_choice.team));
            } catch (const db::Error& e) {
                reportDatabaseError(e, "The fencers could not be read.");
                // The box may still list the previous school's fencers after a failed query, so
                // they are replaced by the single entry for all.
                fill(cFencer, {{QStringLiteral("ALL FENCERS..."), AllMembers}});
            }
            const QSignalBlocker quiet(cFencer);
            // Kept silent, as the fencer in m_choice is set below anyway.
            cFencer->setCurrentIndex(0);
        }
    }
    // A new school always starts with all of its fencers.
    m_choice.fencer = AllMembers;
}

void frmChooseOne::cFencer_Click() {
    m_choice.fencer = keyOf(cFencer);
}

void frmChooseOne::bRun_Click() {
    accept();
}

void frmChooseOne::bCancel_Click() {
    reject();
}

// Cancel, Exit and Esc all arrive here. The flag is set before the base class ends the dialog, so
// answer is already empty when exec returns.
void frmChooseOne::reject() {
    m_cancelled = true;
    QDialog::reject();
}

// The base class handler is not called, because it would go through reject and turn the close box
// into Cancel. Accepting here ends exec with m_choice intact.
void frmChooseOne::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!m_cancelled) QDialog::accept();
}

void frmChooseOne::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

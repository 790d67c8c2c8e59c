#include "gui/setup/frmEditStripNums.h"

#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/StripNames.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace stripnames;

namespace {
// Indexed by weapon number, men's weapons 0 to 2 and women's 3 to 5. The constructor and the
// messages of bSave_Click both rely on this order.
const char* const FrameCaptions[6] = {"Men's Saber",   "Men's Foil",   "Men's Epée",
                                      "Women's Saber", "Women's Foil", "Women's Epée"};
}

// Builds the window from top to bottom and loads it last: Form_Load sets box texts, which fires
// textChanged and so setChanged, and that needs both bSave and mSave to exist.
frmEditStripNums::frmEditStripNums(QWidget* owner) : QDialog(owner) {
    setObjectName("frmEditStripNums");
    setWindowTitle("Edit Strip Names");
    auto* layout = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    mSave = NamedAction(file, "&Save", "mSave");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    mClear = NamedAction(menu->addMenu("&Edit"), "C&lear", "mClear");
    mAbout = NamedAction(menu->addMenu("&Help"), "&About...", "mAbout");
    layout->setMenuBar(menu);

    for (const char* text :
         {"The strips should be assigned such that Strip Sets 1 and 2 are adjacent, 2 and 3 are "
          "adjacent, and 3 and 4 are adjacent.",
          "If an event will use different strips on the second day, enter the second strip "
          "name in parentheses."}) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto* grid = new QGridLayout;
    for (int half = 0; half < 2; ++half) {
        auto* labels = new QWidget(this);
        auto* labelColumn = new QVBoxLayout(labels);
        labelColumn->addSpacing(20);
        for (int s = 0; s < 4; ++s)
            labelColumn->addWidget(new QLabel(QStringLiteral("Strip Set %1:").arg(s + 1), labels));
        grid->addWidget(labels, half, 0);
        for (int blade = 0; blade < 3; ++blade) {
            // Row and column give the weapon: half 1 and blade 2 make 1 * 3 + 2 = 5, Women's Epée,
            // placed in grid row 1, column 3, because column 0 holds the strip set labels.
            const int w = half * 3 + blade;
            auto* frame = new QGroupBox(QString::fromUtf8(FrameCaptions[w]), this);
            auto* boxes = new QVBoxLayout(frame);
            for (int s = 0; s < 4; ++s) {
                auto* box = new QLineEdit(frame);
                box->setObjectName(QStringLiteral("tStripName%1").arg(BoxIndex(w, s)));
                box->installEventFilter(this);
                connect(box, &QLineEdit::textChanged, this, [this] { setChanged(true); });
                boxes->addWidget(box);
                tStripName[BoxIndex(w, s)] = box;
            }
            grid->addWidget(frame, half, blade + 1);
        }
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    bClear = NamedButton(this, "bClear", "C&lear");
    bSave = NamedButton(this, "bSave", "&Save");
    bCancel = NamedButton(this, "bCancel", "Cancel");
    for (QPushButton* b : {bClear, bSave, bCancel}) {
        // Without auto-default, QDialog does not pick one of these as its default button, so Enter
        // in a name box does not press it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The boxes weapon by weapon, then Save, Cancel and Clear.
    QWidget* previous = nullptr;
    // The map runs in ascending index order, so Tab goes through boxes 0 to 3 of weapon 0, then 10
    // to 13 of weapon 1, and so on up to 53.
    for (auto& [index, box] : tStripName) {
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, bSave);
    setTabOrder(bSave, bCancel);
    setTabOrder(bCancel, bClear);

    connect(bClear, &QPushButton::clicked, this, &frmEditStripNums::bClear_Click);
    connect(mClear, &QAction::triggered, this, &frmEditStripNums::bClear_Click);
    connect(bSave, &QPushButton::clicked, this, [this] { bSave_Click(); });
    connect(mSave, &QAction::triggered, this, [this] { bSave_Click(); });
    connect(bCancel, &QPushButton::clicked, this, &frmEditStripNums::bCancel_Click);
    connect(mExit, &QAction::triggered, this, &frmEditStripNums::bCancel_Click);
    connect(mAbout, &QAction::triggered, this, &frmEditStripNums::mAbout_Click);
    Form_Load();
}

// Copies the stored names into the boxes. An index without a box is skipped, and a box without a
// stored name keeps the text it has. After a failed read loaded() returns false.
void frmEditStripNums::Form_Load() {
    try {
        for (const auto& [index, text] : ReadBoxes(Ctx().dbConn))
            if (auto it = tStripName.find(index); it != tStripName.end()) it->second->setText(text);
        m_loaded = true;
    } catch (const db::Error& e) {
        m_loaded = false;
        reportDatabaseError(e, "The strip names could not be read.");
    }
    // Filling the boxes fired textChanged and enabled Save; this takes the mark back, so a freshly
    // loaded form counts as unchanged.
    setChanged(false);
}

void frmEditStripNums::setChanged(bool on) {
    m_unsaved = on;
    bSave->setEnabled(on);
    mSave->setEnabled(on);
}

std::map<int, QString> frmEditStripNums::boxTexts() const {
    std::map<int, QString> texts;
    for (const auto& [index, box] : tStripName)
        texts[index] = box->text();
    return texts;
}

void frmEditStripNums::bClear_Click() {
    if (MsgBox("Are you sure?",
               MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Question | MessageBoxes::Default::Second,
               "Clear Form") != MessageBoxes::Answer::Ok)
        return;
    for (auto& [index, box] : tStripName)
        box->clear();
    // Boxes that were already blank fire no textChanged, so the mark is set here even when the
    // whole form was empty. The stored names stay until a save.
    setChanged(true);
}

// Both checks and the write use the same snapshot of the texts. Each early return leaves the
// window, the edits and the change mark as they were.
frmEditStripNums::SaveOutcome frmEditStripNums::bSave_Click() {
    if (MsgBox("Are you sure?", MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Question,
               "Save Strip Numbers") != MessageBoxes::Answer::Ok)
        return SaveOutcome::Declined;
    const std::map<int, QString> texts = boxTexts();
    // Checked before anything is written, so the message can name the box and nothing is half stored.
    if (const int bad = FirstOverlongBox(texts); bad >= 0) {
        // The index is split back into its parts: 42 gives 42 / 10 = 4, Women's Foil, and 42 % 10
        // + 1 = 3, so the message names Strip Set 3.
        MsgBox(QStringLiteral("%1, Strip Set %2: a strip name may have at most %3 characters.")
                   .arg(QString::fromUtf8(FrameCaptions[bad / 10]))
                   .arg(bad % 10 + 1)
                   .arg(NameLimit),
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "Cannot save");
        tStripName[bad]->setFocus();
        return SaveOutcome::Refused;
    }
    if (const int bad = FirstBoxWithControlCharacter(texts); bad >= 0) {
        MsgBox(
            QStringLiteral("%1, Strip Set %2: a strip name must not contain a tab, a line break or another "
                           "control character.")
                .arg(QString::fromUtf8(FrameCaptions[bad / 10]))
                .arg(bad % 10 + 1),
            MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "Cannot save");
        tStripName[bad]->setFocus();
        return SaveOutcome::Refused;
    }
    try {
        // Lives inside the try block, so it is destroyed before a handler opens its message.
        WaitCursor wait;
        SaveBoxes(Ctx().dbConn, texts);
    } catch (const InputRefused& e) {
        reportRefusedInput(e, "The strip names could not be saved.");
        return SaveOutcome::Refused;
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The strip names could not be saved.");
        return SaveOutcome::Refused;
    }
    setChanged(false);
    done(QDialog::Accepted);
    return SaveOutcome::Saved;
}

void frmEditStripNums::bCancel_Click() {
    MessageBoxes::Answer answer = MessageBoxes::Answer::No;
    if (m_unsaved)
        answer = MsgBox("Changes have not been saved. Do you want to save now?",
                        MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Warning, "Save Changes");
    if (answer == MessageBoxes::Answer::Cancel) return;
    if (answer == MessageBoxes::Answer::Yes) {
        // Closes whether or not "Are you sure?" was answered with OK, but never drops a refused save.
        if (bSave_Click() == SaveOutcome::Refused) return;
    }
    done(QDialog::Rejected);
}

void frmEditStripNums::mAbout_Click() {
    openWindow<frmAbout>(this, WindowNotOpened);
}

void frmEditStripNums::keyPressEvent(QKeyEvent* e) {
    // QDialog would answer Esc with reject() and skip the question about unsaved changes, so a
    // plain Esc is sent through bCancel_Click instead.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        bCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmEditStripNums::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // Selecting is put off until the event loop runs again, because a mouse click that gives
        // the focus is handled after FocusIn and would clear the selection. With box as context,
        // the call is dropped if the box is destroyed first.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, e);
}

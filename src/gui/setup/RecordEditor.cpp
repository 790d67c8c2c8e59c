#include "gui/setup/RecordEditor.h"

#include "core/app/InputRefused.h"
#include "core/database/Db.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace recordeditor;

RecordEditor::RecordEditor(QWidget* owner, const QString& objectName, const QString& caption,
                           const QString& noun)
    : QDialog(owner), m_noun(noun) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
}

void RecordEditor::addMenus(QBoxLayout* layout) {
    layout->setMenuBar(SaveExitAboutMenus(this, mSave, mExit, mAbout));
    connect(mSave, &QAction::triggered, this, &RecordEditor::bSave_Click);
    connect(mExit, &QAction::triggered, this, &RecordEditor::bExit_Click);
    connect(mAbout, &QAction::triggered, this, &RecordEditor::mAbout_Click);
}

void RecordEditor::addButtons(QBoxLayout* layout) {
    auto* moves = new QHBoxLayout;
    auto* actions = new QHBoxLayout;
    // Takes the member pointer by reference, so the field itself is filled and applyButtons() and
    // setChanged() can reach the button later.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, QHBoxLayout* row,
                      void (RecordEditor::*handler)()) {
        b = NamedButton(this, name, caption);
        // Enter never presses a button here: in a text box it moves on like Tab.
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    };
    button(bFirst, "bFirst", "|<", moves, &RecordEditor::bFirst_Click);
    button(bPrev, "bPrev", "<", moves, &RecordEditor::bPrev_Click);
    button(bNext, "bNext", ">", moves, &RecordEditor::bNext_Click);
    button(bLast, "bLast", ">|", moves, &RecordEditor::bLast_Click);
    button(bAdd, "bAdd", "&Add New", actions, &RecordEditor::bAdd_Click);
    button(bDelete, "bDelete", "&Delete", actions, &RecordEditor::bDelete_Click);
    button(bClear, "bClear", "&Clear", actions, &RecordEditor::bClear_Click);
    button(bSave, "bSave", "&Save", actions, &RecordEditor::bSave_Click);
    button(bExit, "bExit", "E&xit", actions, &RecordEditor::bExit_Click);
    layout->addLayout(moves);
    layout->addLayout(actions);
}

// textChanged also fires when code sets the text, so a box filled by showRecord() raises the flag
// until applyButtons() lowers it.
void RecordEditor::watchTextBox(QLineEdit* box) {
    connect(box, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    box->installEventFilter(this);
}

void RecordEditor::setChanged(bool on) {
    m_unsaved = on;
    bSave->setEnabled(on);
    mSave->setEnabled(on);
}

// To be called from the subclass, not from this class's constructor: refresh() ends in
// showRecord(), which is pure virtual here.
void RecordEditor::open(KeyRules rules, std::optional<int> storedMax) {
    m_cursor.emplace(rules, storedMax);
    refresh();
}

void RecordEditor::applyButtons(bool rowExists, bool deletable) {
    const Buttons b = m_cursor->buttons(rowExists, deletable);
    bFirst->setEnabled(b.first);
    bPrev->setEnabled(b.prev);
    bNext->setEnabled(b.next);
    bLast->setEnabled(b.last);
    bAdd->setEnabled(b.add);
    bDelete->setEnabled(b.del);
    // Last, so filling the boxes does not count as a change.
    setChanged(false);
}

void RecordEditor::refresh() {
    try {
        showRecord();
    } catch (const db::Error& e) {
        reportDatabaseError(e, QStringLiteral("The %1 could not be read.").arg(m_noun));
    }
}

// Returns true when nothing holds the caller back: no save was needed, No was answered, or the
// write succeeded. After No the edits are still in the boxes, and the caller's own refresh or
// close drops them. Cancel, a missing required text, refused input and a database error return
// false, and the caller must then neither move nor close.
bool RecordEditor::SaveIfChanged(bool AskFirst) {
    const auto ask = [] {
        switch (MsgBox("Changes have not been saved. Save changes?",
                       MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Question, "Save Changes")) {
        case MessageBoxes::Answer::Yes:
            return SaveChoice::Save;
        case MessageBoxes::Answer::No:
            return SaveChoice::Proceed;
        default:
            return SaveChoice::Stay;
        }
    };
    switch (AskToSave(changed(), AskFirst, ask)) {
    case SaveChoice::Proceed:
        return true;
    case SaveChoice::Stay:
        return false;
    case SaveChoice::Save:
        break;
    }
    if (const auto missing = MissingRequiredText(requiredTexts())) {
        MsgBox(*missing, MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "Cannot save");
        return false;
    }
    try {
        WaitCursor wait;
        writeRecord();
    } catch (const InputRefused& e) {
        MsgBox(e.message(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "Cannot save");
        return false;
    } catch (const db::Error& e) {
        // Nothing was written; the edits stay on screen with Save enabled.
        reportDatabaseError(e, QStringLiteral("The %1 could not be saved.").arg(m_noun));
        return false;
    }
    // Shows the record as stored and, through applyButtons(), disables Save. A move after a save
    // therefore reads twice: the saved record here, then the new one.
    refresh();
    return true;
}

// The save step has to see the old position: with edits on key 5 and Next pressed, they are saved
// or given up while the cursor still stands on 5.
void RecordEditor::move(const std::function<void(Cursor&)>& step) {
    if (!SaveIfChanged(true)) return;
    step(*m_cursor);
    refresh();
}

void RecordEditor::bFirst_Click() {
    move([](Cursor& c) { c.toFirst(); });
}
void RecordEditor::bPrev_Click() {
    move([](Cursor& c) { c.toPrev(); });
}
void RecordEditor::bNext_Click() {
    move([](Cursor& c) { c.toNext(); });
}
void RecordEditor::bLast_Click() {
    move([](Cursor& c) { c.toLast(); });
}
void RecordEditor::bAdd_Click() {
    move([](Cursor& c) { c.addNew(); });
}

// Asks no save question, so unsaved edits go with the record. No is the default button, so a hasty
// Enter deletes nothing.
void RecordEditor::bDelete_Click() {
    if (MsgBox(deleteQuestion(),
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second,
               deleteTitle()) != MessageBoxes::Answer::Yes)
        return;
    try {
        deleteRecord();
    } catch (const db::Error& e) {
        // The record stays, and so does the window.
        reportDatabaseError(e, QStringLiteral("The %1 could not be deleted.").arg(m_noun));
        return;
    }
    // Told only after the row is gone, so a failed delete leaves the cursor where it was.
    m_cursor->deleted();
    refresh();
}

void RecordEditor::bClear_Click() {
    clearBoxes();
}

void RecordEditor::bSave_Click() {
    SaveIfChanged(false);
}

void RecordEditor::bExit_Click() {
    if (SaveIfChanged(true)) done(QDialog::Accepted);
}

void RecordEditor::mAbout_Click() {
    openWindow<frmAbout>(this, WindowNotOpened);
}

void RecordEditor::keyPressEvent(QKeyEvent* e) {
    // Esc is "E&xit" with its save question; the close box alone closes at once.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        bExit_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Enter and keypad Enter in a watched box are replaced by a Tab press, and returning true keeps
// the dialog from seeing the original key. Shift is not excluded, so Shift+Enter also moves
// forward, while Ctrl or Alt with Enter passes through. The Tab comes back through this filter and
// falls to the last line, so it does not loop.
bool RecordEditor::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

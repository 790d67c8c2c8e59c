/*
 * Small factories that build menus, buttons, labels and a button row with their object names
 * already set. The widgets and actions belong to the parent passed in, so Qt deletes them with it.
 * Pointers come back through the return value or reference parameters, and the caller connects the
 * signals itself.
 */
#include "gui/app/NamedWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

// Takes a QWidget because both QMenu and QMenuBar inherit addAction from it; the new action
// belongs to that menu.
QAction* NamedAction(QWidget* menu, const QString& caption, const QString& name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenuBar* SaveExitAboutMenus(QWidget* window, QAction*& mSave, QAction*& mExit, QAction*& mAbout) {
    auto* menu = new QMenuBar(window);
    QMenu* file = menu->addMenu("&File");
    mSave = NamedAction(file, "&Save", "mSave");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    mAbout = NamedAction(menu->addMenu("&Help"), "&About...", "mAbout");
    return menu;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QHBoxLayout* DefaultAndCancelRow(QWidget* dialog, QPushButton*& defaultButton, const QString& name,
                                 const QString& caption, QPushButton*& cancel) {
    // Made without a parent: the caller must add the row to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    defaultButton = NamedButton(dialog, name, caption);
    defaultButton->setDefault(true);
    cancel = NamedButton(dialog, "bCancel", "Cancel");
    // In a dialog an auto-default button becomes the default while it has the focus, so a focused
    // Cancel would otherwise answer Enter.
    cancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(defaultButton);
    row->addWidget(cancel);
    return row;
}

QLabel* PlainLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Qt's default format guesses from the text whether it is markup; this turns the guess off,
    // also for later setText calls.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void MakeHeading(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    // Relative to the label's present font, so call it once: 9 points become 13, and a second call
    // would make 17.
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
}

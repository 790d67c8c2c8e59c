// An action of a menu or menu bar, and other controls, named as the window's own, so tests and the object
// tree find them by name.
#pragma once

#include <QString>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenuBar;
class QPushButton;
class QWidget;

QAction* NamedAction(QWidget* menu, const QString& caption, const QString& name);

// The menu bar of a dialog that saves: "&File" with "&Save" and "E&xit", "&Help" with "&About...".
QMenuBar* SaveExitAboutMenus(QWidget* window, QAction*& mSave, QAction*& mExit, QAction*& mAbout);

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);

// A dialog's row of its default button and Cancel ("bCancel"), kept to the right: Enter presses the
// default button, never Cancel.
QHBoxLayout* DefaultAndCancelRow(QWidget* dialog, QPushButton*& defaultButton, const QString& name,
                                 const QString& caption, QPushButton*& cancel);

// A label that shows its text as plain text (names are never markup).
QLabel* PlainLabel(QWidget* parent, const QString& name, const QString& text = QString());

// The large bold heading of a weapon's window.
void MakeHeading(QLabel* label);

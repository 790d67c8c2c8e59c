/*
 * Declares the About dialog; its child widgets are public, so other code can read them.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    QLabel* lblAppInfo;
    QLabel* lblCredits;
    QPushButton* ExitButton;
};

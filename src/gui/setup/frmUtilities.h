// "Utilities & Reports": the editors set up once per championship, the full results and the
// initialisation of results.
#pragma once

#include <QDialog>

class QPushButton;

class frmUtilities : public QDialog {
    Q_OBJECT
public:
    explicit frmUtilities(QWidget* owner);

    void bEditTeamNames_Click();
    void bEditRegions_Click();
    void bWDRule_Click();
    void bInitializeResults_Click();
    void bEditReferees_Click();
    void bColors_Click();
    void bStripNums_Click();
    void bFullResults_Click();
    void bExit_Click();

    QPushButton* bEditTeamNames;
    QPushButton* bEditRegions;
    QPushButton* bWDRule;
    QPushButton* bInitializeResults;
    QPushButton* bEditReferees;
    QPushButton* bColors;
    QPushButton* bStripNums;
    QPushButton* bFullResults;
    QPushButton* bExit;
};

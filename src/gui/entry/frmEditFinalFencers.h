// The final-four seeding window: proposes the four finalists from the standings, lets the operator
// reorder them by moving rows, and stores them as the two semifinals.
#pragma once

#include "core/entry/FinalFour.h"

#include <QDialog>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;

class frmEditFinalFencers : public QDialog {
    Q_OBJECT
public:
    // Form_Load: the current weapon's name, then LoadStandings.
    explicit frmEditFinalFencers(QWidget* owner);

    void LoadStandings();
    void MoveSeedRow(int Delta);
    bool SaveSeeding();
    void fpStandings_Click(int Col, int Row);
    void bUp_Click();
    void bDown_Click();
    void bSave_Click();
    void bCancel_Click() { reject(); }
    void bReload_Click() { LoadStandings(); }
    void bDelete_Click();
    void mAbout_Click();

    // The grid's changed flag: the window holds a seeding that is not saved.
    bool changed() const { return m_changed; }
    // The active row, 1-based.
    int activeRow() const;
    void setActiveRow(int row);

    QTableWidget* fpStandings;
    QPushButton* bUp;
    QPushButton* bDown;
    QPushButton* bSave;
    QPushButton* bCancel;
    QPushButton* bReload;
    QPushButton* bDelete;
    QLabel* lWeaponName;
    QAction* mSave;
    QAction* mExit;
    QAction* mAbout;

public slots:
    // Every closing passes the unsaved-changes question (Form_Unload).
    void reject() override;

private:
    void buildLayout();
    void connectCommands();
    void load();
    void markRow(int row);
    // Shows the fencer of row (1-based) in its cells; a row without a fencer is blank.
    void showRow(int row);
    void setRowCount(int rows);

    // The fencer of each row, in the order shown; the first four are the seeds.
    std::vector<std::optional<finalfour::StandingRow>> m_rows;
    bool m_changed = false;
};

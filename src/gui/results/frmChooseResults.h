// The print-choice dialog of the results window: which individual results (with their bout tables)
// and which team tables "&Print" produces, or the awards ceremony script instead.
#pragma once

#include "core/results/ResultsRequests.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QMenuBar;
class QPushButton;

class frmChooseResults : public QDialog {
    Q_OBJECT
public:
    // presetWeapon: the weapon on the results window's individual tab, -1 when the team tab shows.
    frmChooseResults(QWidget* owner, int presetWeapon);

    // Shows the dialog modally and returns the answer; empty when cancelled.
    static std::optional<standings::PrintChoice> choose(QWidget* owner, int presetWeapon);
    // The answer once the dialog has closed through "&Print" or "Create &Announcement Script".
    std::optional<standings::PrintChoice> answer() const { return m_answer; }

    void cbIndSlot_Click(int Index);
    void cbTeam_Click(int Index);
    void bSelectAllInd_Click();
    // Ticks every box of the range unless all are ticked, then clears them all.
    static void SelectDeselect(QCheckBox* const* Boxes, int FirstIndex, int LastIndex);
    void bPrint_Click(int Index);
    void bCancel_Click();
    void mAbout_Click();

    QCheckBox* cbIndSlot[6];
    QPushButton* bSelectAllInd;
    QCheckBox* cbTeam[3];
    QCheckBox* cbFinal;
    QCheckBox* cbGrid;
    QPushButton* bPrint[2];
    QPushButton* bCancel;
    QAction* mPrint;
    QAction* mExit;
    QAction* mAbout;

    void reject() override; // Esc and the close box: as "Cancel"

private:
    QMenuBar* buildMenus();
    void buildLayout();
    void connectCommands();
    void load(int presetWeapon); // Form_Load
    void applyWeaponRule();
    void applyTeamRule();
    void applyCommandRule();

    std::optional<standings::PrintChoice> m_answer;
    std::array<QString, 6> m_weaponNames; // as the file names them; empty where it does not
};

// The confirmation sheet: one fencer's opponents in the first round and the dual rounds, the stored
// result of each bout and his totals. It only reads.
#pragma once

#include "core/results/ConfirmSheet.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;

class frmConfirmInd : public QDialog {
    Q_OBJECT
public:
    // Form_Load: opens on the weapon and, when given and listed, on that fencer; else on the
    // alphabetically first fencer of the weapon.
    frmConfirmInd(QWidget* owner, int weapon, std::optional<int> fencer = std::nullopt);

    void mWeapon_Click(int Index);
    void mFencer_Click(int Index);
    void ShowFencerBouts();
    void mAbout_Click();

    int shownWeapon() const { return m_weapon; }
    int shownFencer() const { return m_fencer; }

    QLabel* lThisFencerName;
    QLabel* lWeaponName;
    std::array<QLabel*, 24> lRound{};
    std::array<QLabel*, 24> lFencerName{};
    std::array<QLabel*, 24> lTeam{};
    std::array<QLabel*, 24> lVictory{};
    std::array<QLabel*, 24> lScore{};
    QLabel* lTotalVictory;
    QLabel* lTotalScore;
    QLabel* lInd;
    QFrame* lineSummary;
    QMenu* mFencerHdr;
    std::array<QAction*, 6> mWeapon{};
    std::array<QAction*, 24> mFencer{};
    QAction* mExit;
    QAction* mAbout;

protected:
    // Form_KeyPress: any key that types a character closes the sheet.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* buildMenus();
    void buildLayout();
    void connectCommands();
    void load(int weapon, std::optional<int> fencer);
    void blankRows(int from);
    void placeTotals(int row);
    QGridLayout* m_grid = nullptr;
    int m_weapon = -1;
    int m_fencer = -1;                          // the fencer number shown, -1 for none
    int m_fencerItem = -1;                      // his place in m_fencers and in the fencer menu
    std::vector<confirm::FencerItem> m_fencers; // the weapon's fencers as the menu lists them
};

// The final-four window: the bracket of one weapon, its winners, scores and referees.
#pragma once

#include "core/entry/FinalFour.h"
#include "core/entry/Referees.h"
#include "gui/entry/EntryWindow.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class frmEnterFinal4 : public EntryWindow {
    Q_OBJECT
public:
    // Form_Load: the weapon menu, the bracket, the bronze switch and the export check.
    explicit frmEnterFinal4(QWidget* owner);
    ~frmEnterFinal4() override;

    void LoadNewMatchup();
    void lName_Click(int Index);
    void bClear_Click(int Index);
    void cbBronzeBout_Click();
    void ShowBronzeBout();
    void Score_Change(int Index);
    // Returns false when the save failed; the bracket then stays unsaved.
    bool bSave_Click();
    void bCancel_Click() { reject(); }
    void mWeapon_Click(int Index) override;
    void CheckWeaponMenu();
    void mRound_Click(int Index) override;
    void mSeed_Click();
    void bPrintScoresheets_Click();
    void bRef_Click(int Index);
    void LoadFinalFourReferees();

    const finalfour::Bracket& bracket() const { return m_bracket; }
    bool unsaved() const { return m_unsaved; }

    std::array<QLabel*, 22> lName{};
    std::array<QLineEdit*, 22> Score{};
    std::array<QPushButton*, 22> bClear{};
    std::array<QPushButton*, 22> bRef{};
    std::array<QLabel*, 22> lblRef{};
    QLabel* lWeaponName;
    QLabel* lRoundStrip;
    QLabel* lblBronze;
    QLabel* lblBronzeBracket;
    QCheckBox* cbBronzeBout;
    QPushButton* bPrintScoresheets;
    QPushButton* bSave;
    QPushButton* bCancel;

public slots:
    // Every closing passes the unsaved-changes question (Form_Unload).
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void layOutBracket(QVBoxLayout* layout);
    void connectCommands();
    void load();
    // The question before a change of weapon or round and before closing: false when the move stops.
    bool settleChanges();
    void setUnsaved(bool on);
    void showBracket();
    void focusScore(int k);
    bool takesClicks(int box) const;

    finalfour::Bracket m_bracket;
    bool m_unsaved = false;
    // The stored referee of each winner box's bout, NoReferee when none is stored.
    std::array<int, 22> m_boutReferee = [] {
        std::array<int, 22> none;
        none.fill(referees::NoReferee);
        return none;
    }();
};

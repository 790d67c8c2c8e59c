// The member chooser: which school, and in fencer mode which fencer, a schedule printout is for.
#pragma once

#include "core/printing/MemberSchedules.h"

#include <QDialog>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

class frmChooseOne : public QDialog {
    Q_OBJECT
public:
    // Form_Load: the schools with entries in the weapons; in fencer mode also the fencer list.
    frmChooseOne(QWidget* owner, std::vector<int> weapons, bool teamMode);

    // Shows the chooser modally. The answer is the school (or AllMembers) and, in fencer mode, the fencer
    // key (or AllMembers); in team mode the fencer is always AllMembers. Empty when cancelled, and when the
    // lists could not be read (the operator has been told).
    static std::optional<schedules::MemberChoice> choose(QWidget* owner, const std::vector<int>& weapons,
                                                         bool teamMode);

    bool loaded() const { return m_loaded; }
    // The reply as it stands: empty after Cancel.
    std::optional<schedules::MemberChoice> answer() const;

    void cTeam_Click();
    void cFencer_Click();
    void bRun_Click();
    void bCancel_Click();
    void mAbout_Click();

    QLabel* lblTeam;
    QComboBox* cTeam;
    QLabel* lblFencer;
    QComboBox* cFencer;
    QPushButton* bRun;
    QPushButton* bCancel;
    QAction* mRun;
    QAction* mExit;
    QAction* mAbout;

protected:
    // Esc is Cancel; the close box keeps the choice as it stands, as Run does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool FencerMode = false;
    std::vector<int> m_weapons;
    schedules::MemberChoice m_choice;
    bool m_cancelled = false;
    bool m_loaded = false;
};

// Entry of one dual matchup's nine bouts from its returned scoresheet.
#pragma once

#include "core/entry/DualMatchup.h"
#include "core/entry/Referees.h"
#include "gui/entry/EntryWindow.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ScoreFocusWatcher;

class frmEnterDual : public EntryWindow {
    Q_OBJECT
public:
    explicit frmEnterDual(QWidget* owner);
    ~frmEnterDual() override;

    void LoadNewMatchup();
    void ShowMatchupHeader();
    void FocusFirstScore();
    void bRefs_Click();

    void Score_GotFocus(int index);
    bool Score_LostFocus(int index); // false when the text was refused
    void Score_KeyUp(int index, int key, Qt::KeyboardModifiers mods);

    bool bSave_Click() { return save(true); } // false when nothing was stored
    void bNext_Click();
    void bPrev_Click();
    void bNextRound_Click();
    void bPrevRound_Click();
    void mStrip_Click(int index) override;
    void mRound_Click(int index) override;
    void mWeapon_Click(int index) override;
    void mFinalFour_Click();
    void mGoto_Click();
    void bCancel_Click();
    // Handles a key released anywhere in the window; true when it was one of the window's keys.
    bool Form_KeyUp(const QKeyEvent* e);

    void reject() override;

    QLabel* lWeaponName;
    QLabel* lRound;
    QLabel* lPool;
    QLabel* lStrip;
    QLabel* lMatchup;
    std::array<QLabel*, 6> lName{};
    std::array<QLabel*, 6> lNameB{};
    std::array<QLabel*, 6> lNameC{};
    std::array<QLineEdit*, 9> Score{};
    std::array<QLabel*, 9> lVictoryL{};
    std::array<QLabel*, 9> lVictoryR{};
    QLabel* Label1;
    QLabel* lblReferees;
    QPushButton* bRefs;
    QPushButton* bPrevRound;
    QPushButton* bPrev;
    QPushButton* bNext;
    QPushButton* bNextRound;
    QLabel* lRefNum;
    QPushButton* bSave;
    QPushButton* bCancel;

    quint8 RefGroup1 = 255; // the shown matchup's groups, smaller first: its referee row's key
    quint8 RefGroup2 = 255;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    QGridLayout* buildBouts();
    void buildButtons(QVBoxLayout* top);
    void connectCommands();
    // Form_Load: any database error here keeps the window from opening.
    void load();
    void focusFirstEnabledBox();
    // The matchup of curWeapon, curRound and curStripset; a database error is thrown.
    void readMatchup();
    void showMatchup(const DualMatchupView& view);
    std::array<QLabel*, 6>& namesOf(int subround);
    void setBoxEnabled(int i, bool on);
    // The text and winner marks of box i as the view holds them.
    void showBox(int i);
    void setUnsaved(bool on);
    bool unsaved() const { return m_unsaved; }
    // The unsaved-changes question and its answer; false when the move is to stop.
    bool settleChanges();
    // Settles the changes and hands over to the entry window of another kind of round.
    void handOver(int round);
    void syncMenuChecks();
    // Stores the matchup; `exportAfter`: the automatic export follows (not for the save a scanned Go To
    // makes, so the scan is not held up). False when nothing was stored.
    bool save(bool exportAfter);
    // "/" and Ctrl+B: save without the automatic export, then Go To; `scan` for the "/" of a scanner,
    // whose other keys follow.
    void saveAndGoTo(bool scan);

    ScoreFocusWatcher* m_watch = nullptr;
    BoutPositionTable m_positions;
    // The matchup shown: its fencers, and each box's text and winner as last checked. A save writes it.
    DualMatchupView m_view;
    bool m_unsaved = false;
    std::optional<referees::Pair> m_referees; // the stored referees; none while the matchup has no row
    int m_stripsWeapon = -1;
    int m_stripsRound = -1;
    bool m_closing = false;
    bool m_refocusPending = false;
    QString m_textOnFocus; // the box's text when it took the focus: an unchanged box is not checked
};

// Result entry of a first-round pool: the six fencers, the six-by-six grid of bout cells typed from
// the returned scoresheet, each fencer's totals, and the moves to other pools, weapons and rounds.
#pragma once

#include "core/entry/PoolGrid.h"
#include "core/entry/Referees.h"
#include "gui/entry/EntryWindow.h"

#include <QLineEdit>
#include <QSet>
#include <array>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class frmEnterPool;

// One bout cell: it lets only a result character in, and acts on a key release only when it also
// received that key's press (a release left over from a menu or another cell is not its own).
class PoolScoreBox : public QLineEdit {
    Q_OBJECT
public:
    PoolScoreBox(frmEnterPool* window, int index, QWidget* parent);
    int index() const { return m_index; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    frmEnterPool* m_window;
    int m_index;
    QSet<int> m_pressed;
};

class frmEnterPool : public EntryWindow {
    Q_OBJECT
public:
    explicit frmEnterPool(QWidget* owner);

    // The unsaved-data flag: 0 nothing to save, 1 save without asking, 2 edited.
    int DataToSave() const;

signals:
    void dataToSaveChanged(int flag);

public:
    // Handlers (public so tests can run them as the operator would).
    void lScore_KeyDown(int Index, int key);
    void lScore_KeyUp(int Index, int key, Qt::KeyboardModifiers mods);
    void mStrip_Click(int Index) override;
    void mWeapon_Click(int Index) override;
    void bNext_Click();
    void bPrev_Click();
    void mRound_Click(int Index) override;
    void bNextRound_Click();
    void mFinalFour_Click();
    void mGoto_Click();
    void bRefs_Click();
    void pressF5();

    // Controls, named as the window names them.
    QLabel* lWeaponName;
    QLabel* lRound;
    QLabel* lPool;
    QLabel* lStrip;
    QLabel* lMatchup;
    QLabel* lRefNum;
    QLabel* Label1;
    QLabel* lblReferees;
    QLabel* lRefresh;
    QPushButton* bRefs;
    QPushButton* bPrev;
    QPushButton* bNext;
    QPushButton* bPrevRound;
    QPushButton* bNextRound;
    std::array<QLabel*, PoolSize> lFencerName{};
    std::array<QLabel*, PoolSize> lTeam{};
    std::array<QLabel*, PoolSize> lVict{};
    std::array<QLabel*, PoolSize> lTS{};
    std::array<QLabel*, PoolSize> lTR{};
    std::array<QLabel*, PoolSize> lInd{};
    std::array<PoolScoreBox*, 56> lScore{}; // by 10 * row + column; the other indices are empty

    // The pool's group pair (smaller first), 255 and 255 when the schedule has no pairing.
    quint8 RefGroup1 = 255; // the shown pool's groups, smaller first: its referee row's key
    quint8 RefGroup2 = 255;
    bool SpecialOrder = false;

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    // Go To; `scan` when a scanner's "/" started it, whose other keys follow.
    void goTo(bool scan);
    void buildLayout();
    QGridLayout* buildGrid();
    QHBoxLayout* buildButtons();
    void connectCommands();
    void load();
    bool Form_Unload();
    void ShowPoolHeader();
    // The shown pool after a move; a database error is reported and leaves the grid empty and locked.
    void LoadPool();
    void readPool(); // throws a database error
    void showLoadedPool(const LoadedPool& pool);
    bool ComputePoolTotals(bool SaveAfter);
    void ClearPoolTotals();
    bool SavePoolIfNeeded(const QString& Reason, bool* declined = nullptr);
    bool savePool();
    void handOver(int round, bool editsDeclined);
    void setDataToSave(int flag);
    void moveFocus(int from, PoolMove move);
    bool canFocus(int x) const;
    void focusCell(int x);
    PoolCells gridCells() const;
    void syncMenuChecks();

    PoolPositions m_positions;                // the fencers shown at the six positions
    std::optional<referees::Pair> m_referees; // the stored referees; none while the pool has no row
    std::array<std::array<bool, PoolSize>, PoolSize> m_win{}; // the cells' winner tags
    int m_checkedWeapon = -1;
    int m_checkedStrip = -1;
    bool m_closeApproved = false;
    int m_dataToSave = 0;
};

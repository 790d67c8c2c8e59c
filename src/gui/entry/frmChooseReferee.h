// The referee chooser, and the calls through which a pool or dual window uses it.
//
// A pool or dual window holds its matchup's stored referees (nothing when the matchup has no row yet)
// and shows their names in lblReferees:
//   - after loading a matchup whose groups are g1, g2:
//         m_referees = matchupReferees::load(lblReferees, g1, g2, RefGroup1, RefGroup2);
//     and when no matchup was found: RefGroup1 = RefGroup2 = 255 and bRefs disabled;
//   - in bRefs_Click:  matchupReferees::choose(this, lblReferees, RefGroup1, RefGroup2, m_referees);
// The chooser is handed the numbers to preselect and returns the choice; it shows two lists unless
// curRound is 8 (the final four).
#pragma once

#include "core/entry/Referees.h"

#include <QDialog>
#include <optional>

class CFullDrop;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmChooseReferee : public QDialog {
    Q_OBJECT
public:
    // Form_Load: the caller's background, the numbers of `current` preselected, curRound.
    frmChooseReferee(QWidget* caller, const referees::Pair& current);

    // Shows the chooser modally; the pair chosen by "Save" (in the one-list layout the second is
    // NoReferee), empty when it was cancelled. The caller's window has the keyboard again afterwards.
    static std::optional<referees::Pair> Choose(QWidget* caller, const referees::Pair& current);
    const std::optional<referees::Pair>& chosen() const { return m_chosen; }

    void FillRefereeLists();
    void cbShowAll_Click();
    void bSave_Click();
    void bCancel_Click() { reject(); }
    void mAbout_Click();

    bool twoLists() const { return m_twoLists; }

    QComboBox* cReferee[2];
    QCheckBox* cbShowAll;
    QPushButton* bSave;
    QPushButton* bCancel;
    QAction* mSave;
    QAction* mExit;
    QAction* mAbout;

private:
    void buildLayout();
    void connectCommands();
    void load(QWidget* caller);
    bool preselect(int list, int number);

    bool m_twoLists = true;
    int m_unselected[2] = {255, 255}; // stored numbers that no item names
    CFullDrop* m_drop[2];
    referees::Pair m_current;
    std::optional<referees::Pair> m_chosen;
};

namespace matchupReferees {

// Shows the names of the pair's referees in the label ("<none>" when there are none).
void showNames(QLabel* lblReferees, const referees::Pair& pair);

// After a pool or dual matchup of the groups g1 and g2 was loaded: sets the sorted pair of groups,
// shows the stored referees' names and returns them (nothing when the matchup has no row yet).
std::optional<referees::Pair> load(QLabel* lblReferees, int g1, int g2, quint8& RefGroup1, quint8& RefGroup2);

// The "&Referees" button of a pool or dual window: the chooser preselecting `stored`, then the
// RefAssign row, `stored` and the names. Does nothing while no matchup is shown (RefGroup1 255).
// Returns true when a changed choice was stored.
bool choose(QWidget* window, QLabel* lblReferees, quint8 RefGroup1, quint8 RefGroup2,
            std::optional<referees::Pair>& stored);

} // namespace matchupReferees

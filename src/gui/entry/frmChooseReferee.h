// The referee chooser, and the calls through which an entry window uses it.
//
// Channel: the calling window owns a QLabel named "lblReferees" whose string property "Tag" holds
// "a,b" (pool or dual matchup: two referee numbers, 255 = none; empty when the matchup has no row) or
// "n" (one final-four bout). The chooser preselects from it and writes the choice back into it.
//
// A pool or dual window:
//   - after loading a matchup whose groups are g1, g2:
//         RefereeChannel::LoadMatchupReferees(lblReferees, g1, g2, RefGroup1, RefGroup2);
//     and when no matchup was found: RefGroup1 = RefGroup2 = 255 and bRefs disabled;
//   - in bRefs_Click:  RefereeChannel::StoreMatchupReferees(this, lblReferees, RefGroup1, RefGroup2);
// The chooser shows two lists unless CurRound is 8 (the final four).
#pragma once

#include <QDialog>

class CFullDrop;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmChooseReferee : public QDialog {
    Q_OBJECT
public:
    // Form_Load: reads CallingEntryForm (its background and its lblReferees) and CurRound.
    explicit frmChooseReferee(QWidget* owner);

    // Sets CallingEntryForm to caller and shows the chooser modally; true when the Tag changed.
    static bool Choose(QWidget* caller);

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
    QLabel* channel() const;
    bool preselect(int list, int number);
    bool m_twoLists = true;
    int m_unselected[2] = {255, 255}; // stored numbers that no item names
    CFullDrop* m_drop[2];
};

namespace RefereeChannel {

QString Tag(const QLabel* lblReferees);
void SetTag(QLabel* lblReferees, const QString& tag);

// The names of the referees in the Tag as the label's caption ("<none>" when there are none).
void ShowRefereeNames(QLabel* lblReferees);

// After a pool or dual matchup of the groups g1 and g2 was loaded: the sorted pair, the Tag, the names.
void LoadMatchupReferees(QLabel* lblReferees, int g1, int g2, quint8& RefGroup1, quint8& RefGroup2);

// The "&Referees" button of a pool or dual window: the chooser, then the RefAssign row and the names.
// Does nothing while no matchup is shown (RefGroup1 255). Returns true when a choice was stored.
bool StoreMatchupReferees(QWidget* window, QLabel* lblReferees, quint8 RefGroup1, quint8 RefGroup2);

} // namespace RefereeChannel

// The referee chooser, and the calls through which an entry window uses it.
//
// A pool or dual window keeps its matchup's referees in its label lblReferees: the names as the
// caption, the numbers as its "Tag" text "a,b" (255 = none; empty when the matchup has no row).
//   - after loading a matchup whose groups are g1, g2:
//         RefereeChannel::LoadMatchupReferees(lblReferees, g1, g2, RefGroup1, RefGroup2);
//     and when no matchup was found: RefGroup1 = RefGroup2 = 255 and bRefs disabled;
//   - in bRefs_Click:  RefereeChannel::StoreMatchupReferees(this, lblReferees, RefGroup1, RefGroup2);
// The chooser is handed the numbers to preselect and returns the choice; it shows two lists unless
// CurRound is 8 (the final four).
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
    // The referee pair chosen by "Save": in the one-list layout the second is NoReferee.
    struct Choice {
        int first = referees::NoReferee;
        int second = referees::NoReferee;
        // The numbers as a channel text ("a,b", or "a" in the one-list layout).
        QString tag(bool twoLists) const;
    };

    // Form_Load: the caller's background, the numbers of `current` ("a,b" or "n") preselected, CurRound.
    frmChooseReferee(QWidget* caller, const QString& current);

    // Shows the chooser modally; empty when it was cancelled.
    static std::optional<Choice> Choose(QWidget* caller, const QString& current);
    const std::optional<Choice>& chosen() const { return m_chosen; }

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
    bool preselect(int list, int number);
    bool m_twoLists = true;
    int m_unselected[2] = {255, 255}; // stored numbers that no item names
    CFullDrop* m_drop[2];
    QString m_current;
    std::optional<Choice> m_chosen;
};

namespace RefereeChannel {

QString Tag(const QLabel* lblReferees);
void SetTag(QLabel* lblReferees, const QString& tag);

// The names of the referees in the Tag as the label's caption ("<none>" when there are none).
void ShowRefereeNames(QLabel* lblReferees);

// After a pool or dual matchup of the groups g1 and g2 was loaded: the sorted pair, the Tag, the names.
void LoadMatchupReferees(QLabel* lblReferees, int g1, int g2, quint8& RefGroup1, quint8& RefGroup2);

// The "&Referees" button of a pool or dual window: the chooser, then the RefAssign row and the names.
// Does nothing while no matchup is shown (RefGroup1 255). Returns true when a changed choice was stored.
bool StoreMatchupReferees(QWidget* window, QLabel* lblReferees, quint8 RefGroup1, quint8 RefGroup2);

} // namespace RefereeChannel

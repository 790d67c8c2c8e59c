// What every result-entry window shares: the menu bar of weapons, rounds and strips, the About item,
// the unsaved-changes question, the weapon names and colour, Ctrl+1..6, and the keys of a scan kept
// for Go To.
#pragma once

#include "core/database/Db.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ErrorReports.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QKeyEvent;
class QMenuBar;
class frmChooseRefNum;

// Which menus a window has beyond the weapon and round menus, "&Tools" and "&Help".
struct EntryMenuLayout {
    bool save = false;       // "&File" holds "&Save" and a separator before "E&xit"
    bool strips = false;     // "&Strips" and "&Go To..."
    QString stripCaption;    // a strip item's caption until the strip names are read, "%1" the strip set + 1
    bool roundMoves = true;  // the round menu's "&Previous" and "&Next" act
    bool roundChecks = true; // the round items show the current round by a check
    bool seed = false;       // "S&eed" with "&Seed Finals"
};

class EntryWindow : public QDialog {
    Q_OBJECT
public:
    ~EntryWindow() override;

    QAction* mSave = nullptr;
    QAction* mExit = nullptr;
    std::array<QAction*, 6> mWeapon{};
    QAction* mPrevRound = nullptr;
    QAction* mNextRound = nullptr;
    std::array<QAction*, 7> mRound{};
    QAction* mFinalFour = nullptr;
    QAction* mPrevStrip = nullptr;
    QAction* mNextStrip = nullptr;
    std::array<QAction*, 4> mStrip{};
    QAction* mGoto = nullptr;
    QAction* mSeed = nullptr;
    QAction* mAutoDownload = nullptr;
    QAction* mAbout = nullptr;

    virtual void mWeapon_Click(int Index) = 0;
    virtual void mRound_Click(int Index) = 0;
    virtual void mStrip_Click(int /*Index*/) {}
    void mAbout_Click();
    // The round the window handed over to as it closed; none when the operator closed it.
    std::optional<int> handOverRound() const { return m_handOver; }
    // The keys typed after the Go To that handed over, up to the window's close and after it, for the
    // window that opens next; taken once.
    TypedKeys takeHandOverKeys();
    // Switches the automatic export and keeps the choice; the menu check follows.
    void mAutoDownload_Click();

protected:
    EntryWindow(QWidget* owner, const QString& name);

    // Makes `round` the current round and marks the window as handing over to it; the keys being kept
    // go on being kept, for the next window; the caller closes.
    void handOverTo(int round);
    // Keys handed over by the window that closed for this one: replayed once this window is active,
    // as replayTypedAhead() does, before any key typed while it opens, those typed to the owner
    // meanwhile included.
    void replayHandedOver(TypedKeys typedAhead);
    // Builds the menu bar into the window's top layout and connects the weapon, round and strip items.
    QMenuBar* buildMenus(const EntryMenuLayout& layout);
    // The weapon items take the names of the open championship; a database error is thrown.
    void loadWeaponNames();
    QString weaponName(int weapon) const;
    // Puts strip names into the strip items ("Strip &name") and keeps them for the headings.
    void showStripNames(const std::map<int, QString>& names);
    // The heading of a strip set: its item's caption without the mnemonic.
    QString stripHeading(int stripset) const;
    // The current weapon's colour as the window's background.
    void showWeaponColour();
    // Checks the item of `checked` and no other.
    template <size_t N> static void checkOnly(const std::array<QAction*, N>& items, int checked);

    // The unsaved-changes question: false when the operator cancels or the save asked for fails.
    bool settleChanges(bool unsaved, const std::function<bool()>& save);
    // Ctrl+1..6 chooses the weapon; true when the key was one of them.
    bool weaponKey(const QKeyEvent* e);

    // The keys of a scan: from here until they are taken, replayed or dropped every key meant for this
    // window is kept instead of delivered, so the digits after the "/" reach Go To and never a score cell.
    void beginTypeAhead();
    // The keys kept so far, in order, and the end of keeping; queued keys are taken first.
    std::vector<std::unique_ptr<QKeyEvent>> takeTypedAhead();
    // Ends keeping and drops what was kept (Go To did not open).
    void dropTypedAhead();
    // The window's part of the keeping; a window with its own filter calls it first.
    bool keepTypedAhead(QObject* watched, QEvent* event);
    // Go To's chooser, typed into with the keys kept since the "/" and then with every key typed for
    // this window or the chooser, in the order typed, until a key closes it; the number chosen, 0 when
    // cancelled. A key the window system still sends to this window while the chooser waits for the
    // keyboard is one Qt would drop (the window is blocked): it is taken where the window is first
    // asked about it. Keys typed after the one that closed the chooser stay kept for
    // replayTypedAhead().
    int runGoToChooser();
    // Once the window shows what Go To opened: the keys kept after the chooser closed go to the focused
    // control as typed, and keeping ends.
    void replayTypedAhead();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Takes what the window system still holds for the owner before the window blocks it, and starts
    // replaying the keys handed over; a window with its own showEvent calls this first.
    void showEvent(QShowEvent* event) override;

private:
    std::array<QString, 6> m_weaponNames; // as the championship names them; empty until read
    std::map<int, QString> m_stripNames;  // strip set -> name, as last put into the strip items
    QString m_stripCaption;               // the strip items' caption until a name is read
    std::optional<int> m_handOver;
    void feedChooser();
    void replayWhenActive(int tries);
    bool m_typingAhead = false;
    bool m_keepOwnersKeys = false; // keys typed to the owner's window are kept too (a hand-over)
    bool m_replayOnShow = false;   // keys were handed over: replayed once the window shows
    std::vector<std::pair<QWidget*, int>> m_releasesMade; // window and key of releases kept with their press
    std::vector<std::unique_ptr<QKeyEvent>> m_typedAhead;
    QPointer<frmChooseRefNum> m_chooser; // Go To's chooser while it runs
    bool m_chooserRunning = false;       // its loop runs, so a key may close it
    bool m_feeding = false;
    const QEvent* m_feedingKey = nullptr;            // the key being handed to the chooser passes the keeping
    std::deque<std::unique_ptr<QKeyEvent>> m_replay; // kept keys not yet handed to a control
};

template <size_t N> void EntryWindow::checkOnly(const std::array<QAction*, N>& items, int checked) {
    for (size_t i = 0; i < N; ++i)
        if (items[i]) items[i]->setChecked(int(i) == checked);
}

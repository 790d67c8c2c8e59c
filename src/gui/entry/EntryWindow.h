// What every result-entry window shares: the menu bar of weapons, rounds and strips, the About item,
// the unsaved-changes question, the weapon names and colour, Ctrl+1..6, and Go To's chooser fed with
// the keys of a scan.
#pragma once

#include "core/database/Db.h"
#include "gui/app/ErrorReports.h"
#include "gui/entry/ScanKeys.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QKeyEvent;
class QMenuBar;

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
    // Shows the window and returns once it is closed: modal for the operator, a window blocked for Qt
    // for none (see ScanKeys::run).
    int exec() override;
    // Switches the automatic export and keeps the choice; the menu check follows.
    void mAutoDownload_Click();

protected:
    EntryWindow(QWidget* owner, const QString& name);

    // Makes `round` the current round and marks the window as handing over to it; the keys being held
    // go to the next entry window; the caller closes.
    void handOverTo(int round);
    // The holder of a scan's keys: the entry loop's, or the window's own when it runs alone.
    ScanKeys& keys() { return *m_keys; }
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

    // Go To's chooser, above this window and typed into with the keys held since the "/" and then with
    // every key typed, in the order typed, until a key closes it; the number chosen, 0 when cancelled.
    // Keys typed after the one that closed it stay held.
    int runGoToChooser();

private:
    std::array<QString, 6> m_weaponNames; // as the championship names them; empty until read
    std::map<int, QString> m_stripNames;  // strip set -> name, as last put into the strip items
    QString m_stripCaption;               // the strip items' caption until a name is read
    std::optional<int> m_handOver;
    std::unique_ptr<ScanKeys> m_ownKeys; // when no entry loop runs
    ScanKeys* m_keys = nullptr;
};

template <size_t N> void EntryWindow::checkOnly(const std::array<QAction*, N>& items, int checked) {
    for (size_t i = 0; i < N; ++i)
        if (items[i]) items[i]->setChecked(int(i) == checked);
}

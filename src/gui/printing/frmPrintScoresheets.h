// The scoresheet window: for one weapon, the pool, dual and final-four scoresheets of the ticked
// rounds and bouts, all strip sets or one.
#pragma once

#include "core/printing/ScoresheetJobs.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

class frmPrintScoresheets : public QDialog {
    Q_OBJECT
public:
    // Form_Load: the weapon names, the medal-bout caption, the print controls and the current weapon.
    // Throws db::Error when the weapons cannot be read: the window does not open.
    explicit frmPrintScoresheets(QWidget* owner);
    ~frmPrintScoresheets() override;

    // Prints everything ticked, for all strip sets or the one given, then unticks everything.
    void PrintAll(std::optional<int> stripset = std::nullopt);
    void UpdatePrintControls();

    void mWeapon_Click(int Index);
    void bDayOne_Click();
    void bDayTwo_Click();
    void bFinalFour_Click();
    void mStrip_Click(int Index);
    void bStrip_Click(int Index) { mStrip_Click(Index); }
    void bPrint_Click();
    void bExit_Click() { reject(); }
    void mAbout_Click();

    // The weapon shown.
    int weapon() const;
    // What the ticks ask for now, for the strip-set limit given.
    ScoresheetChoice choice(std::optional<int> stripset) const;

    // Where the jobs of a print command go: the page layouts of the sheets.
    using PrintJobs = std::function<void(QWidget* owner, const std::vector<ScoresheetJob>& jobs)>;
    static PrintJobs Print;
    // The day the sheets are printed on; tests set it.
    static std::function<QDate()> Today;

    QAction* mPrint;
    QAction* mExit;
    QMenu* mWeaponHdr;
    std::array<QAction*, 6> mWeapon{};
    QMenu* mStripHdr;
    std::array<QAction*, 4> mStrip{};
    QAction* mAbout;
    QLabel* lWeaponName;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    std::array<QCheckBox*, 7> cbRound{};
    std::array<QCheckBox*, 2> cbFinalFour{};
    QPushButton* bDayOne;
    QPushButton* bDayTwo;
    QPushButton* bFinalFour;
    std::array<QPushButton*, 4> bStrip{};
    QCheckBox* cbTomorrow;
    QPushButton* bPrint;
    QPushButton* bExit;

protected:
    // Form_KeyUp: Ctrl+1 to Ctrl+6 choose the weapon, whichever control has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* buildMenus();
    void buildLayout();
    void connectCommands();
    void load();
    void toggleAll(int first, int last);
    // Whether the ticks ask for anything, and whether they allow printing one strip set alone.
    bool canPrint() const;
    bool stripsChoosable() const;
    QString weaponName() const;

    int m_weapon = -1; // -1 until the first weapon is applied
    std::array<QString, 6> m_weaponNames;
};

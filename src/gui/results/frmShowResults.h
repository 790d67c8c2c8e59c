// The results window: a weapon's individual standings and the three team tables, both from the
// standings service; the hub from which printing and result files start.
#pragma once

#include "core/results/ResultsRequests.h"
#include "core/results/Standings.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class IndividualStandingsModel;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableView;
class TeamTableModel;

class frmShowResults : public QDialog {
    Q_OBJECT
public:
    // Form_Load: the weapon menu, the team headings, the Xtra column, the override list, the weapon
    // bar on curWeapon.
    explicit frmShowResults(QWidget* owner);

    // Where the override workbook's rows come in: given the options, it fills OverrideList and the
    // workbook rows and tells what a sheet left out. Unset, every weapon is computed from the database.
    static std::function<void(standings::Options&)> LoadOverrideWorkbook;

    void Form_Activate();
    void ShowStandings(int Index);
    void RankTeamGrid();
    void hsReport_Change(int Index);
    void tabCategory_Click();
    void mWeapon_Click(int Index);
    void fpResults_DblClick(int Index, int Col, int Row); // Row 0 is the heading row
    // The team grid's Xtra cell was left with this text: checked, stored and ranked again.
    void fpResults_LeaveCell(int Row, const QString& text);
    void mRCCopyClip_Click(int Index);
    // "&Download": the download dialog, then the result file beside the database.
    void bDownload_Click();
    // Form_KeyUp: Ctrl+1 to Ctrl+6 (main row or keypad) show weapons 0 to 5, from the Team tab too
    // (which then gives way to the Individual tab).
    bool Form_KeyUp(const QKeyEvent* e);
    void bExit_Click() { accept(); }
    // The printed results run: 0 "&Print", 1 "&Grid Only".
    void bPrint_Click(int Index);
    void mAbout_Click();

    // What the printed results run reads of the window, and how it keeps the operator out meanwhile.
    int currentWeapon() const { return m_weapon; } // the weapon on the weapon bar
    int currentTab() const { return m_tab; }       // 0 "&Individual", 1 "&Team"
    // Greys the window's commands and holds the grids' drawing while on; off puts each back as it was.
    void setBusy(bool on);

    // The options with the override workbook as its file is now: a changed file is read again first.
    const standings::Options& options();
    const standings::IndividualStandings& individual() const { return m_individual; }
    const standings::TeamTable& teams() const { return m_teams; }
    // The last print run's choice ("&Grid Only" included) and the letterhead answer of the last "&Print".
    const std::optional<standings::PrintChoice>& printChoice() const { return m_printChoice; }
    bool printOnLetterhead() const { return m_printOnLetterhead; }
    // The round status of the weapon printed last, as its bout table was headed.
    const QString& reportTitle() const { return m_reportTitle; }

    QLabel* lReportName;
    QLabel* lLastRound;
    QLabel* Label1;
    QTabWidget* tabCategory;
    std::array<QTableView*, 2> fpResults{};
    std::array<QScrollBar*, 2> hsReport{};
    std::array<QPushButton*, 2> bPrint{};
    QPushButton* bDownload;
    QPushButton* bExit;
    std::array<QAction*, 2> mPrint{};
    QAction* mDownload;
    QAction* mExit;
    QMenu* mWeaponHdr;
    std::array<QAction*, 6> mWeapon{};
    QAction* mAbout;
    QMenu* mRClickmnu;
    QAction* mRCCopyClip;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void buildLayout();
    QWidget* buildMenus();
    void connectCommands();
    void load();
    void fillIndividualGrid();
    void fillTeamGrid();
    void sizeColumns(int index);
    void fitToTables();
    void showCopyMenu(int index, const QPoint& pos);

    IndividualStandingsModel* m_individualModel = nullptr;
    TeamTableModel* m_teamModel = nullptr;
    standings::Options m_options;
    standings::IndividualStandings m_individual;
    standings::TeamTable m_teams;
    int m_weapon = 0;
    int m_teamKind = 0;
    int m_tab = 0;
    bool m_lastFailed = false;
    bool m_busy = false;
    bool m_fitted = false;
    bool m_individualFilled = false; // the individual grid shows m_individual's rows
    std::vector<std::pair<QPointer<QWidget>, bool>> m_heldWidgets;
    std::vector<std::pair<QPointer<QAction>, bool>> m_heldActions;
    std::optional<standings::PrintChoice> m_printChoice;
    bool m_printOnLetterhead = false;
    QString m_reportTitle;
};

// The results window: a weapon's individual standings and the three team tables, both from the
// standings service; the hub from which printing and result files start.
#pragma once

#include "core/results/ResultsRequests.h"
#include "core/results/Standings.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;

class frmShowResults : public QDialog {
    Q_OBJECT
public:
    // Form_Load: weapons, the Xtra column, the override list, the weapon bar on CurWeapon.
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
    // Form_KeyUp: Ctrl+1 to Ctrl+6 (main row or keypad) show weapons 0 to 5.
    bool Form_KeyUp(const QKeyEvent* e);
    void bExit_Click() { accept(); }
    // The printed results run: 0 "&Print", 1 "&Grid Only".
    void bPrint_Click(int Index);
    void mAbout_Click();

    // While the export run or the awards-data builder steps through the weapons (the tab control's
    // Tag "-1"), the standings leave the pointer and the colour alone.
    void setStepping(bool on) { m_stepping = on; }

    // The options with the override workbook as its file is now: a changed file is read again first.
    const standings::Options& options();
    const standings::IndividualStandings& individual() const { return m_individual; }
    const standings::TeamTable& teams() const { return m_teams; }
    std::array<QString, 7> WeaponNames{};
    std::array<QString, 7> WeaponAbbreviations{};
    QString OverrideList;
    QString ReportTitle;
    bool PrintOnLetterhead = false; // the letterhead answer of the last "&Print" run
    std::optional<standings::PrintChoice> printChoice;
    std::optional<standings::DownloadChoice> downloadChoice;

    QLabel* lReportName;
    QLabel* lLastRound;
    QLabel* Label1;
    QTabWidget* tabCategory;
    std::array<QTableWidget*, 2> fpResults{};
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
    void done(int r) override;

private:
    void fillIndividualGrid();
    void fillTeamGrid();
    void showCopyMenu(int index, const QPoint& pos);
    standings::Options m_options;
    standings::IndividualStandings m_individual;
    standings::TeamTable m_teams;
    bool m_stepping = false;
    bool m_filling = false;
    bool m_lastFailed = false;
};

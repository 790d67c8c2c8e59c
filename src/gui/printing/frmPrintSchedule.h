// The schedule printing window: the weapons to print, and the commands that print group assignments,
// schedules, announcer sheets, day strip grids and the competitor and team schedules.
#pragma once

#include "core/printing/ScheduleRuns.h"

#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

class frmPrintSchedule : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintSchedule(QWidget* owner);

    // Where the sheets of a print command go: laid out and printed on the print target, each sheet one
    // job. Tests put a stand-in here.
    using PrintJobs = std::function<void(QWidget* owner, const std::vector<schedules::ScheduleJob>& jobs)>;
    static PrintJobs Print;

    // The weapon captions from the database; false when they could not be read (the operator was told).
    bool Form_Load();
    bool loaded() const { return m_loaded; }

    void cbWeapon_Click(int index);
    void bGender_Click(int index);
    void bPrint_Click(int index);
    void mPrint_Click(int index) { bPrint_Click(index); }
    void bPrintReferee_Click(int index);
    void bPrintCompetitor_Click();
    void mPrintCompetitor_Click() { bPrintCompetitor_Click(); }
    void bPrintTeam_Click();
    void mPrintTeam_Click() { bPrintTeam_Click(); }
    void bExit_Click();
    void mAbout_Click();
    void UpdateScheduleButtons();

    // The ticked weapons, ascending.
    std::vector<int> tickedWeapons() const;
    std::vector<schedules::WeaponRef> tickedWeaponRefs() const;

    QLabel* lTitle;
    QCheckBox* cbWeapon[6];
    QPushButton* bGender[3];
    QPushButton* bPrint[5] = {}; // 1 to 4
    QPushButton* bPrintReferee[2];
    QPushButton* bPrintCompetitor;
    QPushButton* bPrintTeam;
    QPushButton* bExit;
    QMenu* mPrintMenu; // the "&Print" submenu
    QAction* mPrint[4];
    QAction* mPrintCompetitor;
    QAction* mPrintTeam;
    QAction* mExit;
    QAction* mAbout;

protected:
    // The typed digits 1 to 6 toggle a weapon box whichever control has the focus (none of them takes
    // digits), and go on as typed.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildMenus();
    void buildLayout();
    void connectCommands();
    void load();
    void deliver(const schedules::ScheduleRun& run);
    void printJobs(const std::vector<schedules::ScheduleJob>& jobs);
    bool m_loaded = false;
};

// The main window: the root of all navigation.
#pragma once

#include <QMainWindow>

class QPushButton;
class QAction;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();

    // Opens the file as the current championship; on failure no database is open.
    void OpenChampionshipDatabase(const QString& path);
    // Builds a new file and opens it; on failure no database is open.
    void CreateNewDatabase(const QString& FileName);

    void bEnterResults_Click();
    void bCalculateResults_Click();
    void bConfirm_Click();
    void bEditRosters_Click();
    void bUnreported_Click();
    void bPrintSchedule_Click();
    void bPrintScoresheets_Click();
    void bUtilities_Click();
    void bExit_Click();
    void mExit_Click() { bExit_Click(); }
    void mAbout_Click();
    void mOpen_Click();
    void mNew_Click();
    void mPrintSetup_Click();

    // Asked of the connection: the buttons only show it.
    bool databaseIsOpen() const;

    QPushButton* bEnterResults;
    QPushButton* bEditRosters;
    QPushButton* bUnreported;
    QPushButton* bPrintScoresheets;
    QPushButton* bPrintSchedule;
    QPushButton* bCalculateResults;
    QPushButton* bConfirm;
    QPushButton* bUtilities;
    QPushButton* bExit;
    QAction* mOpen;
    QAction* mNew;
    QAction* mPrintSetup;
    QAction* mExit;
    QAction* mAbout;

protected:
    bool event(QEvent* e) override;

private:
    void setDatabaseButtons(bool enabled);
    void afterFileCommand();
};

// The overview of unreported results: one three-state box per weapon, round and strip set.
#pragma once

#include <QDialog>
#include <map>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

class frmFindMissing : public QDialog {
    Q_OBJECT
public:
    // Form_Load: the headings, then every box.
    explicit frmFindMissing(QWidget* owner);

    void RefreshReportedGrid();
    void CheckRoundReported(int w, int r);
    // Opens the entry window of the box's pool or matchup, then recomputes the boxes.
    void cbReported_MouseDown(int Index);
    void bReturn_Click() { accept(); }
    void mAbout_Click();

    // Index 100 * weapon + 10 * round + strip set.
    std::map<int, QCheckBox*> cbReported;
    std::map<int, QLabel*> lWeaponName;
    std::map<int, QLabel*> lStripSetHdr;
    std::map<int, QLabel*> lStripSet; // 10 * weapon + strip set
    std::map<int, QLabel*> lRound;    // 1 to 7
    QPushButton* bReturn;
    QAction* mExit;
    QAction* mAbout;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectCommands();
    void load();
};

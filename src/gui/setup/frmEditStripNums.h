// The strip names of the 24 strip sets, each "n" or "first-day name (second-day name)".
#pragma once

#include <QDialog>
#include <map>

class QAction;
class QLineEdit;
class QPushButton;

class frmEditStripNums : public QDialog {
    Q_OBJECT
public:
    explicit frmEditStripNums(QWidget* owner);
    bool loaded() const { return m_loaded; }

    void Form_Load();
    void bClear_Click();
    enum class SaveOutcome { Saved, Declined, Refused };
    // Saved closes the window; Declined is Cancel to "Are you sure?"; Refused keeps the edits on screen.
    SaveOutcome bSave_Click();
    void bCancel_Click();
    void mAbout_Click();

    // By index 10 x weapon + strip set.
    std::map<int, QLineEdit*> tStripName;
    QPushButton* bClear;
    QPushButton* bSave;
    QPushButton* bCancel;
    QAction* mSave;
    QAction* mExit;
    QAction* mClear;
    QAction* mAbout;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Whether the boxes hold edits not yet saved, shown by "&Save" and its menu item.
    void setChanged(bool on);
    std::map<int, QString> boxTexts() const;
    bool m_loaded = false;
    bool m_unsaved = false;
};

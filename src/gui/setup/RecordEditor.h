// The window shared by the record editors of schools, regions and referees: moving between keys,
// adding, deleting, clearing, the save step with its question, Enter as Tab and Esc as Exit.
#pragma once

#include "core/setup/RecordEditor.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    // False when the window could not read its table: it is then not shown.
    bool loaded() const { return m_loaded; }
    const recordeditor::Cursor& cursor() const { return *m_cursor; }
    int CurRecord() const { return m_cursor ? m_cursor->current() : 0; }
    int MaxRecord() const { return m_cursor ? m_cursor->maxRecord() : 0; }
    // The boxes hold edits that are not saved; "&Save" is enabled while they do.
    bool changed() const { return m_unsaved; }

    // The save step: true when the caller may go on with its move or close.
    bool SaveIfChanged(bool AskFirst);

    void bFirst_Click();
    void bPrev_Click();
    void bNext_Click();
    void bLast_Click();
    void bAdd_Click();
    void bDelete_Click();
    void bClear_Click();
    void bSave_Click();
    void bExit_Click();
    void mAbout_Click();

    QPushButton* bFirst;
    QPushButton* bPrev;
    QPushButton* bNext;
    QPushButton* bLast;
    QPushButton* bAdd;
    QPushButton* bDelete;
    QPushButton* bClear;
    QPushButton* bSave;
    QPushButton* bExit;
    QAction* mSave;
    QAction* mExit;
    QAction* mAbout;

protected:
    // noun names the record in messages ("school").
    RecordEditor(QWidget* owner, const QString& objectName, const QString& caption, const QString& noun);

    // Adds the menus to the window's layout (first) and the buttons below the boxes (last).
    void addMenus(QBoxLayout* layout);
    void addButtons(QBoxLayout* layout);
    // A text box of the record: a change counts as unsaved; Enter acts as Tab.
    void watchTextBox(QLineEdit* box);
    // Whether the boxes hold unsaved edits, shown by "&Save" and its menu item.
    void setChanged(bool on);
    // Opens the cursor on the table's highest key and shows the first record.
    void open(recordeditor::KeyRules rules, std::optional<int> storedMax);
    // The enabled states of the moves for the record shown; last, nothing counts as unsaved.
    void applyButtons(bool rowExists, bool deletable);
    // Shows CurRecord; a read the database refuses is reported and leaves the boxes as they are.
    void refresh();

    // ---- what each editor supplies ----
    virtual void showRecord() = 0; // fills the boxes and calls applyButtons()
    virtual std::vector<std::pair<QString, QString>> requiredTexts() const = 0;
    virtual void writeRecord() = 0; // may throw db::Error
    virtual void deleteRecord() = 0;
    virtual QString deleteQuestion() const = 0;
    virtual QString deleteTitle() const = 0;
    virtual void clearBoxes() = 0;

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    bool m_loaded = false;

private:
    void move(const std::function<void(recordeditor::Cursor&)>& step);

    std::optional<recordeditor::Cursor> m_cursor;
    QString m_noun;
    bool m_unsaved = false;
};

// The competitors of each weapon: the roster view and the group view with the draw.
#pragma once

#include "core/setup/BoutOrder.h"
#include "core/setup/Draw.h"
#include "core/setup/Roster.h"

#include <QDialog>
#include <array>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

class frmEditRosters : public QDialog {
    Q_OBJECT
public:
    // Roster grid columns (0-based).
    enum Column {
        colFName,
        colLName,
        colSchool,
        colExcluded,
        colHTMLName,
        colAddlText,
        colWarnings,
        ColumnCount
    };

    explicit frmEditRosters(QWidget* owner);
    ~frmEditRosters() override;

    void mWeapon_Click(int Index);
    void fpRoster_Change(int Col, int Row);
    void bSave_Click();
    void bResetHTML_Click();
    void bCancel_Click();
    void bMakeGroups_Click();
    void LoadGroups();
    void bRerandomize_Click();
    void lName_Click(int Index);
    void bExpand_Click();
    void mGenerate_Click();
    void mAbout_Click();
    // Prints the list of competitors of the whole championship.
    void bPrint_Click();
    // Proposes the pool order types, lets the operator choose and rebuilds the weapon's bout order.
    bool BuildBoutOrder();
    QString TeamAbbrevOfSlot(int k) const;

    int weapon() const;
    bool inGroupView() const { return m_groupView; }
    bool rosterChanged() const { return m_rosterChanged; }
    bool groupsChanged() const { return m_groupsChanged; }
    // The fencer number in slot k, -1 when empty.
    int slotFencer(int k) const;
    QComboBox* cellCombo(int row, int col) const;
    // The rows as a save takes them: the grid's texts and choices with each row's fencer number,
    // school code and change mark.
    std::vector<RosterRow> rosterRows() const;

    // The random source of the draw; a test may seed it.
    RandomSource Random;

    QTableWidget* fpRoster;
    QLabel* lWeaponName;
    QPushButton* bResetHTML;
    QPushButton* bMakeGroups;
    QPushButton* bRerandomize;
    QPushButton* bPrint;
    QPushButton* bSave;
    QPushButton* bCancel;
    QToolButton* bExpand;
    QAction* mPrint;
    QAction* mSave;
    QAction* mExit;
    QAction* mWeapon[6];
    QMenu* mTools;
    QAction* mGenerate;
    QAction* mAbout;
    QWidget* groupView;
    QLabel* lGroupName[8];
    QLabel* lName[24];
    QLabel* shRegion[24];
    QLabel* lblSibling[5];

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The fencer, caption and region circle of a group slot; fencer -1 for an empty slot.
    struct Slot {
        int fencer = -1;
        QString caption;
        quint32 regionColor = 0xFFFFFF;
    };

    void buildLayout();
    QTableWidget* buildRosterGrid();
    QWidget* buildGroupView();
    void connectCommands();
    void load();
    void loadWeapon(const std::vector<RosterRow>& rows);
    void setRow(int row, const RosterRow& r);
    bool saveRoster();
    bool saveGroups();
    bool ensureRosterSaved();
    // Asks the "Save Changes" question; false when the operator cancels or a save fails. No drops
    // the changes asked about, but keepRosterOnNo leaves the roster rows pending.
    bool resolveUnsaved(bool bothViews, bool keepRosterOnNo = false);
    // The view shown holds changes that are not saved.
    bool shownViewChanged() const;
    void updateSaveEnabled();
    // Ends an edit still open in the roster grid, so its text counts as a change.
    void commitOpenCell();
    void clearSlot(int k);
    void setSlot(int k, const QString& caption, int fencer, quint32 regionColor);
    void showSlot(int k);
    void setSlotBack(int k, quint32 bgr);
    void setCircle(int k, quint32 bgr);
    void setExpanded(bool expanded);
    PoolTypes chooseBoutOrders();

    std::optional<int> m_weapon; // none until the first weapon is shown
    std::array<Slot, 24> m_slots;
    std::array<RosterRow, 24> m_rows; // the rows as loaded, with the school and mark of each edit
    bool m_loading = false;
    bool m_rosterChanged = false;
    bool m_groupsChanged = false;
    bool m_groupView = false;
    bool m_expanded = false;
    qint16 m_selectedSlot = -1;
    std::map<int, int> m_regionOfTeam;
    std::vector<std::pair<QString, int>> m_schools; // abbreviation, code
};

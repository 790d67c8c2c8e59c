// Each weapon's background colour on this workstation and its "Override Results" mark.
#pragma once

#include <QDialog>
#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

class frmColors : public QDialog {
    Q_OBJECT
public:
    explicit frmColors(QWidget* owner);
    bool loaded() const { return m_loaded; }

    void Form_Load();
    void lWeaponColor_DblClick(int Index);
    // The right button opens the menu with "Restore &Default" for the box; other buttons do nothing.
    void lWeaponColor_MouseUp(int Index, Qt::MouseButton Button, const QPoint& globalPos);
    void mRCRestore_Click();
    void cbOverride_Click(int Index);
    // True when everything was written (the window then closes).
    bool bSave_Click();
    void bCancel_Click();

    // The colour a box shows, 0xBBGGRR.
    qint32 boxColor(int w) const { return m_boxColor[size_t(w)]; }

    std::array<QLabel*, 6> lWeaponName{};
    std::array<QLabel*, 6> lWeaponColor{};
    std::array<QCheckBox*, 6> cbOverride{};
    QPushButton* bSave;
    QPushButton* bCancel;
    QMenu* mRClickmnu;
    QAction* mRCRestore;

protected:
    void reject() override; // Esc, "Close" and the close box
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setBoxColor(int w, qint32 bgr);
    // Whether the window holds changes not yet saved, shown by "&Save".
    void setUnsaved(bool on);
    bool m_loaded = false;
    bool m_unsaved = false;
    bool m_closing = false;
    std::array<qint32, 6> m_boxColor{};
};

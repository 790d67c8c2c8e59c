#include "gui/setup/frmColors.h"

#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/WeaponColors.h"
#include "gui/app/ColorDialog.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

frmColors::frmColors(QWidget* owner) : QDialog(owner) {
    setObjectName("frmColors");
    setWindowTitle("Assign Weapon Colors");
    auto* layout = new QVBoxLayout(this);
    auto* help = new QLabel("To change the background color for a weapon, double-click on the color box. To "
                            "restore the color to the default, right-click on the color box.",
                            this);
    help->setWordWrap(true);
    layout->addWidget(help);
    auto* grid = new QGridLayout;
    for (int w = 0; w < 6; ++w) {
        lWeaponName[size_t(w)] = PlainLabel(this, QStringLiteral("lWeaponName%1").arg(w));
        lWeaponName[size_t(w)]->setAlignment(Qt::AlignCenter);
        grid->addWidget(lWeaponName[size_t(w)], 0, w);
        auto* box = PlainLabel(this, QStringLiteral("lWeaponColor%1").arg(w));
        box->setFixedSize(65, 65); // 975 twips
        box->setFrameShape(QFrame::Box);
        // Needed for the colour to show: setBoxColor() changes the palette's Window colour, which
        // a label paints only when it fills its background.
        box->setAutoFillBackground(true);
        // The boxes take the focus too, so a colour can be chosen (Enter, Space) or restored (the menu
        // key, Shift+F10) without the mouse.
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
        lWeaponColor[size_t(w)] = box;
        grid->addWidget(box, 1, w, Qt::AlignCenter);
        auto* heading = new QLabel("Override Results", this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 2, w);
        cbOverride[size_t(w)] = new QCheckBox(this);
        cbOverride[size_t(w)]->setObjectName(QStringLiteral("cbOverride%1").arg(w));
        grid->addWidget(cbOverride[size_t(w)], 3, w, Qt::AlignCenter);
        connect(cbOverride[size_t(w)], &QCheckBox::toggled, this, [this, w] { cbOverride_Click(w); });
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    bSave = NamedButton(this, "bSave", "&Save");
    bCancel = NamedButton(this, "bCancel", "Close");
    // Keeps Enter on a check box or colour box from pressing either button.
    bSave->setAutoDefault(false);
    bCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(bSave);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    mRClickmnu = new QMenu("RightClickMenu", this);
    mRClickmnu->setObjectName("mRClickmnu");
    mRCRestore = NamedAction(mRClickmnu, "Restore &Default", "mRCRestore");
    connect(mRCRestore, &QAction::triggered, this, &frmColors::mRCRestore_Click);
    connect(bSave, &QPushButton::clicked, this, [this] { bSave_Click(); });
    connect(bCancel, &QPushButton::clicked, this, &frmColors::bCancel_Click);
    // Comes last because ticking a check box here already calls cbOverride_Click(), which needs
    // bSave to exist.
    Form_Load();
}

void frmColors::Form_Load() {
    const auto& c = Ctx();
    for (int w = 0; w < 6; ++w)
        setBoxColor(w, c.weaponColor[size_t(w)]);
    try {
        for (const weaponcolors::WeaponRow& row : weaponcolors::ReadWeapons(Ctx().dbConn)) {
            if (row.weapon < 0 || row.weapon > 5) continue;
            lWeaponName[size_t(row.weapon)]->setText(row.name);
            cbOverride[size_t(row.weapon)]->setChecked(row.override);
        }
        m_loaded = true;
    } catch (const db::Error& e) {
        m_loaded = false;
        reportDatabaseError(e, "The weapons could not be read.");
    }
    setUnsaved(false);
}

void frmColors::setUnsaved(bool on) {
    m_unsaved = on;
    bSave->setEnabled(on);
}

// Keeps the number beside the palette, since Save writes m_boxColor and not what is painted. In
// 0xBBGGRR order 0x0000FF is red.
void frmColors::setBoxColor(int w, qint32 bgr) {
    m_boxColor[size_t(w)] = bgr;
    QPalette p = lWeaponColor[size_t(w)]->palette();
    p.setColor(QPalette::Window, colorFromBgr(quint32(bgr)));
    lWeaponColor[size_t(w)]->setPalette(p);
}

void frmColors::lWeaponColor_DblClick(int Index) {
    const quint32 chosen = ColorDialogs::chooseColor(this, quint32(m_boxColor[size_t(Index)]));
    if (!weaponcolors::IsPermittedColor(chosen)) {
        MsgBox("Black is not a permitted color.", MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning);
        return;
    }
    setBoxColor(Index, qint32(chosen & 0xFFFFFF));
    if (m_boxColor[size_t(Index)] != Ctx().weaponColor[size_t(Index)]) setUnsaved(true);
}

void frmColors::lWeaponColor_MouseUp(int Index, Qt::MouseButton Button, const QPoint& globalPos) {
    if (Button != Qt::RightButton) return;
    // popup() returns before anything is picked, so the action itself carries the box's index to
    // mRCRestore_Click().
    mRCRestore->setData(Index);
    mRClickmnu->popup(globalPos);
}

void frmColors::mRCRestore_Click() {
    const int w = mRCRestore->data().toInt();
    if (w < 0 || w > 5) return;
    setBoxColor(w, Ctx().defaultWeaponColor[size_t(w)]);
    setUnsaved(true);
}

void frmColors::cbOverride_Click(int) {
    setUnsaved(true);
}

bool frmColors::bSave_Click() {
    std::array<bool, 6> marks{};
    for (int w = 0; w < 6; ++w)
        marks[size_t(w)] = cbOverride[size_t(w)]->isChecked();
    try {
        weaponcolors::Save(Ctx().dbConn, m_boxColor, marks);
    } catch (const db::Error& e) {
        // Nothing was written; the window keeps its changes.
        reportDatabaseError(e, "The override marks could not be saved.");
        return false;
    }
    setUnsaved(false);
    m_closing = true;
    done(QDialog::Accepted);
    return true;
}

void frmColors::bCancel_Click() {
    reject();
}

void frmColors::reject() {
    if (m_closing) return;
    if (m_unsaved) {
        const MessageBoxes::Answer answer = MessageBoxes::askSaveChanges(true);
        if (answer == MessageBoxes::Answer::Cancel) return;
        if (answer == MessageBoxes::Answer::Yes) {
            bSave_Click();
            return;
        }
    }
    m_closing = true;
    QDialog::reject();
}

bool frmColors::eventFilter(QObject* watched, QEvent* e) {
    for (int w = 0; w < 6; ++w) {
        if (watched != lWeaponColor[size_t(w)]) continue;
        if (e->type() == QEvent::MouseButtonDblClick) {
            lWeaponColor_DblClick(w);
            return true;
        }
        // Left releases arrive here too, including those of a double-click; the handler ignores
        // all but the right button.
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            lWeaponColor_MouseUp(w, m->button(), m->globalPosition().toPoint());
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool choose =
                k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space;
            const bool menu =
                k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier);
            if (choose) lWeaponColor_DblClick(w);
            if (menu) {
                QWidget* box = lWeaponColor[size_t(w)];
                // A key press has no mouse position, so the menu opens at the middle of the box,
                // converted to screen coordinates as popup() expects.
                lWeaponColor_MouseUp(w, Qt::RightButton, box->mapToGlobal(box->rect().center()));
            }
            // Other keys, Tab among them, go on to the normal handling, so the focus can still
            // leave the box.
            if (choose || menu) return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

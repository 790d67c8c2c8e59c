/*
 * Turns Ctrl+digit into a weapon index and paints a window in a weapon's colour. Both use the
 * indexes 0 to 5, and the -1 for any other key leaves the background unchanged when passed to
 * SetWeaponBackground.
 */
#include "gui/app/WeaponKeys.h"

#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"

#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

int WeaponFromCtrlDigit(const QKeyEvent* e) {
    // Keypad digits carry an extra modifier, dropped here so they match the main row; Ctrl+Shift
    // still fails the test. Ctrl+4 gives 3.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier) return -1;
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_6) return e->key() - Qt::Key_1;
    return -1;
}

void SetBackgroundBgr(QWidget* window, int bgr) {
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colorFromBgr(quint32(bgr)));
    window->setPalette(pal);
    // A child widget does not paint its palette's background without this.
    window->setAutoFillBackground(true);
}

void SetWeaponBackground(QWidget* window, int weapon) {
    if (weapon < 0 || weapon > 5) return;
    // The colour is read now; if the context's colour changes later, this must be called again.
    SetBackgroundBgr(window, Ctx().weaponColor[weapon]);
}

// Keyboard and colour rules shared by the windows that show one weapon at a time.
#pragma once

class QKeyEvent;
class QWidget;

// Ctrl alone with 1 to 6 of the main row or the numeric keypad: the weapon 0 to 5, else -1.
int WeaponFromCtrlDigit(const QKeyEvent* e);

// The weapon's colour (WeaponColor) as the window's background.
void SetWeaponBackground(QWidget* window, int weapon);
// A fixed 0xBBGGRR colour as the window's background.
void SetBackgroundBgr(QWidget* window, int bgr);

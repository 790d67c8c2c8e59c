// Windows as wide as their titles need: a window manager cuts a title that does not fit its bar
// ("Choos...ferees"), and the title is what tells the operator which window is open.
#pragma once

class QMessageBox;
class QWidget;

// The width a window needs to show its whole title in the title bar: the title in the title font,
// bold as window managers draw it, beside the window's icon and three buttons, each about as wide as
// the bar is high, and half a bar on either side of it.
int TitleBarWidth(const QWidget* window);

// Makes the window at least as wide as its title needs (a fixed width grows with it, no window grows
// past its screen); a window that is wide enough is left as it is.
void FitToTitle(QWidget* window);

// Makes a message box at least as wide as its title needs. The box sizes itself to its layout
// whenever it is shown, resetting any minimum width set on it, so its layout gets an empty row of that
// width; call it once the box has its title, icon and buttons (setting an icon builds a new layout).
void FitMessageBoxToTitle(QMessageBox* box);

// From now on every dialog is fitted to its title whenever it is shown and whenever
// its title changes while it is shown. Called once at start-up; calling it again changes nothing.
void FitEveryWindowToItsTitle();

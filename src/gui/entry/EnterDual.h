// Opening the dual entry window without depending on the widget headers.
#pragma once

class QWidget;

// Shows the dual entry window modally for CurWeapon, CurRound and CurStripset.
void ShowEnterDual(QWidget* owner);

// Opening the dual entry window without depending on the widget headers.
#pragma once

#include <optional>

class QWidget;

// Shows the dual entry window modally for CurWeapon, CurRound and CurStripset; the round it hands over to.
std::optional<int> ShowEnterDual(QWidget* owner);

// The colour dialog behind one seam, so tests can name the colour it returns.
#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;

namespace ColorDialogs {
// Opens the dialog on the initial colour (0xBBGGRR); cancelling returns the initial colour.
quint32 chooseColor(QWidget* parent, quint32 initialBgr);

// ---- test seam: the next dialog returns this colour without showing; nullopt = cancelled ----
void setNextColor(std::optional<quint32> bgr);
} // namespace ColorDialogs

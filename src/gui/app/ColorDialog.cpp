/*
 * Asks for a colour, converting between 0xBBGGRR numbers and QColor, unless setNextColor has left
 * an answer.
 */
#include "gui/app/ColorDialog.h"

#include "core/app/Colors.h"

#include <QColorDialog>

namespace ColorDialogs {
namespace {
// `set` tells a prepared cancel (set, but no colour) from nothing prepared.
struct Next {
    bool set = false;
    std::optional<quint32> color;
};
Next& next() {
    static Next n;
    return n;
}
} // namespace

quint32 chooseColor(QWidget* parent, quint32 initialBgr) {
    if (next().set) {
        const std::optional<quint32> answer = next().color;
        // Cleared so that the answer serves one call.
        next() = Next{};
        return answer.value_or(initialBgr);
    }
    const QColor chosen = QColorDialog::getColor(colorFromBgr(initialBgr), parent);
    return chosen.isValid() ? bgrFromColor(chosen) : initialBgr;
}

void setNextColor(std::optional<quint32> bgr) {
    next() = Next{true, bgr};
}
} // namespace ColorDialogs

// The real message box, installed by the window layer at start-up.
#include "gui/app/MessageBoxesGui.h"

#include "core/app/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace MessageBoxes {

// Shows one request as a modal QMessageBox and blocks until it closes. The style is a single
// integer: the bits under 0x70 choose the icon, those under 7 the button set, and defaultAnswer
// reads the default from the same value.
static int showBox(const Request& r) {
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // names in messages are never markup
    box.setText(r.text);
    box.setWindowTitle(r.title);
    const int icon = r.style & 0x70;
    box.setIcon(icon == Critical      ? QMessageBox::Critical
                : icon == Question    ? QMessageBox::Question
                : icon == Exclamation ? QMessageBox::Warning
                : icon == Information ? QMessageBox::Information
                                      : QMessageBox::NoIcon);
    QList<QPair<QMessageBox::StandardButton, int>> buttons;
    switch (r.style & 7) {
    case OKCancel:
        buttons = {{QMessageBox::Ok, OK}, {QMessageBox::Cancel, Cancel}};
        break;
    case YesNoCancel:
        buttons = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}};
        break;
    case YesNo:
        buttons = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}};
        break;
    // Other button values get a lone OK, so the box has at least one button.
    default:
        buttons = {{QMessageBox::Ok, OK}};
    }
    const int def = defaultAnswer(r.style);
    for (const auto& [std, answer] : buttons) {
        box.addButton(std);
        // Enter presses the button whose answer equals the style's default.
        if (answer == def) box.setDefaultButton(std);
    }
    const bool hasCancel = (r.style & 7) == OKCancel || (r.style & 7) == YesNoCancel;
    const bool okOnly = (r.style & 7) == OKOnly;
    // Yes/No passes null and so names no escape button; Qt then takes the single button with the
    // No role, matching the No returned at the end.
    box.setEscapeButton(hasCancel ? box.button(QMessageBox::Cancel)
                        : okOnly  ? box.button(QMessageBox::Ok)
                                  : nullptr);
    box.exec();
    // Without a clicked button this is NoButton, which is not in the list, and the fallback below
    // supplies the answer.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [std, answer] : buttons)
        if (std == clicked) return answer;
    return hasCancel ? int(Cancel) : okOnly ? int(OK) : int(No);
}

void installWidgetHandler() {
    setHandler(showBox);
}

} // namespace MessageBoxes

#pragma once

namespace MessageBoxes {
// Makes MsgBox show real Qt message boxes.
void installWidgetHandler();
} // namespace MessageBoxes

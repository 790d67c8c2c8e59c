// Opens the roster window; declared without widget types so the window table can name it.
#pragma once

class QWidget;

// Shows frmEditRosters modally with the given owner.
void ShowEditRosters(QWidget* owner);

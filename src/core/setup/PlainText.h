// Names, schools, strip and referee names are single lines of printable text: a tab, a line break or a
// NUL stored in one would split or cut the lines of every result file and page that shows it.
#pragma once

#include <QString>

// True when the text holds a control character (tab, CR, LF, NUL and the rest of C0 and C1) or a line or
// paragraph separator.
bool HasControlCharacter(const QString& text);

// What the operator is told: "<field> must not contain a tab, a line break or another control character."
QString ControlCharacterMessage(const QString& field);

// Throws InputRefused with that message when the text holds such a character; nothing is written then.
void RefuseControlCharacters(const QString& field, const QString& text);

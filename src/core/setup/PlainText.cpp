/*
 * Finds control characters by their Unicode category and turns a hit into a refusal that names the
 * field.
 */
#include "core/setup/PlainText.h"

#include "core/app/InputRefused.h"
#include "core/database/Db.h"

bool HasControlCharacter(const QString& text) {
    for (const QChar ch : text) {
        const QChar::Category c = ch.category();
        // The line and paragraph separators have categories of their own and would pass a test for
        // control characters alone.
        if (c == QChar::Other_Control || c == QChar::Separator_Line || c == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

QString ControlCharacterMessage(const QString& field) {
    return QStringLiteral("%1 must not contain a tab, a line break or another control character.").arg(field);
}

void RefuseControlCharacters(const QString& field, const QString& text) {
    if (HasControlCharacter(text)) throw InputRefused(ControlCharacterMessage(field));
}

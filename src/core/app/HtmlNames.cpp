/*
 * Turns names and free text into HTML. ToHtmlName works from a table that pairs each accented
 * letter with its entity; the table is filled once at start-up, or by the first call that finds it
 * empty. The two escape functions do not use the table: one escapes all markup characters, and the
 * other calls it for the stretches between character references that are already well formed.
 */
#include "core/app/HtmlNames.h"

#include "core/database/Schema.h"

#include <QRegularExpression>
#include <algorithm>

std::array<HtmlEntityRow, 57> HtmlEntities;

void BuildHtmlEntityTable() {
    static const char* const names[57] = {
        "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute",
        "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "Ntilde", "Ograve", "Oacute", "Ocirc",
        "Otilde", "Ouml",   "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "szlig",  "agrave",
        "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",
        "euml",   "igrave", "iacute", "icirc",  "iuml",   "ntilde", "ograve", "oacute", "ocirc",  "otilde",
        "ouml",   "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute"};
    int row = 0;
    for (char16_t cp = 0xC0; cp <= 0xFD; ++cp) {
        // These five code points have no row. The range holds 62, so 57 remain, one for each name;
        // names must therefore stay in code point order, or letters would get the wrong entity.
        if (cp == 0xD0 || cp == 0xD7 || cp == 0xDE || cp == 0xF0 || cp == 0xF7) continue;
        HtmlEntities[row] = {QChar(cp), QStringLiteral("&%1;").arg(QLatin1String(names[row]))};
        ++row;
    }
}

QString ToHtmlName(QString Text, bool SwapNames) {
    // An empty first entity means that the table has not been built yet.
    if (HtmlEntities[0].entity.isEmpty()) BuildHtmlEntityTable();
    QString result = Text;
    if (SwapNames) {
        const int p = result.indexOf(QLatin1Char(','));
        if (p >= 0) result = FirstLastName(result.mid(p + 1), result.left(p));
    }
    // Most names hold none of the table's letters (U+00C0 to U+00FD): nothing to replace.
    const bool accented = std::any_of(result.cbegin(), result.cend(),
                                      [](QChar c) { return c.unicode() >= 0xC0 && c.unicode() <= 0xFD; });
    if (!accented) return result;
    // The order of the rows does not matter: entities are plain ASCII, so no later row can match
    // inside one already inserted.
    for (const auto& row : HtmlEntities)
        result.replace(row.letter, row.entity);
    return result;
}

QString HtmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString HtmlEscapeKeepingReferences(const QString& text) {
    static const QRegularExpression reference(
        QStringLiteral("&(?:[A-Za-z][A-Za-z0-9]{1,31}|#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
    QString out;
    qsizetype pos = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        // Escapes the text before each reference, then copies the reference as it is: "A & B
        // &eacute;" becomes "A &amp; B &eacute;".
        const auto m = it.next();
        out += HtmlEscape(text.mid(pos, m.capturedStart() - pos));
        out += m.captured();
        pos = m.capturedEnd();
    }
    // The rest after the last reference; without any reference pos is still 0 and the whole text
    // is escaped.
    out += HtmlEscape(text.mid(pos));
    return out;
}

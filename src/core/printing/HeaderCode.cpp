/*
 * Reads slash-coded header text in one pass and sorts it into lines, each with left, centred and
 * right-aligned runs. Plain characters gather in a pending buffer, which goes into the current
 * part under the current font. A code that changes line, part or font therefore flushes the buffer
 * before it takes effect. No input is refused: a slash that starts no complete code is printed as
 * text.
 */
#include "core/printing/HeaderCode.h"

namespace print {

namespace {

// Reads a double-quoted argument at pos; returns false when there is none.
bool quoted(const QString& code, qsizetype& pos, QString& out) {
    if (pos >= code.size() || code[pos] != u'"') return false;
    const qsizetype end = code.indexOf(u'"', pos + 1);
    if (end < 0) return false;
    out = code.mid(pos + 1, end - pos - 1);
    pos = end + 1;
    return true;
}

} // namespace

std::vector<HeaderLine> parseHeaderCode(const QString& code, const FontSpec& start) {
    std::vector<HeaderLine> lines(1);
    FontSpec font = start;
    int part = 0;
    QString pending;

    auto flush = [&] {
        if (pending.isEmpty()) return;
        auto& runs = lines.back().parts[size_t(part)];
        // Text in an unchanged font extends the last run: "A/fb1/fb0B" gives the single run "AB".
        if (!runs.empty() && runs.back().font == font)
            runs.back().text += pending;
        else
            runs.push_back({pending, font});
        pending.clear();
    };

    qsizetype i = 0;
    while (i < code.size()) {
        const QChar ch = code[i];
        if (ch != u'/') {
            pending += ch;
            ++i;
            continue;
        }
        // Near the end of the code this holds fewer than three characters, so a cut-off code
        // simply matches nothing.
        const QString rest = code.mid(i + 1, 3);
        auto two = [&](const char* c) { return rest.startsWith(QLatin1String(c)); };
        // A double slash consumes both characters, so "//n" prints "/n" and breaks no line.
        if (two("/")) {
            pending += u'/';
            i += 2;
        } else if (two("n")) {
            flush();
            lines.back().endFont = font;
            lines.emplace_back();
            part = 0;
            i += 2;
        } else if (two("l") || two("c") || two("r")) {
            flush();
            part = two("l") ? 0 : two("c") ? 1 : 2;
            i += 2;
        } else if (two("fb0") || two("fb1") || two("fi0") || two("fi1") || two("fu0") || two("fu1")) {
            flush();
            const bool on = rest[2] == u'1';
            (rest[1] == u'b' ? font.bold : rest[1] == u'i' ? font.italic : font.underline) = on;
            i += 4;
        } else if (two("fn") || two("fz")) {
            qsizetype pos = i + 3;
            QString arg;
            bool ok = quoted(code, pos, arg);
            double size = 0;
            if (ok && rest[1] == u'z') {
                // Zero, negative and non-numeric sizes are refused; i then moves past the slash
                // only, and the remainder is scanned again.
                size = arg.trimmed().toDouble(&ok);
                ok = ok && size > 0;
            }
            if (!ok) { // not a code after all: print the slash
                pending += ch;
                ++i;
                continue;
            }
            flush();
            if (rest[1] == u'n')
                font.family = arg;
            else
                font.pointSize = size;
            i = pos;
        } else {
            pending += ch; // an unknown code prints as typed
            ++i;
        }
    }
    flush();
    lines.back().endFont = font;
    // A last "/n" ends the last line; with no text after it, it opens no empty line of its own.
    const auto& last = lines.back().parts;
    // "A/n/n" gives two lines, the second empty; empty code still gives one line.
    if (lines.size() > 1 && last[0].empty() && last[1].empty() && last[2].empty()) lines.pop_back();
    return lines;
}

QString escapeHeaderText(const QString& value) {
    QString out = value;
    out.replace(u'/', QStringLiteral("//"));
    return out;
}

} // namespace print

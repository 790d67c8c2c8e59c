/*
 * Turns a result page into fixed-width text, held as a list of lines. ResultTextLines walks the
 * sections in page order and hands each row to TextIndividualRow or TextTeamRow, which pad their
 * values into columns. The widths in those two functions must agree with the heading and rule
 * strings, so a changed column has to be changed in both places. The number helpers do not depend
 * on the text layout.
 */
#include "core/publish/ResultText.h"

namespace publish {

QString FormatPct(double pct) {
    return QString::number(pct, 'f', 3);
}

// A negative number brings its own sign, so only zero and above get a "+": 7 gives "+7", -3 gives
// "-3".
QString FormatInd(int ind) {
    return (ind >= 0 ? "+" : "") + QString::number(ind);
}

int LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == '-' || t[end] == '+')) ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    // toInt fails on an empty text, a lone sign or a number too large for int; all of these give
    // 0.
    bool ok = false;
    const int n = t.left(end).toInt(&ok);
    return ok ? n : 0;
}

namespace {

// Right-aligned in n; a wider value is written whole, so a number is never cut.
QString right(const QString& value, int n) {
    return value.size() >= n ? value : value.rightJustified(n, ' ');
}

// Padded or cut to n.
QString left(const QString& value, int n) {
    return value.leftJustified(n, ' ', true);
}

const QString IndividualHeading =
    " PL   NAME                                 SCHOOL                 V    PCT    TS   TR  IND";
const QString IndividualRule =
    "----  -----------------------------------  --------------------  --   -----  ---  --- ----";
const QString TeamHeading =
    " PL   SCHOOL                                         TOTAL    MS  MF  ME  WS  WF  WE  Xtr";
const QString TeamRule =
    "----  ---------------------------------------------  -----    --  --  --  --  --  --  ---";

} // namespace

QString TextIndividualRow(const IndividualRowValues& row) {
    // A place beginning with "Final" is left blank, but its three columns and the point stay, so
    // the name still starts in column 7.
    const QString place = row.place.startsWith("Final") ? QString() : row.place;
    return right(place, 3) + ".  " + left(row.name, 35) + "  " + left(row.school, 20) + " " +
           right(row.v, 3) + "   " + FormatPct(row.pct) + right(QString::number(row.ts), 5) +
           right(QString::number(row.tr), 5) + right(FormatInd(row.ts - row.tr), 5);
}

QString TextTeamRow(const TeamRowValues& row, int wdRule) {
    QString line = right(row.place, 3) + ".  " + left(row.school, 45) + "   " + right(row.total, 3) +
                   "     " + right(row.weapon[0], 2);
    for (int w = 1; w < 6; ++w)
        line += "  " + right(row.weapon[w], 2);
    // An Xtr whose leading number is zero or less prints as two spaces.
    if (wdRule == 1) line += "  " + right(LeadingNumber(row.xtr) > 0 ? row.xtr : QString(), 2);
    return line;
}

QStringList ResultTextLines(const ResultPage& page) {
    QStringList out;
    for (const Section& s : page.sections) {
        // The sum is 0 only for an individual section of weapon 0, which gets no blank lines
        // before it. The team section also has weapon 0, so it adds 1 to get them.
        if (s.weapon + (s.team ? 1 : 0) != 0)
            out << ""
                << "";
        out << s.reportName.toUpper() + (s.lastRound.isEmpty() ? QString() : " - " + s.lastRound);
        out << "";
        const bool summary = !s.finalFourSummary.isEmpty();
        if (summary) {
            out << s.finalFourSummary.split("\r\n");
            out << "";
        }
        out << (s.team ? TeamHeading : IndividualHeading) << (s.team ? TeamRule : IndividualRule);
        if (s.team) {
            for (const auto& row : s.teamRows)
                out << TextTeamRow(row, page.page.wdRule);
        } else {
            for (size_t r = 0; r < s.rows.size(); ++r) {
                out << TextIndividualRow(s.rows[r]);
                // With a final-four summary, a blank line sets the first four rows apart; a
                // section of fewer rows gets none.
                if (summary && r + 1 == 4) out << "";
            }
        }
    }
    out << ""
        << ""
        << "";
    out << "  V = Victories"
        << "PCT = Percent of Bouts Won"
        << " TS = Touches Scored"
        << " TR = Touches Received"
        << "IND = Indicators (TS minus TR)";
    return out;
}

} // namespace publish

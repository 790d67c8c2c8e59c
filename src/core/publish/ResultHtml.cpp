/*
 * Turns a ResultPage into the HTML page, as text lines (ResultHtmlLines) or as encoded bytes
 * (ResultHtmlBytes). Both go through the same printers in the same order: the page head, then per
 * section its heading and table head, its rows, its closing lines and, if asked for, a pool grid,
 * and last the legend. Some printers open a table that a later one closes, so that order is fixed.
 * The byte form gathers what a part is printed from into a value, compares it with the one kept
 * from the page before, and prints and encodes the part again only when they differ. A printer
 * used that way must read nothing but the values handed to it, or a stale part stays in the page.
 */
#include "core/publish/ResultHtml.h"

#include "core/app/HtmlNames.h"
#include "core/publish/ResultFile.h"
#include "core/results/StandingsEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace publish {

namespace {

// Finished markup, put in after a text has been escaped and not escaped itself; otherwise the
// reader would see the letters of the reference.
const QString Nbsp = "&nbsp;";

// Takes a text that is already escaped and gives an empty one a visible blank, so that the table
// cell is not left without content.
QString orNbsp(const QString& escaped) {
    return escaped.isEmpty() ? Nbsp : escaped;
}

// Opens the html and body elements that pageEnd closes. The charset named in the meta line has to
// stay the code page EncodeResultLines writes, or letters above ASCII would show wrongly.
void pageStart(QStringList& out, const PageValues& p) {
    const QString year = HtmlEscape(p.year);
    out << "<html>"
        << "<head>"
        << R"(<meta http-equiv=Content-Type content="text/html; charset=windows-1252">)"
        << "<title>" + year + " ZEVA Championships Results</title>"
        << ""
        << "<style>"
        << "<!--";
    out << HtmlStyleSheetLines();
    out << "-->"
        << "</style>"
        << "</head>"
        << ""
        << "<body lang=EN-US class=deblk>"
        << "";
    out << "<H1>" + year + " ZEVA Championships Results</H1>"
        << "<UL>";
    // The link targets are fixed texts, while the anchors they lead to come from topOf: a weapon
    // section's abbreviation, and "TM" for the teams. A link works only while the two agree.
    if (p.genderDownload == 0 || p.genderDownload == 1)
        out << R"(<LI><A HREF="#MS">Men's Saber</A></LI>)"
            << R"(<LI><A HREF="#MF">Men's Foil</A></LI>)"
            << R"(<LI><A HREF="#ME">Men's &Eacute;p&eacute;e</A></LI>)";
    // The two tests overlap at 0: scope 0 lists both groups, scope 1 the first alone, and another
    // value the second alone. The team link below is written whatever the scope.
    if (p.genderDownload != 1)
        out << R"(<LI><A HREF="#WS">Women's Saber</A></LI>)"
            << R"(<LI><A HREF="#WF">Women's Foil</A></LI>)"
            << R"(<LI><A HREF="#WE">Women's &Eacute;p&eacute;e</A></LI>)";
    out << R"(<P><LI><A HREF="#TM">Teams</A></LI>)"
        << "</UL>"
        << "";
}

// Nine columns: the first two, 46 and 18 wide, hold the place and its tie mark under one heading
// with colspan 2. weaponRow writes nine cells in this same order, so a column is added or moved in
// both.
void weaponTableHead(QStringList& out) {
    out << "<table border=0 cellspacing=0 cellpadding=0>";
    for (int w : {46, 18, 163, 142, 23, 56, 43, 41, 65})
        out << QStringLiteral("  <col width=%1>").arg(w);
    out << "  <tr>"
        << "    <td colspan=2 class=titlelb>Place</td>"
        << "    <td width=163 class=titlelj>Name</td>"
        << "    <td width=142 class=titlelj>School</td>"
        << "    <td width=23 class=titlerj>V</td>"
        << "    <td width=56 class=titlerj>Pct.</td>"
        << "    <td width=43 class=titlerj>TS</td>"
        << "    <td width=41 class=titlerj>TR</td>"
        << "    <td width=65 class=titlerb>Ind.</td>"
        << "  </tr>";
}

// Five columns are declared one by one and the rest by the colgroup. Under wdRule 1 there are six
// more (MF, ME, WS, WF, WE, Xtr), otherwise five, with WE as the last. teamRow decides by the same
// rule, and head and rows line up only while both do.
void teamTableHead(QStringList& out, int wdRule) {
    const bool xtr = wdRule == 1;
    out << "<table border=0 cellspacing=0 cellpadding=0>";
    for (int w : {37, 19, 292, 60, 50})
        out << QStringLiteral("  <col width=%1>").arg(w);
    out << QStringLiteral("  <colgroup span=%1 width=40>").arg(xtr ? "6" : "5") << "  </colgroup>";
    out << "  <tr>"
        << "    <td colspan=2 class=titlelb>Place</td>"
        << "    <td width=292 class=titlelj>School</td>"
        << R"(    <td width=60 class=titlerj style="padding-right:10px">Total</td>)"
        << "    <td width=50 class=titlerj>MS</td>";
    for (const char* w : {"MF", "ME", "WS", "WF"})
        out << QStringLiteral("    <td width=40 class=titlerj>%1</td>").arg(w);
    if (xtr) out << "    <td width=40 class=titlerj>WE</td>";
    out << QStringLiteral("    <td width=40 class=titlerb>%1</td>").arg(xtr ? "Xtr" : "WE") << "  </tr>";
}

// The place cell's text and the tie cell's: "3T" gives "3." and "T".
std::pair<QString, QString> placeCells(const QString& place) {
    // remove changes a copy, so the mark can still be looked for in place itself. A place without
    // a "T", such as "12", gives "12." and a blank tie cell.
    return {HtmlEscape(QString(place).remove('T')) + ".", place.contains('T') ? "T" : Nbsp};
}

// A cell's class is put together from the emphasis, the kind and the parity of r: a plain row 4
// has "lje" in its name cell, an emphasised row 3 has "thickljo". The style sheet needs a rule for
// each combination, so a new kind means four new classes there.
void weaponRow(QStringList& out, const IndividualRowValues& row, int r, bool emphasised) {
    const QString P = emphasised ? "thick" : "";
    const QString E = r % 2 ? "o" : "e";
    const auto [place, tie] = placeCells(row.place);
    auto cell = [&](const QString& kind, const QString& text) {
        return "    <td class=" + P + kind + E + ">" + text + "</td>";
    };
    // Only row 1 carries the widths of the place and tie cells, which share one heading cell and
    // so have none of their own there.
    out << "  <tr>";
    out << "    <td" + QString(r == 1 ? " width=46" : "") + " class=" + P + "lb" + E + ">" + place + "</td>";
    out << "    <td" + QString(r == 1 ? " width=18" : "") + " class=" + P + "lj" + E + ">" + tie + "</td>";
    // The name takes a different escaping from the other texts, the same one BracketName uses,
    // since it arrives as htmlName. The last cell is worked out here from the two before it: 20
    // scored and 15 received give FormatInd the value 5.
    out << cell("lj", HtmlEscapeKeepingReferences(row.htmlName)) << cell("lj", HtmlEscape(row.school))
        << cell("rj", HtmlEscape(row.v)) << cell("rj", FormatPct(row.pct))
        << cell("rj", QString::number(row.ts)) << cell("rj", QString::number(row.tr))
        << cell("rb", FormatInd(row.ts - row.tr));
    out << "  </tr>";
}

void teamRow(QStringList& out, const TeamRowValues& row, int r, bool emphasised, int wdRule) {
    const QString P = emphasised ? "thick" : "";
    const QString E = r % 2 ? "o" : "e";
    const auto [place, tie] = placeCells(row.place);
    auto cell = [&](const QString& kind, const QString& text) {
        return "    <td class=" + P + kind + E + ">" + text + "</td>";
    };
    // Escaped and blanked once, ahead of the cells, because the sixth entry goes to a different
    // cell depending on wdRule.
    std::array<QString, 6> weapon;
    for (int w = 0; w < 6; ++w)
        weapon[w] = orNbsp(HtmlEscape(row.weapon[w]));
    // An extra value whose leading number is not above zero, "0" for example, is shown as a blank
    // cell and not as a figure.
    const QString xtr = LeadingNumber(row.xtr) > 0 ? HtmlEscape(row.xtr) : Nbsp;
    out << "  <tr>";
    out << "    <td" + QString(r == 1 ? " width=37" : "") + " class=" + P + "lb" + E + ">" + place + "</td>";
    out << "    <td" + QString(r == 1 ? " width=19" : "") + " class=" + P + "lj" + E + ">" + tie + "</td>";
    out << cell("lj", orNbsp(HtmlEscape(row.school))) << cell("grb", orNbsp(HtmlEscape(row.total)));
    for (int w = 0; w < 5; ++w)
        out << cell("rj", weapon[w]);
    // Under wdRule 1 the sixth weapon is an ordinary cell and the extra value closes the row;
    // otherwise the sixth weapon itself closes it. That gives eleven or ten cells, as many as
    // teamTableHead has columns.
    if (wdRule == 1) out << cell("rj", weapon[5]);
    out << cell("rb", wdRule == 1 ? xtr : weapon[5]);
    out << "  </tr>";
}

// Without entries nothing is written, not even the paragraph. One entry gives "A has withdrawn",
// two give "A, B have withdrawn"; the entries are escaped one by one before they are joined.
void injuryNote(QStringList& out, const QStringList& injured) {
    if (injured.isEmpty()) return;
    QStringList escaped;
    for (const QString& entry : injured)
        escaped << HtmlEscape(entry);
    const QString list = escaped.join(", ");
    out << "<p><i>" + list + (injured.size() > 1 ? " have" : " has") + " withdrawn due to injury</i>";
}

// Depends on no value of the page, and ResultHtmlBytes counts on that: it encodes these lines once
// and keeps them. If something variable is printed here, that kept copy needs a comparison as the
// other parts have.
void pageEnd(QStringList& out) {
    out << ""
        << "<p>"
        << "<table noborder cellspacing=1 cellpadding=0>";
    const std::pair<const char*, const char*> legend[] = {{"V =", "Victories"},
                                                          {"PCT =", "Percent of Bouts Won"},
                                                          {"TS =", "Touches Scored"},
                                                          {"TR =", "Touches Received"},
                                                          {"Ind =", "Indicators (TS minus TR)"}};
    // Only the first legend row states the column widths; the rows below follow them.
    bool first = true;
    for (const auto& [key, text] : legend) {
        out << " <tr>";
        if (first)
            out << QStringLiteral("  <th width=60 valign=top align=right>%1</th>").arg(key)
                << QStringLiteral("  <th width=262 valign=top align=left>%1</th>").arg(text);
        else
            out << QStringLiteral("  <th valign=top align=right>%1</th>").arg(key)
                << QStringLiteral("  <th valign=top align=left>%1</th>").arg(text);
        out << " </tr>";
        first = false;
    }
    out << "</table>"
        << "</body>"
        << "</html>";
}

} // namespace

// A name of nothing but spaces counts as empty because it is trimmed first. The full name then
// stands in, except for fencerNumber 99, whose slot stays blank.
QString BracketName(const standings::FinalistEntry& entry) {
    QString name = entry.htmlName.trimmed();
    if (name.isEmpty() && entry.fencerNumber != 99) name = entry.fullName;
    return HtmlEscapeKeepingReferences(ToHtmlName(name, true));
}

// Prints the final four as one table of eight columns, so the cells and colspans of each row must
// add up to eight. The arrays are read from index 1. The seeds run 1, 4, 3, 2 from top to bottom:
// 1 and 4 stand around finalBracket[1], 3 and 2 around finalBracket[2], and finalPlaces[1] stands
// between the two halves.
QStringList HtmlBracketLines(const standings::FinalFourState& f, bool bronzeBout) {
    auto name = [](const standings::FinalistEntry& e) { return BracketName(e); };
    auto touches = [](const standings::FinalistEntry& e) { return HtmlEscape(e.touches); };
    const auto& S = f.finalSeeds;
    const auto& B = f.finalBracket;
    const auto& P = f.finalPlaces;
    QStringList out;
    out << "<table x:str border=0 cellpadding=0 cellspacing=0 width=523 "
           "style='border-collapse:collapse;table-layout:fixed;width:394pt'>"
        << " <col class=deblk width=19 style='mso-width-source:userset;mso-width-alt:694;width:14pt'>"
        << " <col class=deblk width=175 style='mso-width-source:userset;mso-width-alt:6392;width:129pt'>"
        << " <col class=deblk width=26 style='mso-width-source:userset;mso-width-alt:950;width:20pt'>"
        << " <col class=deblk width=165 style='mso-width-source:userset;mso-width-alt:6027;width:121pt'>"
        << " <col class=deblk width=26 span=2 style='mso-width-source:userset;mso-width-alt:950;width:20pt'>"
        << " <col class=deblk width=185 style='mso-width-source:userset;mso-width-alt:6757;width:136pt'>"
        << " <col class=deblk width=78 style='mso-width-source:userset;mso-width-alt:2850;width:60pt'>"
        << "<tr height=21 style='height:15.75pt'>"
        << "  <td height=21 class=seed align=right width=19 style='height:15.75pt;width:14pt' x:num>1</td>"
        << "  <td class=sfname width=175 style='width:129pt'>" + name(S[1]) + "</td>"
        << "  <td class=topscore align=right width=26 style='width:20pt' x:num>" + touches(S[1]) + "</td>"
        << "  <td class=deblk width=165 style='width:121pt'></td>"
        << "  <td class=deblk width=26 style='width:20pt'></td>"
        << "  <td class=deblk width=26 style='width:20pt'></td>"
        << "  <td class=deblk width=185 style='width:136pt'></td>"
        << "  <td class=deblk width=78 style='width:60pt'></td>"
        << " </tr>";
    out << " <tr height=21 style='height:15.75pt'>"
        << "  <td height=21 colspan=2 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
        << "  <td class=deblk2 style='border-top:none'>&nbsp;</td>"
        << "  <td colspan=2 class=finame style='border-left:none'>" + name(B[1]) + "</td>"
        << "  <td class=topscore align=right x:num>" + touches(B[1]) + "</td>"
        << "  <td colspan=2 class=deblk style='mso-ignore:colspan'></td>"
        << " </tr>";
    out << " <tr height=21 style='height:15.75pt'>"
        << "  <td height=21 class=seed align=right style='height:15.75pt' x:num>4</td>"
        << "  <td class=sfname>" + name(S[4]) + "</td>"
        << "  <td class=botscore align=right x:num>" + touches(S[4]) + "</td>"
        << "  <td colspan=3 class=deblk2 style='mso-ignore:colspan'></td>"
        << "  <td class=deblk>&nbsp;</td>"
        << "  <td class=deblk></td>"
        << " </tr>";
    out << " <tr height=21 style='mso-height-source:userset;height:15.75pt'>"
        << "  <td height=21 colspan=6 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
        << "  <td colspan=2 class=gold>" + name(P[1]) + "</td>"
        << " </tr>";
    out << " <tr height=21 style='height:15.75pt'>"
        << "  <td height=21 class=seed align=right style='height:15.75pt' x:num>3</td>"
        << "  <td class=sfname>" + name(S[3]) + "</td>"
        << "  <td class=topscore align=right x:num>" + touches(S[3]) + "</td>"
        << "  <td colspan=3 class=deblk style='mso-ignore:colspan'></td>"
        << "  <td colspan=2 class=lgold>ZEVA Champion</td>"
        << " </tr>";
    out << " <tr height=21 style='height:15.75pt'>"
        << "  <td height=21 colspan=2 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
        << "  <td class=deblk2 style='border-top:none'>&nbsp;</td>"
        << "  <td colspan=2 class=finame style='border-left:none'>" + name(B[2]) + "</td>"
        << "  <td class=botscore align=right x:num>" + touches(B[2]) + "</td>"
        << "  <td class=deblk>&nbsp;</td>"
        << "  <td class=deblk></td>"
        << " </tr>";
    out << " <tr height=21 style='height:15.75pt'>"
        << "  <td height=21 class=seed align=right style='height:15.75pt' x:num>2</td>"
        << "  <td class=sfname>" + name(S[2]) + "</td>"
        << "  <td class=botscore align=right x:num>" + touches(S[2]) + "</td>"
        << "  <td colspan=5 class=deblk style='mso-ignore:colspan'></td>"
        << " </tr>";
    // Entries 3 and 4 of the bracket and place 3 are read only here, so without a bronze bout they
    // may hold anything without changing the printed lines.
    if (bronzeBout) {
        out << " <tr height=21 style='height:15.75pt'>"
            << "  <td height=21 colspan=8 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
            << " </tr>";
        out << " <tr height=21 style='height:15.75pt'>"
            << "  <td height=21 colspan=2 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
            << "  <td colspan=2 class=bronze>" + name(B[3]) + "</td>"
            << "  <td class=topscore align=right x:num>" + touches(B[3]) + "</td>"
            << "  <td colspan=3 class=deblk style='mso-ignore:colspan'></td>"
            << " </tr>";
        out << " <tr height=21 style='mso-height-source:userset;height:15.75pt'>"
            << "  <td height=21 colspan=5 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
            << "  <td colspan=2 class=finame>" + name(P[3]) + "</td>"
            << "  <td class=deblk></td>"
            << " </tr>";
        out << " <tr height=21 style='height:15.75pt'>"
            << "  <td height=21 colspan=2 class=deblk style='height:15.75pt;mso-ignore:colspan'></td>"
            << "  <td colspan=2 class=bronze>" + name(B[4]) + "</td>"
            << "  <td class=topscore align=right x:num>" + touches(B[4]) + "</td>"
            << "  <td colspan=2 class=lbronze>Bronze Medalist</td>"
            << "  <td class=deblk></td>"
            << " </tr>";
    }
    // A row that is not displayed, with one empty cell for each of the eight columns, there only
    // to state widths.
    out << " <![if supportMisalignedColumns]>"
        << " <tr height=0 style='display:none'>";
    for (auto [w, pt] :
         {std::pair{19, 14}, {145, 109}, {26, 20}, {119, 89}, {26, 20}, {26, 20}, {152, 114}, {78, 60}})
        out << QStringLiteral("  <td width=%1 style='width:%2pt'></td>").arg(w).arg(pt);
    out << " </tr>"
        << " <![endif]>"
        << "</table>"
        << "&nbsp;"
        << "";
    return out;
}

namespace {

// Opens a grid table and writes its heading row for n bout columns. The span is n + 1 because the
// "No" column shares their width, so with n = 24 the table has 31 columns: three, 24 bouts and
// four totals. gridEnd must be given the same n.
void gridStart(QStringList& out, int n) {
    out << "<p><table x:str border=0 cellpadding=0 cellspacing=0 width=902 "
           "style='border-collapse:collapse;table-layout:fixed;width:670pt'>"
        << " <col width=56 style='mso-width-source:userset;mso-width-alt:2048;width:42pt'>"
        << " <col width=145 style='mso-width-source:userset;mso-width-alt:5302;width:109pt'>"
        << " <col width=23 span=" + QString::number(n + 1) +
               " style='mso-width-source:userset;mso-width-alt:841;width:17pt'>"
        << " <col width=31 span=3 style='mso-width-source:userset;mso-width-alt:1133;width:23pt'>"
        << " <col width=33 style='mso-width-source:userset;mso-width-alt:1206;width:25pt'>"
        << " <tr height=22 style='height:16.5pt'>"
        << "  <td height=22 class=gridh width=56 style='height:16.5pt;width:42pt'>School</td>"
        << "  <td class=gridhlj width=145 style='width:109pt'>Name</td>"
        << "  <td class=gridh width=23 style='width:17pt'>No</td>";
    for (int c = 1; c <= n; ++c)
        out << "  <td class=gridh width=23 style='width:17pt'>" + QString::number(c) + "</td>";
    out << "  <td class=gridh width=31 style='width:23pt'>V</td>"
        << "  <td class=gridh width=31 style='width:23pt'>TS</td>"
        << "  <td class=gridh width=31 style='width:23pt'>TR</td>"
        << "  <td class=gridh width=38 style='width:28pt'>Ind.</td>"
        << "  </tr>";
}

void gridEnd(QStringList& out, int n) {
    out << "  <![if supportMisalignedColumns]>"
        << "  <tr height=0 style='display:none'>"
        << "  <td width=56 style='width:42pt'></td>"
        << "  <td width=145 style='width:109pt'></td>";
    for (int i = 0; i < n + 1; ++i)
        out << "  <td width=23 style='width:17pt'></td>";
    for (int i = 0; i < 3; ++i)
        out << "  <td width=31 style='width:23pt'></td>";
    out << "  <td width=38 style='width:28pt'></td>"
        << " </tr>"
        << " <![endif]>"
        << "</table>"
        << "";
}

// Opens a row and writes its first three cells; the caller adds the bouts and totals and closes
// the row. S goes into the class names as it is, "b" for the row that closes the table and empty
// otherwise. The three texts are escaped here and must come in unescaped.
void gridRowStart(QStringList& out, const QString& S, const QString& school, const QString& name,
                  const QString& number) {
    out << " <tr height=18 style='height:13.5pt;mso-yfti-irow:22'>"
        << "  <td height=19 class=gridrjlb" + S + " style='height:14.25pt'>" + HtmlEscape(school) +
               "&nbsp;&nbsp;</td>"
        << "  <td class=gridlj" + S + ">" + HtmlEscape(name) + "</td>"
        << "  <td class=grid" + S + ">" + HtmlEscape(number) + "</td>";
}

} // namespace

namespace {
// The lines of row c (1 to 24) of a pool grid, from that row's cells.
void poolGridRow(QStringList& out, const std::array<QString, bouttable::Columns + 1>& cells, int c) {
    using namespace bouttable;
    auto at = [&cells](int column) -> const QString& { return cells[size_t(column)]; };
    // Each cell's line built in place: a page of six grids has some four thousand of them.
    QString line;
    auto cell = [&](QLatin1String start, const QString& text, QLatin1String end) {
        // The list shares the buffer of the line appended last. clear lets go of it, and reserve
        // then takes the new line's memory in one go.
        line.clear();
        line.reserve(start.size() + text.size() + end.size());
        line += start;
        line += text;
        line += end;
        out << line;
    };
    {
        const bool last = c == 24;
        // The number shown is the row's own index, not a cell of the table, so it always matches
        // the bout column with the same heading.
        gridRowStart(out, last ? QStringLiteral("b") : QString(), at(SchoolColumn), at(NameColumn),
                     QString::number(c));
        for (int k = 1; k <= 24; ++k) {
            // A fencer has no bout against himself: the diagonal is a filled cell, and what the
            // table holds there is not read.
            if (k == c) {
                out << (last ? QStringLiteral("  <td class=fillb>&nbsp;</td>")
                             : QStringLiteral("  <td class=fill>&nbsp;</td>"));
                continue;
            }
            // The closing column and the closing row never compete for a class, since the cell
            // where they meet, 24 against 24, lies on the diagonal and has been dealt with above.
            const QLatin1String start = k == 24 ? QLatin1String("  <td class=gridsmb>")
                                        : last  ? QLatin1String("  <td class=gridb>")
                                                : QLatin1String("  <td class=grid>");
            // Bout k is k - 1 columns after the first bout column, so the result against number 5
            // is read at FirstBoutColumn + 4.
            cell(start, orNbsp(HtmlEscape(at(FirstBoutColumn + k - 1))), QLatin1String("</td>"));
        }
        const QLatin1String totals =
            last ? QLatin1String("  <td class=gridrjbb>") : QLatin1String("  <td class=gridrj>");
        // These cells end in a blank of their own, so an empty total needs no orNbsp.
        for (int col : {VColumn, TSColumn, TRColumn})
            cell(totals, HtmlEscape(at(col)), QLatin1String("&nbsp;</td>"));
        cell(last ? QLatin1String("  <td class=gridrjbrb>") : QLatin1String("  <td class=gridrjb>"),
             HtmlEscape(at(IndColumn)), QLatin1String("&nbsp;</td>"));
        out << QStringLiteral(" </tr>");
    }
}
} // namespace

// Row 0 of the table is skipped, as fencers count from 1. ResultHtmlBytes does not come through
// here but puts the same grid together from gridStart, gridRow and gridEnd, so a line added here
// has to be added there too.
QStringList PoolGridLines(const bouttable::BoutTable& t) {
    QStringList out;
    out.reserve(24 * 30 + 40);
    gridStart(out, 24);
    for (int c = 1; c <= 24; ++c)
        poolGridRow(out, t.cells[size_t(c)], c);
    gridEnd(out, 24);
    return out;
}

namespace {
// Reads a sheet's text as a whole number, rounding halves away from zero: "3.0" gives 3 and "2.5"
// gives 3. Empty text, words and a decimal comma give nothing, which the callers treat as no
// number rather than as 0.
std::optional<int> numberOf(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return int(std::lround(d));
}
} // namespace

QStringList WorkbookGridLines(const WorkbookGrid& g) {
    // One bout column per fencer number up to the highest number in the sheet, so a sheet numbered
    // 1 to 5 and 25 keeps every result against 25 under its column; that fencer's row closes the table.
    // A sheet without a readable number falls back to its count of numbered rows.
    int n = 0;
    // A row without a name and the sheet's own heading row are passed over, here and in the loop
    // that prints, so that a row that is not shown cannot widen the table. A number outside 1 to
    // 25 does not count towards the width either.
    for (const WorkbookGridRow& row : g.rows) {
        if (!row.name || *row.name == "NAME") continue;
        if (const auto fnum = numberOf(row.fnum); fnum && *fnum >= 1 && *fnum <= 25) n = std::max(n, *fnum);
    }
    // The clamp keeps n within the 25 results a row can be asked for: a count of 40 becomes 25 and
    // a negative one 0, which leaves a grid without bout columns.
    if (n == 0) n = std::clamp(g.count, 0, 25);
    QStringList out;
    gridStart(out, n);
    for (const WorkbookGridRow& row : g.rows) {
        if (!row.name || *row.name == "NAME") continue;
        const auto fnum = numberOf(row.fnum);
        // The row is marked as closing by its number and not by its position in the sheet. The
        // test n > 0 keeps a row numbered 0 from being marked in a grid without bout columns.
        const QString S = (fnum && *fnum == n && n > 0) ? "b" : "";
        gridRowStart(out, S, row.school, *row.name, row.fnum);
        for (int k = 1; k <= n; ++k) {
            // A row with an unreadable number, or one beyond n, never meets this test: it is still
            // printed, with all its results and no filled cell.
            if (fnum && *fnum == k) {
                out << "  <td class=fill" + S + ">&nbsp;</td>";
                continue;
            }
            // A cell without a value stays empty; "X" and an empty text are a blank.
            const std::optional<QString>& v = row.c[k - 1];
            const QString text = !v ? QString() : (v->isEmpty() || *v == "X") ? Nbsp : HtmlEscape(*v);
            out << "  <td class=grid" + (k == n ? QString("smb") : S) + ">" + text + "</td>";
        }
        for (const QString* v : {&row.v, &row.ts, &row.tr})
            out << "  <td class=gridrj" + QString(S.isEmpty() ? "" : "bb") + ">" + HtmlEscape(*v) +
                       "&nbsp;</td>";
        // The indicator is worked out from the two totals and not read from the sheet: 20 and 15
        // give "+ 5", 15 and 20 give "-5", equal totals "+ 0". If either is not a number, the cell
        // holds only the blank.
        const auto ts = numberOf(row.ts), tr = numberOf(row.tr);
        QString ind;
        if (ts && tr) ind = (*ts - *tr >= 0 ? "+ " : "") + QString::number(*ts - *tr);
        out << "  <td class=gridrjb" + QString(S.isEmpty() ? "" : "rb") + ">" + ind + "&nbsp;</td>";
        out << " </tr>";
    }
    gridEnd(out, n);
    return out;
}

namespace {
// What the lines of a section above its table's rows are made of: they are printed from these values
// alone, so a page kept by them can never miss a change.
struct SectionTop {
    bool team = false;
    QString anchor;
    QString reportName;
    QString lastRound;
    QString finalFourSummary;
    standings::FinalFourState finalFour;
    bool bronzeBout = false;
    int wdRule = 0;
    // The comparison covers each field by itself, so a value that sectionTop comes to print need
    // only be added as a field and filled in topOf.
    bool operator==(const SectionTop&) const = default;
};

// The values are matched to the fields by position, and four of them in a row are strings, so a
// swap would compile unnoticed. A team section gets an empty final four, which keeps a change in
// one it never prints from causing a new encoding.
SectionTop topOf(const Section& s, const PageValues& p) {
    return {s.team,
            s.team ? QStringLiteral("TM") : s.abbreviation,
            s.reportName,
            s.lastRound,
            s.finalFourSummary,
            s.team ? standings::FinalFourState{} : s.finalFour,
            p.bronzeBout,
            p.wdRule};
}

void sectionTop(QStringList& out, const SectionTop& t) {
    out << "<p><![if !supportEmptyParas]><![endif]><o:p></o:p></p>"
        << "<HR>";
    // Capitals come before escaping: done afterwards, toUpper would also change the letters of
    // references such as &amp;.
    const QString heading = ToHtmlName(HtmlEscape(t.reportName.toUpper()), true);
    const QString round = t.lastRound.isEmpty() ? QString() : " - " + HtmlEscape(t.lastRound);
    out << "<h2><A NAME=\"" + HtmlEscape(t.anchor) + "\">" + heading + round + "</A></h2>";
    out << "";
    // The summary only decides whether there is a bracket; its text is not printed here.
    // tableRowOf uses the same test to emphasise the fourth row.
    if (!t.team && !t.finalFourSummary.isEmpty()) out << HtmlBracketLines(t.finalFour, t.bronzeBout);
    if (t.team)
        teamTableHead(out, t.wdRule);
    else
        weaponTableHead(out);
}

// What row r (from 1) of a section's table is made of: the last row, and the fourth below a final four,
// emphasised.
struct TableRow {
    bool team = false;
    int r = 0;
    bool emphasised = false;
    int wdRule = 0;
    IndividualRowValues row;
    TeamRowValues teamRow;
    bool operator==(const TableRow&) const = default;
};

// Fills only the half that belongs to the kind of section and leaves the other at its defaults.
// wdRule too is set for team rows alone, so a change of that rule leaves the kept weapon rows
// valid. r must lie between 1 and rowCount.
TableRow tableRowOf(const Section& s, const PageValues& p, int r) {
    TableRow t;
    t.team = s.team;
    t.r = r;
    // With 12 rows and a final four, rows 4 and 12 are emphasised. When a 13th row is added, row
    // 12 loses its emphasis, no longer equals its kept values and is encoded again along with the
    // new one.
    t.emphasised = r == s.rowCount() || (!s.team && !s.finalFourSummary.isEmpty() && r == 4);
    if (s.team) {
        t.wdRule = p.wdRule;
        t.teamRow = s.teamRows[size_t(r - 1)];
    } else {
        t.row = s.rows[size_t(r - 1)];
    }
    return t;
}

void tableRow(QStringList& out, const TableRow& t) {
    if (t.team)
        teamRow(out, t.teamRow, t.r, t.emphasised, t.wdRule);
    else
        weaponRow(out, t.row, t.r, t.emphasised);
}

// What a section's lines below its table are made of.
struct SectionBottom {
    bool team = false;
    QStringList injured;
    bool operator==(const SectionBottom&) const = default;
};

// A team section's injured list is dropped, in line with sectionBottom, which prints none for it.
SectionBottom bottomOf(const Section& s) {
    return {s.team, s.team ? QStringList() : s.injured};
}

// Closes the table that sectionTop opened, so it has to run even for a section without rows.
void sectionBottom(QStringList& out, const SectionBottom& b) {
    out << "</table>"
        << "";
    if (!b.team) injuryNote(out, b.injured);
}

// What row c of a pool grid is made of.
struct GridRow {
    int c = 0;
    std::array<QString, bouttable::Columns + 1> cells{};
    bool operator==(const GridRow&) const = default;
};

void gridRow(QStringList& out, const GridRow& g) {
    poolGridRow(out, g.cells, g.c);
}

// Gives WorkbookGridLines the signature that EncodedPart::of takes.
void wholeGrid(QStringList& out, const WorkbookGrid& g) {
    out << WorkbookGridLines(g);
}

void pageHead(QStringList& out, const PageValues& p) {
    pageStart(out, p);
}

// The lines of one section of the page.
QStringList SectionHtmlLines(const Section& s, const PageValues& p) {
    QStringList out;
    sectionTop(out, topOf(s, p));
    for (int r = 1; r <= s.rowCount(); ++r)
        tableRow(out, tableRowOf(s, p, r));
    sectionBottom(out, bottomOf(s));
    // A workbook grid takes precedence over the bout table, and a section with neither gets no
    // grid. ResultHtmlBytes repeats this choice, and the two must stay alike.
    if (!s.team && p.gridFlag) {
        if (s.workbookGrid)
            wholeGrid(out, *s.workbookGrid);
        else if (s.boutTable)
            out << PoolGridLines(*s.boutTable);
    }
    return out;
}

// A letter outside Windows-1252 is written as a reference and not lost as "?": U+0142 becomes
// "&#322;".
constexpr Unencodable References = Unencodable::CharacterReference;

// One part of the page's bytes with the values it was encoded from: each line is encoded on its own,
// so the page's bytes are its parts' bytes one after the other, and a part whose values did not change
// since the last page is not encoded again.
template <typename Values> class EncodedPart {
public:
    // The bytes of what lines prints of values.
    const QByteArray& of(const Values& values, void (*lines)(QStringList&, const Values&)) {
        // The first call finds no kept values and always encodes. Later calls return the kept
        // bytes for as long as the values compare equal.
        if (!m_values || !(*m_values == values)) {
            QStringList l;
            lines(l, values);
            // The values are stored after the bytes: if printing or encoding throws, the old
            // values and their old bytes still belong together.
            m_bytes = EncodeResultLines(l, References);
            m_values = values;
        }
        return m_bytes;
    }

private:
    std::optional<Values> m_values;
    QByteArray m_bytes;
};

// The kept parts of the section at one position in the page, whichever section that is. When
// another scope puts a different section there, its values differ and the parts are encoded anew.
struct SectionBytes {
    EncodedPart<SectionTop> top;
    std::vector<EncodedPart<TableRow>> rows;
    EncodedPart<SectionBottom> bottom;
    // Kept as one part and not row by row, because a single row's number can change the column
    // count of the whole grid.
    EncodedPart<WorkbookGrid> workbookGrid;
    // Indexed by fencer number 1 to 24, so entry 0 stays unused.
    std::array<EncodedPart<GridRow>, 25> gridRows{};
};

// What the result page's bytes are made of, kept from page to page (a save changes a few rows of one
// grid) by the standings engine, which forgets it with everything else it keeps.
struct PageBytes {
    EncodedPart<PageValues> head;
    QByteArray tail;
    std::vector<SectionBytes> sections;
    // The page is gathered where the last one was when nobody holds that one any more: the memory of a
    // page is taken once, not once per export.
    QByteArray out;
};
} // namespace

// Must give the same page as ResultHtmlBytes does once its lines are encoded with character
// references; a change in what is printed, or in which order, belongs in both.
QStringList ResultHtmlLines(const ResultPage& page) {
    const PageValues& p = page.page;
    QStringList out;
    pageStart(out, p);
    for (const Section& s : page.sections)
        out << SectionHtmlLines(s, p);
    pageEnd(out);
    return out;
}

QByteArray ResultHtmlBytes(const ResultPage& page) {
    const PageValues& p = page.page;
    const std::shared_ptr<PageBytes> kept = standings::TheEngine().aside<PageBytes>();
    // Pointers into the kept parts, read only at the end. A vector of parts must therefore have
    // its final size before the address of one of its elements is taken.
    std::vector<const QByteArray*> parts;
    parts.reserve(page.sections.size() * 27);
    qsizetype size = 0;
    auto add = [&](const QByteArray& part) {
        parts.push_back(&part);
        size += part.size();
    };
    add(kept->head.of(p, pageHead));
    // A pool grid's frame is the same in every section: encoded once.
    static const std::pair<QByteArray, QByteArray> gridFrame = [] {
        QStringList start, end;
        gridStart(start, 24);
        gridEnd(end, 24);
        return std::pair(EncodeResultLines(start, References), EncodeResultLines(end, References));
    }();
    // Grown before the loop, since growing it later would move parts already pointed to. It is
    // never shrunk: parts left from a longer page stay kept but are not added to this one.
    if (kept->sections.size() < page.sections.size()) kept->sections.resize(page.sections.size());
    for (size_t i = 0; i < page.sections.size(); ++i) {
        const Section& s = page.sections[i];
        SectionBytes& k = kept->sections[i];
        add(k.top.of(topOf(s, p), sectionTop));
        const int n = s.rowCount();
        // Must come before the first row is added, for the same reason. The loop runs to n and not
        // to the vector's size, so rows left from a longer table do not reach the page.
        if (k.rows.size() < size_t(n)) k.rows.resize(size_t(n));
        for (int r = 1; r <= n; ++r)
            add(k.rows[size_t(r - 1)].of(tableRowOf(s, p, r), tableRow));
        add(k.bottom.of(bottomOf(s), sectionBottom));
        if (s.team || !p.gridFlag) continue;
        if (s.workbookGrid) {
            add(k.workbookGrid.of(*s.workbookGrid, wholeGrid));
        } else if (s.boutTable) {
            add(gridFrame.first);
            for (size_t c = 1; c <= 24; ++c)
                add(k.gridRows[c].of(GridRow{int(c), s.boutTable->cells[c]}, gridRow));
            add(gridFrame.second);
        }
    }
    // Empty only until the first page has been made.
    if (kept->tail.isEmpty()) {
        QStringList end;
        pageEnd(end);
        kept->tail = EncodeResultLines(end, References);
    }
    add(kept->tail);
    QByteArray& out = kept->out;
    // If a caller still holds the last page, it shares this buffer, and resize then gives the kept
    // page a buffer of its own, so the caller's bytes do not change. The reserve below uses the
    // summed size of the parts, so appending them never has to move the page.
    out.resize(0);
    out.reserve(size);
    for (const QByteArray* part : parts)
        out += *part;
    return out;
}

} // namespace publish

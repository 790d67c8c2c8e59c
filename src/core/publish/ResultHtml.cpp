/*
 * Turns a ResultPage into an HTML page, either as text lines or directly as Windows-1252 bytes.
 * Both ways use the same writers in the same order: head and index, then for each section the
 * heading, bracket, table, injury note and grid, then the legend. Both keep what they made in
 * static stores and make a part again when the values it came from differ, so a value that newly
 * shapes a part has to join that part's comparison. The stores are shared between calls without a
 * lock, so calls may not overlap.
 */
#include "core/publish/ResultHtml.h"

#include "core/app/HtmlNames.h"
#include "core/publish/ResultFile.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace publish {

namespace {

// Finished markup, put into cells after escaping; escaped itself, it would show up as text.
const QString Nbsp = "&nbsp;";

// Expects text that is already escaped and fills an empty cell with a blank.
QString orNbsp(const QString& escaped) {
    return escaped.isEmpty() ? Nbsp : escaped;
}

// Writes everything before the first section and leaves the body open for pageEnd. The charset
// named in the meta line has to match the code page EncodeResultLines writes, or accented names
// would be misread.
void pageStart(QStringList& out, const PageValues& p) {
    const QString year = HtmlEscape(p.year);
    out << "<html>"
        << "<head>"
        << R"(<meta http-equiv=Content-Type content="text/html; charset=windows-1252">)"
        << "<title>" + year + " ZEVA Championships Results</title>"
        << ""
        << "<style>"
        << "<!--";
    // The sheet stands inside an HTML comment, the usual way to hide it from browsers that do not
    // know style sheets.
    out << HtmlStyleSheetLines();
    out << "-->"
        << "</style>"
        << "</head>"
        << ""
        << "<body lang=EN-US class=deblk>"
        << "";
    out << "<H1>" + year + " ZEVA Championships Results</H1>"
        << "<UL>";
    // Scope 0 passes both this test and the next, 1 passes this one alone, and any other value
    // such as 2 passes the next alone. The link targets are the anchors sectionTop writes from
    // each section's abbreviation.
    if (p.genderDownload == 0 || p.genderDownload == 1)
        out << R"(<LI><A HREF="#MS">Men's Saber</A></LI>)"
            << R"(<LI><A HREF="#MF">Men's Foil</A></LI>)"
            << R"(<LI><A HREF="#ME">Men's &Eacute;p&eacute;e</A></LI>)";
    if (p.genderDownload != 1)
        out << R"(<LI><A HREF="#WS">Women's Saber</A></LI>)"
            << R"(<LI><A HREF="#WF">Women's Foil</A></LI>)"
            << R"(<LI><A HREF="#WE">Women's &Eacute;p&eacute;e</A></LI>)";
    // The team table is linked for every scope; sectionTop names its anchor TM.
    out << R"(<P><LI><A HREF="#TM">Teams</A></LI>)"
        << "</UL>"
        << "";
}

// Opens the table and writes its header row; sectionBottom closes the table. The nine columns
// match the nine cells of weaponRow: Place spans two of them, 46 for the number and 18 for the tie
// mark.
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

// Counterpart of weaponTableHead for teamRow, which must be given the same wdRule or its cells
// would not fit the columns.
void teamTableHead(QStringList& out, int wdRule) {
    const bool xtr = wdRule == 1;
    out << "<table border=0 cellspacing=0 cellpadding=0>";
    for (int w : {37, 19, 292, 60, 50})
        out << QStringLiteral("  <col width=%1>").arg(w);
    // The group covers the columns after MS: MF, ME, WS, WF and WE make five, and rule 1 adds Xtr
    // as the sixth. With the five columns above, the table has ten or eleven.
    out << QStringLiteral("  <colgroup span=%1 width=40>").arg(xtr ? "6" : "5") << "  </colgroup>";
    out << "  <tr>"
        << "    <td colspan=2 class=titlelb>Place</td>"
        << "    <td width=292 class=titlelj>School</td>"
        << R"(    <td width=60 class=titlerj style="padding-right:10px">Total</td>)"
        << "    <td width=50 class=titlerj>MS</td>";
    for (const char* w : {"MF", "ME", "WS", "WF"})
        out << QStringLiteral("    <td width=40 class=titlerj>%1</td>").arg(w);
    if (xtr) out << "    <td width=40 class=titlerj>WE</td>";
    // The last column carries titlerb whatever it shows. Under rule 1 that is Xtr and WE has been
    // written before it; otherwise WE itself comes last.
    out << QStringLiteral("    <td width=40 class=titlerb>%1</td>").arg(xtr ? "Xtr" : "WE") << "  </tr>";
}

// The place cell's text and the tie cell's: "3T" gives "3." and "T".
std::pair<QString, QString> placeCells(const QString& place) {
    // The removal works on a copy because remove changes the string in place.
    return {HtmlEscape(QString(place).remove('T')) + ".", place.contains('T') ? "T" : Nbsp};
}

// Writes row r of a weapon table. A class name is put together from the prefix, the cell kind and
// the stripe letter, so each combination needs its rule in the style sheet: row 3 gives lbo for
// the place cell, an emphasised row 4 gives thicklbe.
void weaponRow(QStringList& out, const IndividualRowValues& row, int r, bool emphasised) {
    const QString P = emphasised ? "thick" : "";
    const QString E = r % 2 ? "o" : "e";
    const auto [place, tie] = placeCells(row.place);
    auto cell = [&](const QString& kind, const QString& text) {
        return "    <td class=" + P + kind + E + ">" + text + "</td>";
    };
    out << "  <tr>";
    // The first row repeats the two widths because the header has a single cell over both columns
    // and can give neither.
    out << "    <td" + QString(r == 1 ? " width=46" : "") + " class=" + P + "lb" + E + ">" + place + "</td>";
    out << "    <td" + QString(r == 1 ? " width=18" : "") + " class=" + P + "lj" + E + ">" + tie + "</td>";
    // The name may already hold character references, which have to survive the escape; the school
    // is plain text and is escaped in full. The indicator is worked out here as ts minus tr, so 25
    // and 18 pass 7 to FormatInd.
    out << cell("lj", HtmlEscapeKeepingReferences(row.htmlName)) << cell("lj", HtmlEscape(row.school))
        << cell("rj", HtmlEscape(row.v)) << cell("rj", FormatPct(row.pct))
        << cell("rj", QString::number(row.ts)) << cell("rj", QString::number(row.tr))
        << cell("rb", FormatInd(row.ts - row.tr));
    out << "  </tr>";
}

// Writes row r of the team table with the class scheme of weaponRow. Its total uses the kind grb,
// whose rules add a gray line on the right.
void teamRow(QStringList& out, const TeamRowValues& row, int r, bool emphasised, int wdRule) {
    const QString P = emphasised ? "thick" : "";
    const QString E = r % 2 ? "o" : "e";
    const auto [place, tie] = placeCells(row.place);
    auto cell = [&](const QString& kind, const QString& text) {
        return "    <td class=" + P + kind + E + ">" + text + "</td>";
    };
    // In the order of the header: MS, MF, ME, WS, WF, WE. A weapon without a value becomes a
    // blank.
    std::array<QString, 6> weapon;
    for (int w = 0; w < 6; ++w)
        weapon[w] = orNbsp(HtmlEscape(row.weapon[w]));
    // The extra value is shown when its leading number is above zero; zero and below leave the
    // cell blank.
    const QString xtr = LeadingNumber(row.xtr) > 0 ? HtmlEscape(row.xtr) : Nbsp;
    out << "  <tr>";
    out << "    <td" + QString(r == 1 ? " width=37" : "") + " class=" + P + "lb" + E + ">" + place + "</td>";
    out << "    <td" + QString(r == 1 ? " width=19" : "") + " class=" + P + "lj" + E + ">" + tie + "</td>";
    out << cell("lj", orNbsp(HtmlEscape(row.school))) << cell("grb", orNbsp(HtmlEscape(row.total)));
    // The first five weapons are ordinary cells. The sixth is one too under rule 1, where Xtr
    // follows it; otherwise it takes the closing rb cell with the thick right border. Either way
    // the row ends in exactly one rb cell.
    for (int w = 0; w < 5; ++w)
        out << cell("rj", weapon[w]);
    if (wdRule == 1) out << cell("rj", weapon[5]);
    out << cell("rb", wdRule == 1 ? xtr : weapon[5]);
    out << "  </tr>";
}

// Writes one sentence for the whole list, or nothing for an empty list. The entries are escaped
// one by one before joining; two of them read "A, B have withdrawn due to injury", a single one
// takes "has".
void injuryNote(QStringList& out, const QStringList& injured) {
    if (injured.isEmpty()) return;
    QStringList escaped;
    for (const QString& entry : injured)
        escaped << HtmlEscape(entry);
    const QString list = escaped.join(", ");
    out << "<p><i>" + list + (injured.size() > 1 ? " have" : " has") + " withdrawn due to injury</i>";
}

// Writes the legend, then closes the body and the page that pageStart opened.
void pageEnd(QStringList& out) {
    out << ""
        << "<p>"
        << "<table noborder cellspacing=1 cellpadding=0>";
    // These texts go into the page unescaped, so an entry with a special character would have to
    // be written as markup.
    const std::pair<const char*, const char*> legend[] = {{"V =", "Victories"},
                                                          {"PCT =", "Percent of Bouts Won"},
                                                          {"TS =", "Touches Scored"},
                                                          {"TR =", "Touches Received"},
                                                          {"Ind =", "Indicators (TS minus TR)"}};
    // The first row alone carries the widths, which then hold for both columns.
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

// The name shown in the bracket, ready as markup. The stored HTML name wins; when it is blank the
// full name stands in, except for fencer number 99, whose cell then gets no name of its own.
QString BracketName(const standings::FinalistEntry& entry) {
    QString name = entry.htmlName.trimmed();
    if (name.isEmpty() && entry.fencerNumber != 99) name = entry.fullName;
    // The conversion comes first, so the escape behind it must keep any references the conversion
    // put in.
    return HtmlEscapeKeepingReferences(ToHtmlName(name, true));
}

// Draws the bracket as a fixed table of eight columns; the cells and spans of each row add up to
// eight, and a changed span has to be balanced in its row. Seeds 1 and 4 stand around the first
// finalist, seeds 3 and 2 around the second, and the champion sits between the two halves.
QStringList HtmlBracketLines(const standings::FinalFourState& f, bool bronzeBout) {
    auto name = [](const standings::FinalistEntry& e) { return BracketName(e); };
    auto touches = [](const standings::FinalistEntry& e) { return HtmlEscape(e.touches); };
    // The three lists are read from index 1, seeds and bracket up to 4 and places up to 3, so
    // these entries must exist even when a name is still empty.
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
    // Four more rows: a spacer, then bracket entries 3 and 4 with the third place between them.
    // Without a bronze bout these entries are not read at all.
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
    // A hidden row with one cell for each of the eight columns. The rows above merge cells, so
    // this one states every column's width separately.
    out << " <![if supportMisalignedColumns]>"
        << " <tr height=0 style='display:none'>";
    // Each pair is a column's width in pixels and in points.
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

// Opens a grid with n bout columns and writes its header row. The columns are School, Name, No,
// the n bouts, V, TS, TR and Ind, so n + 7 in all; 24 bouts make 31.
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
    // Bout columns are headed by the number of the opponent, starting at 1.
    for (int c = 1; c <= n; ++c)
        out << "  <td class=gridh width=23 style='width:17pt'>" + QString::number(c) + "</td>";
    out << "  <td class=gridh width=31 style='width:23pt'>V</td>"
        << "  <td class=gridh width=31 style='width:23pt'>TS</td>"
        << "  <td class=gridh width=31 style='width:23pt'>TR</td>"
        << "  <td class=gridh width=38 style='width:28pt'>Ind.</td>"
        << "  </tr>";
}

// Must get the same n as gridStart: its hidden row again has one cell per column, n + 7 of them.
void gridEnd(QStringList& out, int n) {
    out << "  <![if supportMisalignedColumns]>"
        << "  <tr height=0 style='display:none'>"
        << "  <td width=56 style='width:42pt'></td>"
        << "  <td width=145 style='width:109pt'></td>";
    // One more than the bouts, because the No column has the same width.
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

// Opens a grid row and writes its first three cells; the caller adds the rest and closes the row.
// It escapes the texts itself, so they are passed raw. S is "b" for the bottom row and turns
// gridrjlb, gridlj and grid into gridrjlbb, gridljb and gridb, the variants with the thicker lower
// border.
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
// The lines of row c (1 to 24) of a pool grid.
void poolGridRow(QStringList& out, const bouttable::BoutTable& t, int c) {
    using namespace bouttable;
    // Each cell's line built in place: a page of six grids has some four thousand of them.
    QString line;
    // The text has to arrive escaped. The list shares the string it is given, and clearing the
    // buffer for the next cell leaves the lines already added as they are.
    auto cell = [&](QLatin1String start, const QString& text, QLatin1String end) {
        line.clear();
        line.reserve(start.size() + text.size() + end.size());
        line += start;
        line += text;
        line += end;
        out << line;
    };
    {
        // Row 24 closes the grid and takes the bottom variant of each class.
        const bool last = c == 24;
        gridRowStart(out, last ? QStringLiteral("b") : QString(), t.at(c, SchoolColumn), t.at(c, NameColumn),
                     QString::number(c));
        for (int k = 1; k <= 24; ++k) {
            // The square where a row meets its own column holds no bout and is filled.
            if (k == c) {
                out << (last ? QStringLiteral("  <td class=fillb>&nbsp;</td>")
                             : QStringLiteral("  <td class=fill>&nbsp;</td>"));
                continue;
            }
            // Column 24 is tested first. It meets the bottom row on the filled diagonal, so here
            // the two special cases never compete.
            const QLatin1String start = k == 24 ? QLatin1String("  <td class=gridsmb>")
                                        : last  ? QLatin1String("  <td class=gridb>")
                                                : QLatin1String("  <td class=grid>");
            // Bout k lies k - 1 columns behind the first one, so k = 1 reads FirstBoutColumn
            // itself.
            cell(start, orNbsp(HtmlEscape(t.at(c, FirstBoutColumn + k - 1))), QLatin1String("</td>"));
        }
        const QLatin1String totals =
            last ? QLatin1String("  <td class=gridrjbb>") : QLatin1String("  <td class=gridrj>");
        for (int col : {VColumn, TSColumn, TRColumn})
            cell(totals, HtmlEscape(t.at(c, col)), QLatin1String("&nbsp;</td>"));
        // The indicator is copied from the table as text; WorkbookGridLines works out its own.
        cell(last ? QLatin1String("  <td class=gridrjbrb>") : QLatin1String("  <td class=gridrjb>"),
             HtmlEscape(t.at(c, IndColumn)), QLatin1String("&nbsp;</td>"));
        out << QStringLiteral(" </tr>");
    }
}
} // namespace

// A pool grid has 24 rows and 24 bout columns whatever the number of fencers. The reserve is an
// estimate that saves regrowing; the list may exceed it.
QStringList PoolGridLines(const bouttable::BoutTable& t) {
    QStringList out;
    out.reserve(24 * 30 + 40);
    gridStart(out, 24);
    for (int c = 1; c <= 24; ++c)
        poolGridRow(out, t, c);
    gridEnd(out, 24);
    return out;
}

namespace {
// Reads a cell of the sheet as a whole number, rounding halves away from zero: "3.0" gives 3 and
// "2.5" gives 3. Empty text or words give nothing, which callers must keep apart from 0.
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
    // The first pass finds the width of the table, which gridStart needs before any row is
    // written. It skips nameless rows and the sheet's own header row, exactly as the second pass
    // does.
    for (const WorkbookGridRow& row : g.rows) {
        if (!row.name || *row.name == "NAME") continue;
        if (const auto fnum = numberOf(row.fnum); fnum && *fnum >= 1 && *fnum <= 25) n = std::max(n, *fnum);
    }
    // The limit of 25 holds here too, so the highest bout index read below is 24.
    if (n == 0) n = std::clamp(g.count, 0, 25);
    QStringList out;
    gridStart(out, n);
    for (const WorkbookGridRow& row : g.rows) {
        if (!row.name || *row.name == "NAME") continue;
        const auto fnum = numberOf(row.fnum);
        // The row numbered n closes the table. The test for n > 0 matters when no bout column
        // exists: a row numbered 0 would otherwise count as the bottom one.
        const QString S = (fnum && *fnum == n && n > 0) ? "b" : "";
        gridRowStart(out, S, row.school, *row.name, row.fnum);
        for (int k = 1; k <= n; ++k) {
            if (fnum && *fnum == k) {
                out << "  <td class=fill" + S + ">&nbsp;</td>";
                continue;
            }
            // A cell without a value stays empty; "X" and an empty text are a blank.
            const std::optional<QString>& v = row.c[k - 1];
            const QString text = !v ? QString() : (v->isEmpty() || *v == "X") ? Nbsp : HtmlEscape(*v);
            out << "  <td class=grid" + (k == n ? QString("smb") : S) + ">" + text + "</td>";
        }
        // Reached through pointers, so the three texts are not copied.
        for (const QString* v : {&row.v, &row.ts, &row.tr})
            out << "  <td class=gridrj" + QString(S.isEmpty() ? "" : "bb") + ">" + HtmlEscape(*v) +
                       "&nbsp;</td>";
        // Recomputed from the touches: 15 and 12 give "+ 3", equal values "+ 0", 10 and 12 "-2".
        // When either text is not a number, the cell stays without an indicator.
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
// The lines of one section of the page before its pool grid.
void sectionTop(QStringList& out, const Section& s, const PageValues& p) {
    // Writes the heading, the bracket if there is one, and the table head, leaving the table open
    // for sectionRow and sectionBottom.
    out << "<p><![if !supportEmptyParas]><![endif]><o:p></o:p></p>"
        << "<HR>";
    // Escaped before the conversion, the reverse of BracketName, so references added by the
    // conversion are not escaped again.
    const QString heading = ToHtmlName(HtmlEscape(s.reportName.toUpper()), true);
    const QString round = s.lastRound.isEmpty() ? QString() : " - " + HtmlEscape(s.lastRound);
    out << "<h2><A NAME=\"" + HtmlEscape(s.team ? QString("TM") : s.abbreviation) + "\">" + heading + round +
               "</A></h2>";
    out << "";
    // The summary decides whether there is a bracket; its text is not written here. The bracket
    // itself is drawn from finalFour.
    if (!s.team && !s.finalFourSummary.isEmpty()) out << HtmlBracketLines(s.finalFour, p.bronzeBout);
    if (s.team)
        teamTableHead(out, p.wdRule);
    else
        weaponTableHead(out);
}

// Row r (from 1) of the section's table: the last row, and the fourth below a final four, emphasised.
void sectionRow(QStringList& out, const Section& s, const PageValues& p, int r) {
    // Rows count from 1 for the stripes and the emphasis, while the vectors count from 0.
    // ResultHtmlBytes repeats this emphasis test for its comparison, and the two must stay alike.
    const int n = s.rowCount();
    if (s.team)
        teamRow(out, s.teamRows[r - 1], r, r == n, p.wdRule);
    else
        weaponRow(out, s.rows[r - 1], r, r == n || (!s.finalFourSummary.isEmpty() && r == 4));
}

void sectionBottom(QStringList& out, const Section& s) {
    // Closes the table opened by sectionTop. The injury note belongs to weapons; a team section
    // ends with its table.
    out << "</table>"
        << "";
    if (!s.team) injuryNote(out, s.injured);
}

// A section without rows still gets its head and a closed table.
QStringList SectionLinesBeforeGrid(const Section& s, const PageValues& p) {
    QStringList out;
    sectionTop(out, s, p);
    for (int r = 1; r <= s.rowCount(); ++r)
        sectionRow(out, s, p, r);
    sectionBottom(out, s);
    return out;
}

// The lines of one section of the page.
QStringList SectionHtmlLines(const Section& s, const PageValues& p) {
    QStringList out = SectionLinesBeforeGrid(s, p);
    // Grids follow weapon sections when the page asks for them. A workbook grid takes precedence
    // over the bout table, and a section with neither ends at its note.
    if (!s.team && p.gridFlag) {
        if (s.workbookGrid)
            out << WorkbookGridLines(*s.workbookGrid);
        else if (s.boutTable)
            out << PoolGridLines(*s.boutTable);
    }
    return out;
}
} // namespace

namespace {
// A section's lines depend on its values and the page's flags alone; a section that did not change
// since the last page (the weapons an export after a save did not touch) takes its lines again.
struct KeptSection {
    // A full copy, grids included, because the comparison covers everything the lines came from.
    Section section;
    int wdRule = 0;
    bool bronzeBout = false, gridFlag = false;
    // Empty means not made yet; a made section has at least its heading.
    QStringList lines;
};

// The kept sections, as many as the page has at least; none moves while the page is built.
std::vector<KeptSection>& keptSections(const ResultPage& page) {
    // Slots go by position on the page. When the scope changes, a slot meets another section,
    // fails the comparison and is made again.
    static std::vector<KeptSection> kept;
    // Grows but never shrinks, so a page with fewer sections keeps the slots beyond its end.
    if (kept.size() < page.sections.size()) kept.resize(page.sections.size());
    return kept;
}

// Returns the lines for slot i, making them first if anything they depend on differs. The quick
// flag tests run before the comparison of the whole section. Year and scope are left out because
// no section line uses them.
KeptSection& keptSection(std::vector<KeptSection>& kept, size_t i, const Section& s, const PageValues& p) {
    KeptSection& k = kept[i];
    if (!k.lines.isEmpty() && k.wdRule == p.wdRule && k.bronzeBout == p.bronzeBout &&
        k.gridFlag == p.gridFlag && k.section == s)
        return k;
    k.lines = SectionHtmlLines(s, p);
    k.section = s;
    k.wdRule = p.wdRule;
    k.bronzeBout = p.bronzeBout;
    k.gridFlag = p.gridFlag;
    return k;
}
} // namespace

namespace {
// The parts of a section's bytes, each with what it was made of.
struct KeptGridRow {
    // Needed because fresh cells equal those of an empty table row: without the mark such a row
    // would pass as unchanged and add no bytes.
    bool made = false;
    std::array<QString, bouttable::Columns + 1> cells{};
    QByteArray bytes;
};
// A row of a section's table, with whether it was emphasised.
struct KeptTableRow {
    // One store for both kinds of table; the values of the kind not in use are reset to their
    // defaults.
    bool made = false;
    bool emphasised = false;
    IndividualRowValues row;
    TeamRowValues teamRow;
    QByteArray bytes;
};
// The bytes of one section, split so that each part can be renewed alone. The top, the rows, the
// bottom and the grids each have their own values to compare.
struct KeptSectionBytes {
    bool made = false;
    Section head; // the section without its rows, its injury note and its grids
    int wdRule = 0;
    bool bronzeBout = false;
    QByteArray topBytes;
    std::vector<KeptTableRow> rows;
    bool bottomMade = false;
    // Kept apart from head.team, which is already overwritten with the new value when the bottom
    // is checked.
    bool bottomTeam = false;
    QStringList injured;
    QByteArray bottomBytes;
    // Needs no mark of its own: an empty optional differs from any grid.
    std::optional<WorkbookGrid> workbookGrid;
    QByteArray workbookBytes;
    // Indexed by row number 1 to 24; element 0 stays unused.
    std::array<KeptGridRow, 25> gridRows{};
};

// A kept bout table's texts are shared by its copies: most cells are the same text, not only equal.
bool sameCells(const std::array<QString, bouttable::Columns + 1>& a,
               const std::array<QString, bouttable::Columns + 1>& b) {
    // The sizes are compared first, then the addresses; characters are read only when two texts of
    // equal length lie in different memory.
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].size() == b[i].size() && (a[i].constData() == b[i].constData() || a[i] == b[i])))
            return false;
    return true;
}

// What the lines of a section above its table's rows are made of. A field added to Section belongs
// here unless it is a table row, the injury note or a grid.
bool sameTop(const Section& a, const Section& b) {
    auto values = [](const Section& s) {
        // The tuple holds references, so nothing is copied for the comparison.
        return std::tie(s.team, s.weapon, s.abbreviation, s.reportName, s.lastRound, s.finalFourSummary,
                        s.finalFour);
    };
    return values(a) == values(b);
}
} // namespace

// Builds the page as lines. The store is sized once before the loop, so no slot moves while the
// loop runs.
QStringList ResultHtmlLines(const ResultPage& page) {
    const PageValues& p = page.page;
    QStringList out;
    pageStart(out, p);
    std::vector<KeptSection>& kept = keptSections(page);
    for (size_t i = 0; i < page.sections.size(); ++i)
        out << keptSection(kept, i, page.sections[i], p).lines;
    pageEnd(out);
    return out;
}

// Gives the bytes that encoding the lines of ResultHtmlLines would give, but from kept parts. The
// loop renews stale parts and notes the address of each in page order; the end joins them in one
// pass.
QByteArray ResultHtmlBytes(const ResultPage& page) {
    const PageValues& p = page.page;
    constexpr Unencodable references = Unencodable::CharacterReference;
    // Each line is encoded on its own, so the page's bytes are its parts' bytes one after the other.
    // The head (its style sheet and index) and the end depend on the page's values alone.
    struct KeptFrame {
        bool made = false;
        QString year;
        int genderDownload = 0, wdRule = 0;
        bool bronzeBout = false, gridFlag = false;
        QByteArray head, tail;
    };
    static KeptFrame frame;
    if (!frame.made || frame.year != p.year || frame.genderDownload != p.genderDownload ||
        frame.wdRule != p.wdRule || frame.bronzeBout != p.bronzeBout || frame.gridFlag != p.gridFlag) {
        // Start and end are encoded separately because the sections go between them.
        QStringList start, end;
        pageStart(start, p);
        pageEnd(end);
        frame = {true,
                 p.year,
                 p.genderDownload,
                 p.wdRule,
                 p.bronzeBout,
                 p.gridFlag,
                 EncodeResultLines(start, references),
                 EncodeResultLines(end, references)};
    }
    // Holds addresses, so nothing pointed to may move before the parts are joined. That is why the
    // section store and each section's row store are enlarged before an address in them is taken.
    std::vector<const QByteArray*> parts;
    parts.reserve(page.sections.size() * 27);
    const QByteArray& head = frame.head;
    const QByteArray& tail = frame.tail;
    qsizetype size = head.size() + tail.size();
    // Takes a part that outlives this call, not a temporary, and counts its size for the single
    // reserve at the end.
    auto add = [&](const QByteArray& part) {
        parts.push_back(&part);
        size += part.size();
    };
    // A pool grid's frame is the same in every section: encoded once.
    static const std::pair<QByteArray, QByteArray> gridFrame = [] {
        // This works because pool grids have 24 columns throughout. A workbook grid varies in
        // width and is encoded whole, frame included.
        QStringList start, end;
        gridStart(start, 24);
        gridEnd(end, 24);
        return std::pair(EncodeResultLines(start, references), EncodeResultLines(end, references));
    }();
    // Each part of a section (its lines before the grid, a workbook grid, every row of a pool grid) is
    // encoded again only when what it is made of changed: a save changes a few rows of one grid.
    static std::vector<KeptSectionBytes> kept;
    if (kept.size() < page.sections.size()) kept.resize(page.sections.size());
    for (size_t i = 0; i < page.sections.size(); ++i) {
        const Section& s = page.sections[i];
        KeptSectionBytes& k = kept[i];
        // Worked out before the stored flags are overwritten below, because the rows need the
        // answer too. The grid flag is absent: it decides whether grids are added, not what the
        // other parts hold.
        const bool tableChanged = !k.made || k.wdRule != p.wdRule || k.bronzeBout != p.bronzeBout;
        if (tableChanged || !sameTop(k.head, s)) {
            // Copies exactly the fields that sameTop compares; one left out here would look
            // changed on every call.
            k.head.team = s.team;
            k.head.weapon = s.weapon;
            k.head.abbreviation = s.abbreviation;
            k.head.reportName = s.reportName;
            k.head.lastRound = s.lastRound;
            k.head.finalFourSummary = s.finalFourSummary;
            k.head.finalFour = s.finalFour;
            k.wdRule = p.wdRule;
            k.bronzeBout = p.bronzeBout;
            QStringList lines;
            sectionTop(lines, s, p);
            k.topBytes = EncodeResultLines(lines, references);
            k.made = true;
        }
        add(k.topBytes);
        const int n = s.rowCount();
        // The rows are enlarged before the loop below takes their addresses. A table that got
        // shorter keeps its surplus rows, which are not added to the page.
        if (tableChanged || k.rows.size() < size_t(n)) k.rows.resize(std::max(k.rows.size(), size_t(n)));
        // Marks the surplus rows as well, since they may return to use later and still hold bytes
        // made under the old flags.
        if (tableChanged)
            for (KeptTableRow& row : k.rows)
                row.made = false;
        for (int r = 1; r <= n; ++r) {
            KeptTableRow& row = k.rows[size_t(r - 1)];
            // Emphasis is part of the comparison because it can change while the values do not:
            // when a table of 10 rows gets an eleventh, row 10 loses its thick line.
            const bool emphasised = r == n || (!s.team && !s.finalFourSummary.isEmpty() && r == 4);
            const bool same =
                row.made && row.emphasised == emphasised &&
                (s.team ? row.teamRow == s.teamRows[size_t(r - 1)] : row.row == s.rows[size_t(r - 1)]);
            if (!same) {
                QStringList lines;
                sectionRow(lines, s, p, r);
                row.bytes = EncodeResultLines(lines, references);
                row.emphasised = emphasised;
                // The other kind is reset, so a slot that turns from a team table into a weapon
                // table finds no older weapon row to match.
                row.row = s.team ? IndividualRowValues() : s.rows[size_t(r - 1)];
                row.teamRow = s.team ? s.teamRows[size_t(r - 1)] : TeamRowValues();
                row.made = true;
            }
            add(row.bytes);
        }
        // The table's end changes with the section kind and the injured alone, so a new score
        // leaves it as it is.
        if (!k.bottomMade || k.bottomTeam != s.team || k.injured != s.injured) {
            QStringList lines;
            sectionBottom(lines, s);
            k.bottomBytes = EncodeResultLines(lines, references);
            k.bottomTeam = s.team;
            k.injured = s.injured;
            k.bottomMade = true;
        }
        add(k.bottomBytes);
        // Skipped grids stay in the store and can be used again when a later page asks for them.
        if (s.team || !p.gridFlag) continue;
        if (s.workbookGrid) {
            if (k.workbookGrid != s.workbookGrid) {
                k.workbookGrid = s.workbookGrid;
                k.workbookBytes = EncodeResultLines(WorkbookGridLines(*s.workbookGrid), references);
            }
            add(k.workbookBytes);
        } else if (s.boutTable) {
            add(gridFrame.first);
            // A save that changes one bout touches few rows; the others pass the comparison and
            // give their old bytes.
            for (size_t c = 1; c <= 24; ++c) {
                KeptGridRow& row = k.gridRows[c];
                if (!row.made || !sameCells(row.cells, s.boutTable->cells[c])) {
                    QStringList lines;
                    poolGridRow(lines, *s.boutTable, int(c));
                    // The copy shares its texts with the table, which lets sameCells settle most
                    // cells by address next time.
                    row.cells = s.boutTable->cells[c];
                    row.bytes = EncodeResultLines(lines, references);
                    row.made = true;
                }
                add(row.bytes);
            }
            add(gridFrame.second);
        }
    }
    // The page is gathered where the last one was when nobody holds that one any more: the memory of
    // a page is taken once, not once per export.
    static QByteArray out;
    out.resize(0);
    // With the total known, joining needs no further allocation.
    out.reserve(size);
    out += head;
    for (const QByteArray* part : parts)
        out += *part;
    out += tail;
    // The caller shares this buffer. If it still holds the page at the next call, that call writes
    // to memory of its own and the caller's bytes stay unchanged.
    return out;
}

} // namespace publish

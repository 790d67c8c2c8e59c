// The style sheet of the HTML result page, written rule by rule exactly as listed here, Office
// properties and unit-less lengths included, so every published page looks the same.
#include "core/publish/ResultHtml.h"

namespace publish {

namespace {

// How a rule's braces sit around its declarations. Lines and OneLine put both braces on the
// declarations themselves, ClosingAlone gives the closing brace a line of its own, and BracesAlone
// gives each brace one. The choice changes the text of the page but not what a browser makes of
// the rule.
enum class Layout { Lines, OneLine, ClosingAlone, BracesAlone };

// One rule of the sheet. The pointers refer to string literals, which live as long as the program,
// so copying a Rule copies no text.
struct Rule {
    // A long selector is split into adjacent literals that the compiler joins, so it still comes
    // out as one line; the blank that ends a piece belongs to the selector list.
    const char* selector;
    // Written in this order, each with its own semicolon, since the writer adds none. There has to
    // be at least one: without any, a OneLine or Lines rule would come out with no braces.
    std::vector<const char*> declarations;
    Layout layout;
    // Asks for an empty line behind the rule; rules that leave the field out get none.
    bool emptyLineAfter = false;
};

// The table in writing order, which is also the cascade order: between class rules of equal
// specificity the later one wins. The general grid rule gives .gridh an 8.0pt font on #CCFFFF, and
// the .gridhlj, .gridh rule after it turns that into 11.0pt on black; swapped, the header row
// would lose its look. The last rule likewise raises bottom borders from 1.0pt to 1.5pt. The td
// rule may stand early, since a class beats an element name wherever it is.
const std::vector<Rule>& rules() {
    // Built on the first call and kept, so later pages read the same table through the reference
    // returned below.
    static const std::vector<Rule> r = {
        {"@page",
         {"margin:1.0in .75in 1.0in .75in;", "mso-header-margin:.5in;", "mso-footer-margin:.5in;"},
         Layout::Lines},
        {"tr", {"mso-height-source:auto;"}, Layout::OneLine},
        {"col", {"mso-width-source:auto;"}, Layout::OneLine},
        {"br", {"mso-data-placement:same-cell;"}, Layout::OneLine},
        {".style0",
         {"mso-number-format:General;", "text-align:general;", "vertical-align:middle;",
          "white-space:nowrap;", "mso-rotate:0;", "mso-background-source:auto;", "mso-pattern:auto;",
          "color:windowtext;", "font-size:10.0pt;", "font-weight:400;", "font-style:normal;",
          "text-decoration:none;", "font-family:Arial;", "mso-generic-font-family:auto;",
          "mso-font-charset:0;", "border:none;", "mso-protection:locked visible;", "mso-style-name:Normal;",
          "mso-style-id:0;"},
         Layout::Lines},
        {"td",
         {"mso-style-parent:style0;",
          "padding-top:1px;",
          "padding-right:1px;",
          "padding-left:1px;",
          "mso-ignore:padding;",
          "color:windowtext;",
          "font-size:10.0pt;",
          "font-weight:400;",
          "font-style:normal;",
          "text-decoration:none;",
          "font-family:Arial;",
          "mso-generic-font-family:auto;",
          "mso-font-charset:0;",
          "mso-number-format:General;",
          "text-align:general;",
          "vertical-align:bottom;",
          "border:none;",
          "mso-background-source:auto;",
          "mso-pattern:auto;",
          "mso-protection:locked visible;",
          "white-space:nowrap;",
          "mso-rotate:0;"},
         Layout::Lines},
        {".deblk", {"border: none;"}, Layout::OneLine},
        {".botscore, .deblk2", {"border-right:.5pt solid windowtext;"}, Layout::OneLine},
        {".lgold, .lbronze", {"border-bottom:none;"}, Layout::OneLine},
        {".sfname, .finame, .bronze, .topscore, .botscore", {"font-size:12.0pt;"}, Layout::OneLine},
        {".lbronze", {"border-top:.5pt solid windowtext;"}, Layout::OneLine},
        {".seed, .sfname, .bronze, .topscore, .botscore", {"border-left:none;"}, Layout::OneLine},
        {".lgold, .lbronze, .finame, .gold", {"border-left:.5pt solid windowtext;"}, Layout::OneLine},
        {".lgold, .lbronze, .sfname, .finame, .bronze, .gold, .topscore",
         {"mso-style-parent:style0;", "mso-font-charset:0;", "border-right:none;",
          R"(font-family:"Times New Roman", serif;)", "vertical-align:middle;"},
         Layout::Lines},
        {".lgold, .sfname, .finame, .bronze, .gold, .topscore, .botscore",
         {"border-top:none;"},
         Layout::OneLine},
        {".grbe, .grbo, .lbe, .lbo, .lje, .ljo, .rbe, .rbo, .rje, .rjo",
         {"border-bottom: 1 solid black;"},
         Layout::OneLine},
        {".grbe, .grbo, .lbe, .lbo, .rbe, .rbo, .rje, .rjo, .thickgrbe, .thickgrbo, .thicklbe, .thicklbo, "
         ".thickrbe, .thickrbo, .thickrje, .thickrjo, .titlerb, .titlerj",
         {"text-align: right;", "vertical-align: top;"},
         Layout::Lines},
        {".grbe, .grbo, .rbe, .rbo, .thickgrbe, .thickgrbo, .thickrbe, .thickrbo, .titlerb",
         {"padding-right: 10;"},
         Layout::OneLine},
        {".grbe, .grbo, .thickgrbe, .thickgrbo, .thickfill",
         {"border-right: 1 solid #808080;"},
         Layout::OneLine},
        {".grbe, .lbe, .lje, .rbe, .rje, .thickgrbe, .thicklbe, .thicklje, .thickrbe, .thickrje",
         {"background-color: #C0FFFF;"},
         Layout::OneLine},
        {".thickfill", {"background-color: #CCCCCC;"}, Layout::OneLine},
        {".grbo, .lbo, .ljo, .rbo, .rjo, .thickgrbo, .thicklbo, .thickljo, .thickrbo, .thickrjo",
         {"background-color: #FFFFC0;"},
         Layout::OneLine},
        {".lbe, .lbo, .thicklbe, .thicklbo, .titlelb, .titlerb",
         {"border-left: 3 solid black;"},
         Layout::OneLine},
        {".lgold, .lbronze", {"font-style:italic;"}, Layout::OneLine},
        {".lgold, .lbronze, .finame, .bronze, .gold", {"text-align:center;"}, Layout::OneLine},
        {".lje, .ljo, .thicklje, .thickljo, .titlelj",
         {"text-align: left;", "vertical-align: top;"},
         Layout::Lines},
        {".rbe, .rbo, .thickrbe, .thickrbo", {"border-right: 3 solid black;"}, Layout::OneLine},
        {".seed, .sfname, .finame, .bronze, .gold",
         {"background:#FFFFCC;", "border-bottom:.5pt solid windowtext;", "mso-pattern:auto none;"},
         Layout::Lines},
        {".thickgrbe, .thickgrbo, .thicklbe, .thicklbo, .thicklje, .thickljo, .thickrbe, .thickrbo, "
         ".thickrje, "
         ".thickrjo, .titlelb, .titlelj, .titlerb, .titlerj, .thickfill",
         {"border-bottom: 3 solid black;"},
         Layout::OneLine},
        {".titlelb, .titlelj, .titlerb, .titlerj",
         {"background-color: black;", "border-top: 3 solid black;", "color: white;",
          R"(font-family: "Arial";)", "font-size: 13.0pt;", "font-weight: bold;"},
         Layout::Lines},
        {".topscore, .botscore",
         {"background:#CFCFC0;", "border-bottom:.5pt solid windowtext;", "mso-pattern:auto none;",
          "padding-right:5px;"},
         Layout::Lines},
        {".botscore",
         {"mso-style-parent:style0;", "mso-font-charset:0;", R"(font-family:"Times New Roman", serif;)",
          "vertical-align:middle;"},
         Layout::Lines},
        {".gold", {"font-size:14.0pt;", "font-weight:700;"}, Layout::Lines},
        {".seed",
         {"mso-style-parent:style0;", "mso-font-charset:0;", "border-top:none;", "border-right:none;",
          "vertical-align:middle;", "color:#003366;", "font-family:Arial, sans-serif;", "font-size:8.0pt;",
          "padding-right:3px;"},
         Layout::Lines},
        {".titlelb", {"vertical-align: top;"}, Layout::OneLine},
        {".fill, .fillb, .gridlj, .gridrjbrb, .gridrjb, .gridljb, .gridhlj, .gridrjbb, .grid, .gridrjlbb, "
         ".gridh, "
         ".gridrj, .gridb, .gridsmb, .gridrjlb",
         {"padding-top:1px;",
          "padding-right:1px;",
          "padding-left:1px;",
          "mso-ignore:padding;",
          "font-style:normal;",
          "text-decoration:none;",
          "font-family:Arial, sans-serif;",
          "mso-font-charset:0;",
          "mso-number-format:General;",
          "mso-pattern:auto none;",
          "white-space:nowrap;",
          "border-left:none;",
          "border-right:none;",
          "color:windowtext;",
          "font-size:8.0pt;",
          "font-weight:400;",
          "border-top:none;",
          "vertical-align:top;",
          "border-bottom:1.0pt solid black;",
          "background:#CCFFFF;"},
         Layout::ClosingAlone,
         true},
        {".gridhlj, .gridh",
         {"color:white;", "font-size:11.0pt;", "font-weight:700;", "border-top:1.5pt solid black;",
          "background:black;"},
         Layout::ClosingAlone,
         true},
        {".fill, .fillb", {"vertical-align:bottom;", "background:silver;"}, Layout::BracesAlone, true},
        {".fill, .fillb, .grid, .gridh, .gridb, .gridsmb", {"text-align:center;"}, Layout::OneLine, true},
        {".gridlj, .gridljb, .gridhlj", {"text-align:left;"}, Layout::OneLine, true},
        // A long name stays in its cell instead of running over the number column.
        {".gridlj, .gridljb", {"overflow:hidden;"}, Layout::OneLine, true},
        {".gridrjbb, .gridrjlbb, .gridrj, .gridrjbrb, .gridrjb, .gridrjlb",
         {"text-align:right;"},
         Layout::OneLine,
         true},
        {".gridrjlb, .gridrjlbb", {"border-left:1.5pt solid black;"}, Layout::OneLine, true},
        {".gridrjbb, .gridrj", {"border-left:1.0pt solid black;"}, Layout::OneLine, true},
        {".gridrjbb, .gridrj, .fill, .grid, .gridb",
         {"border-right:1.0pt solid gray;"},
         Layout::OneLine,
         true},
        {".gridrjbrb, .gridrjb", {"border-right:1.5pt solid black;"}, Layout::OneLine, true},
        {".fillb, .gridh, .gridljb, .gridhlj, .gridrjlbb, .gridrjbb, .gridb, .gridrjbrb",
         {"border-bottom:1.5pt solid black;"},
         Layout::OneLine},
    };
    return r;
}

} // namespace

// Returns the sheet as text lines without the style tags, which pageStart puts around it. Each
// rule gives its selector at the left margin, then its body indented by three blanks. Line ends
// are left to the encoder, so a string here stands for exactly one line of the file.
QStringList HtmlStyleSheetLines() {
    QStringList out;
    const QString indent = "   ";
    for (const Rule& rule : rules()) {
        out << QString::fromLatin1(rule.selector);
        const auto& d = rule.declarations;
        const int n = int(d.size());
        switch (rule.layout) {
        // Both names share this loop: the number of declarations decides whether the body takes
        // one line or several, so OneLine fits a rule with a single declaration.
        case Layout::OneLine:
        case Layout::Lines:
            // The first declaration carries the opening brace and the last the closing one. With n
            // = 1 both tests hold for i = 0, and tr gives {mso-height-source:auto;} on one line;
            // @page with n = 3 opens on margin, leaves mso-header-margin bare and closes on
            // mso-footer-margin.
            for (int i = 0; i < n; ++i)
                out << indent + (i == 0 ? "{" : "") + QString::fromLatin1(d[i]) + (i == n - 1 ? "}" : "");
            break;
        case Layout::ClosingAlone:
            for (int i = 0; i < n; ++i)
                out << indent + (i == 0 ? "{" : "") + QString::fromLatin1(d[i]);
            // For .gridhlj, .gridh this makes a selector, five declarations, this brace and the
            // empty line: eight lines.
            out << indent + "}";
            break;
        case Layout::BracesAlone:
            // The opening brace stands before the loop, so the declarations stay bare. For .fill,
            // .fillb that makes a selector, a brace, two declarations, a brace and the empty line:
            // six lines.
            out << indent + "{";
            for (int i = 0; i < n; ++i)
                out << indent + QString::fromLatin1(d[i]);
            out << indent + "}";
            break;
        }
        // An empty string becomes a bare line end in the page. The last rule asks for none, so the
        // end of the style block follows it directly.
        if (rule.emptyLineAfter) out << "";
    }
    return out;
}

} // namespace publish

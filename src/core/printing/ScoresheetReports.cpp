/*
 * Lays out dual and final-four scoresheets as banded reports and turns one print job into finished
 * documents. Both kinds take the same path: a layout function places the controls, a rows function
 * flattens the data into records, and a Layout...Scoresheets function sets what changes per run
 * and passes both to runBandedReport. Controls find their data by field name and are themselves
 * looked up by control name, so a renamed string must be changed on both sides.
 * LayoutScoresheetJob is the entry that reads the data and chooses the path; pool sheets go one by
 * one to LayoutPoolScoresheet instead.
 */
#include "core/printing/ScoresheetReports.h"

#include "core/database/Db.h"
#include "core/printing/Code128.h"
#include "core/printing/Logo.h"
#include "core/printing/PoolScoresheetLayout.h"

#include <QFontMetricsF>
#include <QStringList>

namespace print {

namespace {

Control& box(Section& s, const QString& name, const QRect& r) {
    return s.shape(name, r, QColor(), QColor(Qt::black));
}

// The sport's emblem of the matchup header: two crossed sabres with their guards, drawn with lines.
void emblem(Section& s, const QRect& r) {
    // QRect::right() and bottom() are left + width - 1 and top + height - 1. For the header's
    // rectangle (6192, 0, 3600, 2592) the blades therefore run between x 6792 and 9191 and between
    // y 259 and 2332.
    const int l = r.left() + r.width() / 6;
    const int rt = r.right() - r.width() / 6;
    const int top = r.top() + r.height() / 10;
    const int bottom = r.bottom() - r.height() / 10;
    const int guard = r.height() * 3 / 4;
    s.line("linBlade1", QPoint(l, top), QPoint(rt, bottom)).lineWidth = 45;
    s.line("linBlade2", QPoint(l, bottom), QPoint(rt, top)).lineWidth = 45;
    // The guards cross each blade near its hilt.
    const int gy = r.top() + guard;
    // Finds the point of each blade at height gy by proportion. Multiplying before dividing
    // matters, because the integer quotient of the two heights alone would be 0. In the header's
    // rectangle the offset is 2399 * 1685 / 2073 = 1949, so gx1 is 8741 and gx2 is 7242. The
    // rectangle must be tall enough for top and bottom to differ, as their difference is the
    // divisor.
    const int gx1 = l + (rt - l) * (gy - top) / (bottom - top);
    const int gx2 = rt - (rt - l) * (gy - top) / (bottom - top);
    // Each guard is a 45-degree stroke reaching 220 to both sides of its point and slanting
    // against its own blade: blade 1 falls to the right, so guard 1 rises to the right.
    s.line("linGuard1", QPoint(gx1 - 220, gy + 220), QPoint(gx1 + 220, gy - 220)).lineWidth = 60;
    s.line("linGuard2", QPoint(gx2 - 220, gy - 220), QPoint(gx2 + 220, gy + 220)).lineWidth = 60;
}

} // namespace

// ---- dual scoresheets ----

ReportLayout DualScoresheetsLayout() {
    // Builds only the skeleton. lTournamentYear, lDate and lRefNum start with empty captions,
    // which LayoutDualScoresheets fills by control name. The matchup level is pushed before the
    // subround level, matching the nesting in which DualScoresheetsRows emits its records.
    ReportLayout r;
    r.name = QStringLiteral("DualScoresheets");
    r.page.marginLeft = r.page.marginRight = 600;
    r.page.marginTop = r.page.marginBottom = 600;

    r.pageHeader.name = QStringLiteral("PageHeader");
    r.pageHeader.height = 1005;
    // Hidden, as its rectangle crosses that of the logo in the same band. The label must still
    // exist, because LayoutDualScoresheets looks it up and sets its caption.
    r.pageHeader
        .label("lTournamentYear", QRect(0, 0, 10980, 570), QString(), times(21.75, true), Align::Center)
        .visible = false;
    r.pageHeader.image("imgLogo", QRect(3330, 0, 4320, 1005), builtInLogo());

    GroupLevel matchup;
    // Round and strip set together identify a matchup, so the records of one matchup have to stay
    // adjacent in the data.
    matchup.keyFields = {QStringLiteral("Round"), QStringLiteral("Stripset")};
    Section& mh = matchup.header;
    mh.name = QStringLiteral("Matchups_Header");
    mh.height = 3525;
    mh.newPageBefore = true;
    const FontSpec caption = times(12, true);
    const FontSpec value = times(12);
    mh.label("lEvent", QRect(0, 144, 1100, 300), QStringLiteral("Event:"), caption);
    mh.field("WeaponName", QRect(1152, 100, 3015, 400), QStringLiteral("WeaponName"), times(15.75, true));
    mh.label("lDateCaption", QRect(0, 576, 1100, 300), QStringLiteral("Date:"), caption);
    // Width and font belong together with DualScoresheetsDate, which measures the text in
    // times(12) against DualDateFieldTwips. Changing either here alone could let a date that was
    // judged to fit be cut off.
    mh.label("lDate", QRect(1152, 576, DualDateFieldTwips, 300), QString(), value);
    mh.label("lRound", QRect(0, 1008, 1100, 300), QStringLiteral("Round:"), caption);
    mh.field("Round", QRect(1152, 1008, 1500, 300), QStringLiteral("Round"), value);
    mh.label("lPool", QRect(2880, 1008, 850, 300), QStringLiteral("Pool:"), caption);
    mh.field("Stripset", QRect(3744, 1008, 800, 300), QStringLiteral("Stripset"), value);
    mh.label("lStrips", QRect(0, 1440, 1100, 300), QStringLiteral("Strip(s):"), caption);
    mh.field("StripName", QRect(1152, 1440, 3000, 300), QStringLiteral("StripName"), value);
    mh.label("lReferees", QRect(0, 1872, 1100, 300), QStringLiteral("Referees:"), caption);
    // The header's text lines stand 432 apart (144, 576, 1008, 1440, 1872), and the second referee
    // rule keeps the same step below the first.
    mh.line("linReferee1", QPoint(1152, 2160), QPoint(1152 + 4500, 2160));
    mh.line("linReferee2", QPoint(1152, 2592), QPoint(1152 + 4500, 2592));
    mh.line("linRule", QPoint(0, 2880), QPoint(10980, 2880)).lineWidth = 30;
    const FontSpec group = times(15.75, true, true);
    // The left group is right-aligned and the right group left-aligned, so both names close up to
    // the "&" between them whatever their length.
    mh.field("LeftGroup", QRect(1152, 3024, 4035, 405), QStringLiteral("LeftGroup"), group, Align::Right);
    mh.label("lAnd", QRect(5184, 3024, 720, 405), QStringLiteral("&"), group, Align::Center);
    mh.field("RightGroup", QRect(5904, 3024, 4035, 405), QStringLiteral("RightGroup"), group);
    emblem(mh, QRect(6192, 0, 3600, 2592));

    Section& mf = matchup.footer;
    mf.name = QStringLiteral("Matchups_Footer");
    mf.height = 1260;
    // The bars are placed as ordinary text in the Code 128 font; LayoutDualScoresheets hands the
    // finished document to drawBarcodeTexts afterwards.
    mf.field("RefNumBC", QRect(6624, 0, 4323, 687), QStringLiteral("RefNumBC"),
             FontSpec{code128::FontFamily, 20.25}, Align::Right);
    const FontSpec courier{QStringLiteral("Courier New"), 11.25};
    // Right-aligned and ending at 7344 + 3165 = 10509, just before RefNum starts at 10512, so
    // label and number read as one text.
    mf.label("lRefNum", QRect(7344, 720, 3165, 260), QString(), courier, Align::Right);
    mf.field("RefNum", QRect(10512, 720, 435, 260), QStringLiteral("RefNum"), courier);
    mf.line("linSignature", QPoint(0, 1008), QPoint(4470, 1008));
    mf.label("lSignature", QRect(0, 1016, 3000, 240), QStringLiteral("Referee Signature"), times(10));
    r.groups.push_back(matchup);

    GroupLevel subround;
    subround.keyFields = {QStringLiteral("Subround")};
    Section& sh = subround.header;
    sh.name = QStringLiteral("Subrounds_Header");
    sh.height = 213;
    const FontSpec small = arial(8, true);
    // These captions sit over the columns that the detail band rules at x 570, 1160, 9820 and
    // 10400. The order is mirrored, with TS outermost on both sides, so moving a rule means moving
    // its caption too.
    sh.label("lTS1", QRect(0, 0, 580, 213), QStringLiteral("TS"), small, Align::Center);
    sh.label("lVD1", QRect(576, 0, 580, 213), QStringLiteral("V/D"), small, Align::Center);
    sh.label("lVD2", QRect(9822, 0, 580, 213), QStringLiteral("V/D"), small, Align::Center);
    sh.label("lTS2", QRect(10398, 0, 580, 213), QStringLiteral("TS"), small, Align::Center);
    subround.footer.name = QStringLiteral("Subrounds_Footer");
    subround.footer.height = 210;
    r.groups.push_back(subround);

    Section& d = r.detail;
    d.name = QStringLiteral("ScoresheetData_Detail");
    d.height = 816;
    box(d, "shpLeft", QRect(0, 0, 4452, 570));
    d.line("linLeftTS", QPoint(570, 0), QPoint(570, 570));
    d.line("linLeftVD", QPoint(1160, 0), QPoint(1160, 570));
    box(d, "shpRight", QRect(6522, 0, 10983 - 6522, 570));
    d.line("linRightVD", QPoint(9820, 0), QPoint(9820, 570));
    d.line("linRightTS", QPoint(10400, 0), QPoint(10400, 570));
    // A small box with a stroke at the inner end of each name box.
    d.line("linLeftMark", QPoint(4272, 0), QPoint(4272, 570));
    // Both strokes reach the top at the edge nearest the bout boxes: this one rises to x 4452, and
    // its mirror image falls from x 6522.
    d.line("linLeftStroke", QPoint(4272, 570), QPoint(4452, 0));
    d.line("linRightMark", QPoint(6702, 0), QPoint(6702, 570));
    d.line("linRightStroke", QPoint(6522, 0), QPoint(6702, 570));
    const FontSpec name = times(12, true);
    const FontSpec line2 = arial(8);
    d.field("LeftName", QRect(1152, 100, 3100, 270), QStringLiteral("LeftName"), name, Align::Right);
    d.field("RightName", QRect(6700, 100, 3100, 270), QStringLiteral("RightName"), name);
    d.field("LeftOrder", QRect(1180, 370, 285, 240), QStringLiteral("LeftOrder"), arial(8, true));
    // LeftST and LeftAddl share one line and their rectangles overlap between x 1728 and 3168. ST
    // grows from the left and Addl from the right, so they collide only when both texts are long.
    // The right fencer's pair is mirrored.
    d.field("LeftST", QRect(1440, 370, 1728, 240), QStringLiteral("LeftST"), line2);
    d.field("LeftAddl", QRect(1728, 370, 2448, 240), QStringLiteral("LeftAddl"), line2, Align::Right);
    d.field("RightAddl", QRect(6768, 370, 2445, 240), QStringLiteral("RightAddl"), line2);
    d.field("RightST", QRect(7776, 370, 1725, 240), QStringLiteral("RightST"), line2, Align::Right);
    d.field("RightOrder", QRect(9504, 370, 285, 240), QStringLiteral("RightOrder"), arial(8, true),
            Align::Right);
    // The boxes between the fencers: two rows of nine.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i)
            box(d, QStringLiteral("shpBout%1_%2").arg(row).arg(i),
                QRect(4447 + 234 * i, row == 0 ? 10 : 330, 234, 250));

    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = 0;
    return r;
}

ReportData DualScoresheetsRows(const DualScoresheetsData& data) {
    // Names and addRow values correspond by position alone. A column has to be added, removed or
    // moved in both lists at once.
    ReportData rows({"Weapon",       "WeaponName",    "Round",     "Stripset",   "StripName",
                     "LeftGroupNum", "RightGroupNum", "LeftGroup", "RightGroup", "RefNum",
                     "RefNumBC",     "Subround",      "LeftOrder", "RightOrder", "LeftName",
                     "RightName",    "LeftAddl",      "RightAddl", "LeftST",     "RightST"});
    // One record per scoresheet row, with the matchup and subround values repeated on each. Two
    // subrounds of three rows give six records, while a matchup without rows gives none and so
    // leaves no trace in the report.
    for (const DualMatchupSheet& m : data.matchups)
        for (const DualSubround& s : m.subrounds)
            for (const DualScoresheetRow& b : s.scoresheetData)
                rows.addRow({m.weapon,       m.weaponName,    m.round,     m.stripset,   m.stripName,
                             m.leftGroupNum, m.rightGroupNum, m.leftGroup, m.rightGroup, m.refNum,
                             m.refNumBC,     s.subround,      b.leftOrder, b.rightOrder, b.leftName,
                             b.rightName,    b.leftAddl,      b.rightAddl, b.leftST,     b.rightST});
    return rows;
}

QString DualScoresheetsDate(const SheetDate& date) {
    // The advance is compared with a width in twips without conversion, so the font from toQFont
    // has to measure in that unit.
    const QFontMetricsF fm(times(12).toQFont());
    return FittingDate(date, [&](const QString& s) { return fm.horizontalAdvance(s) <= DualDateFieldTwips; });
}

QString DualScoresheetsJobName(const QString& weaponName, const std::vector<int>& storedRounds,
                               std::optional<int> stripset) {
    // Stored rounds count from 0 and the printed ones from 1, so stored rounds 1 and 2 are shown
    // as "2, 3".
    QStringList shown;
    for (int r : storedRounds)
        shown << QString::number(r + 1);
    // The three texts go into one arg() call, which replaces the markers in a single pass; a
    // percent sign in the weapon name is therefore not taken for a marker.
    QString name =
        QStringLiteral("ZEVA Dual Scoresheets - %1 - %2 %3")
            .arg(weaponName, shown.size() == 1 ? QStringLiteral("Round") : QStringLiteral("Rounds"),
                 shown.join(QStringLiteral(", ")));
    // Tests whether a strip set is present, not its value: strip set 0 is valid and gives ", Pool
    // 1", while an unset one adds nothing.
    if (stripset) name += QStringLiteral(", Pool %1").arg(*stripset + 1);
    return name;
}

Document LayoutDualScoresheets(const DualScoresheetsData& data, const QImage& logo, const QString& jobName) {
    // A new layout is built on each call, so captions set here do not carry over to another job.
    // The control names must match those in DualScoresheetsLayout, as the returned pointers are
    // used directly.
    ReportLayout layout = DualScoresheetsLayout();
    layout.control(QStringLiteral("lTournamentYear"))->caption = data.title;
    // With a null image the built-in logo from the layout stays in place.
    if (!logo.isNull()) layout.control(QStringLiteral("imgLogo"))->picture = logo;
    layout.control(QStringLiteral("lDate"))->caption = DualScoresheetsDate(data.date);
    layout.control(QStringLiteral("lRefNum"))->caption = data.refLabel;
    Document doc =
        runBandedReport(layout, DualScoresheetsRows(data), RunOptions{jobName, QDate::currentDate()});
    // Has to follow runBandedReport, since it works on the finished document and not on the
    // layout.
    drawBarcodeTexts(doc);
    return doc;
}

// ---- final-four scoresheets ----

ReportLayout FinalFourScoresheetsLayout() {
    // There are no group levels here: the detail band, 5160 high, is one complete sheet, and each
    // record produces one.
    ReportLayout r;
    r.name = QStringLiteral("Final4Scoresheets");
    r.page.marginLeft = r.page.marginRight = 648;

    r.pageHeader.name = QStringLiteral("PageHeader");
    r.pageHeader.height = 225;
    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = 0;

    Section& d = r.detail;
    d.name = QStringLiteral("Detail");
    d.height = 5160;
    const FontSpec caption = arial(8, true);
    box(d, "shpBout", QRect(0, 0, 1160, 720));
    d.field("BoutName", QRect(80, 60, 1000, 580), QStringLiteral("BoutName"), arial(8, true), Align::Center)
        .wrap = true;
    box(d, "shpStrip", QRect(1300, 0, 1140, 720));
    d.label("lStrip", QRect(1300, 30, 1140, 250), QStringLiteral("Strip #"), caption, Align::Center);
    d.image("imgLogo", QRect(2592, 0, 3600, 720), builtInLogo());
    d.field("WeaponName", QRect(6480, 0, 4176, 480), QStringLiteral("WeaponName"), times(15.75, true),
            Align::Center);
    d.field("Date", QRect(6480, 430, 4176, 280), QStringLiteral("Date"), times(12), Align::Center);

    // The fencer frame: the top fencer, the score boxes, the bottom fencer.
    box(d, "shpFrame", QRect(0, 1296, 10944, 2401));
    const FontSpec name = times(12, true);
    const QString cards = QStringLiteral("Y    R    G3R   Black");
    // Adds one fencer's controls. The argument which ends the control names and begins the field
    // names, so "Top" binds to TopTeam and TopFencer, and both must be columns of
    // FinalFourScoresheetsRows. The rules start 9 above the text: for the top fencer 1305 - 9 =
    // 1296, the upper edge of shpFrame.
    const auto band = [&](const QString& which, int top, int bottom, int nameTop) {
        d.label("lName" + which, QRect(40, top, 620, 250), QStringLiteral("Name"), caption);
        d.field(which + "Team", QRect(680, top, 2001, 250), which + "Team", caption, Align::Right);
        d.field(which + "Fencer", QRect(40, nameTop, 2670, 280), which + "Fencer", name);
        d.line("linNameRule" + which, QPoint(2736, top - 9), QPoint(2736, bottom));
        d.line("linCardRule" + which, QPoint(5100, top - 9), QPoint(5100, bottom));
        d.label("lCards" + which, QRect(2800, top, 1000, 250), QStringLiteral("Cards"), caption);
        d.label("lCardCaptions" + which, QRect(2944, nameTop, 2096, 250), cards, arial(8));
        d.label("lSignature" + which, QRect(5140, top, 1500, 250), QStringLiteral("Signature"), caption);
    };
    band(QStringLiteral("Top"), 1305, 1872, 1584);
    band(QStringLiteral("Bottom"), 3100, 3697, 3388);

    // Starts at 1872, where the top fencer's band ends, and reaches down to 3073, short of the
    // bottom fencer's band at 3100.
    box(d, "shpScores", QRect(0, 1872, 10944, 1201));
    // Draws 28 lines, at 240 to 6720. The line at 6960 from the next loop closes the 29th score
    // column, and 7590 and 8070 close the SCORE and V/D columns.
    for (int x = 240; x <= 6720; x += 240)
        d.line(QStringLiteral("linScore%1").arg(x / 240), QPoint(x, 1872), QPoint(x, 3073));
    for (int x : {6960, 7590, 8070})
        d.line(QStringLiteral("linColumn%1").arg(x), QPoint(x, 1872), QPoint(x, 3073));
    // The two rules enclose the strip of printed numbers and stop at 8070, leaving the referee's
    // area to the right undivided.
    d.line("linNumbersTop", QPoint(0, 2340), QPoint(8070, 2340));
    d.line("linNumbersBottom", QPoint(0, 2580), QPoint(8070, 2580));
    const FontSpec numbers{QStringLiteral("Arial Narrow"), 7};
    // Number n is centred in its own column: 29 starts at 240 * 28 = 6720 and ends at 6960. The
    // count has to agree with the column lines above.
    for (int n = 1; n <= 29; ++n)
        d.label(QStringLiteral("lNumber%1").arg(n), QRect(240 * (n - 1), 2370, 240, 240), QString::number(n),
                numbers, Align::Center);
    d.label("lScore", QRect(6975, 2370, 600, 210), QStringLiteral("SCORE"), caption, Align::Center);
    d.label("lVD", QRect(7605, 2370, 460, 210), QStringLiteral("V/D"), caption, Align::Center);
    d.label("lReferee", QRect(8110, 1872, 2258, 250), QStringLiteral("Referee / Scorekeeper"), caption);
    return r;
}

ReportData FinalFourScoresheetsRows(const std::vector<FinalFourSheet>& sheets) {
    // Here the date is a field of each record, not a caption set once per run as on the dual
    // sheets. Names and values again pair by position.
    ReportData rows(
        {"WeaponName", "Bout", "BoutName", "TopFencer", "BottomFencer", "TopTeam", "BottomTeam", "Date"});
    for (const FinalFourSheet& s : sheets)
        rows.addRow(
            {s.weaponName, s.bout, s.boutName, s.topFencer, s.bottomFencer, s.topTeam, s.bottomTeam, s.date});
    return rows;
}

QString FinalFourScoresheetsJobName(const QString& weaponName) {
    return QStringLiteral("ZEVA Final Four Scoresheets - ") + weaponName;
}

Document LayoutFinalFourScoresheets(const std::vector<FinalFourSheet>& sheets, const QImage& logo,
                                    const QString& jobName) {
    ReportLayout layout = FinalFourScoresheetsLayout();
    // A null logo keeps the built-in picture.
    if (Control* img = layout.control(QStringLiteral("imgLogo")); img && !logo.isNull()) img->picture = logo;
    return runBandedReport(layout, FinalFourScoresheetsRows(sheets),
                           RunOptions{jobName, QDate::currentDate()});
}

// ---- one print command's job ----

std::vector<Document> LayoutScoresheetJob(db::Connection& conn, const ScoresheetJob& job, const QString& year,
                                          const QString& legalNotice, const QImage& logo) {
    // A pool job gives one document per sheet, whereas a dual or final-four job puts its sheets
    // into a single document. The result is empty when nothing was read, so callers must expect no
    // documents at all. legalNotice is used only by the pool sheets, logo only by the other two
    // kinds.
    std::vector<Document> docs;
    switch (job.kind) {
    case ScoresheetKind::Pool: {
        const PoolSheetTexts texts{year, job.weaponName, job.date, legalNotice};
        // An unset stripset is passed on as it is and stands for all strip sets.
        for (const PoolScoresheet& sheet : ReadPoolScoresheets(conn, job.weapon, job.stripset, texts))
            docs.push_back(LayoutPoolScoresheet(sheet, job.weaponName));
        break;
    }
    case ScoresheetKind::Dual: {
        const DualScoresheetsData data =
            ReadDualScoresheets(conn, job.weapon, job.list, job.stripset, year, job.date);
        // Without this test a job that found no matchups would still add a document to the result.
        if (!data.matchups.empty())
            docs.push_back(LayoutDualScoresheets(
                data, logo, DualScoresheetsJobName(job.weaponName, job.list, job.stripset)));
        break;
    }
    case ScoresheetKind::FinalFour: {
        // Takes printDay rather than date, because PlanScoresheets leaves date at its default for
        // final-four jobs.
        const std::vector<FinalFourSheet> sheets =
            ReadFinalFourScoresheets(conn, job.weapon, job.list, job.printDay);
        if (!sheets.empty())
            docs.push_back(
                LayoutFinalFourScoresheets(sheets, logo, FinalFourScoresheetsJobName(job.weaponName)));
        break;
    }
    }
    return docs;
}

} // namespace print

/*
 * Builds the competitor list as a banded layout and runs it over rows read from the database. The
 * layout function only describes sections and needs no connection; the run function takes a fresh
 * copy, sets title and logo on it, queries the rows and hands both to the report engine. Column
 * names in the query must match the field and key names in the layout.
 */
#include "core/printing/CompleteRosters.h"

#include "core/printing/Logo.h"

namespace print {

ReportLayout CompleteRostersLayout() {
    ReportLayout r;
    r.name = QStringLiteral("CompleteRosters");
    const int width = r.page.printable().width(); // 10800 on Letter with half-inch margins

    r.pageHeader.name = QStringLiteral("PageHeader");
    r.pageHeader.height = 1700;
    r.pageHeader
        .label("lTournamentYear", QRect(0, 0, width, 570), "<YEAR> ZEVA Championships", times(21.75, true),
               Align::Center)
        .visible = false;
    // Centred by hand: (10800 - 4320) / 2 puts the left edge at 3240.
    r.pageHeader.image("imgLogo", QRect((width - 4320) / 2, 0, 4320, 1005), builtInLogo());
    r.pageHeader.label("lTitle", QRect(0, 1100, width, 450), "List of Competitors", arial(18, true),
                       Align::Center);

    GroupLevel school;
    // A change in either column starts a new school header, so the count printed there holds for
    // all rows beneath it.
    school.keyFields = {QStringLiteral("FullTeamName"), QStringLiteral("NumberEntries")};
    school.keepTogether = GroupLevel::KeepTogether::WholeGroup;
    school.header.name = QStringLiteral("EntryTeams_Header");
    school.header.height = 480;
    // On a width of 10800 the name ends at 7800, the count runs from 8300 to 9500 and the word
    // after it starts at 9600. The count is right-aligned to sit next to that word.
    school.header.field("FullTeamName", QRect(0, 100, width - 3000, 320), "FullTeamName", arial(12, true));
    school.header.field("NumberEntries", QRect(width - 2500, 100, 1200, 320), "NumberEntries",
                        arial(12, true), Align::Right);
    school.header.label("lEntries", QRect(width - 1200, 100, 1200, 320), "Entries", arial(12, true));
    school.header.line("linTeam", QPoint(0, 450), QPoint(width, 450));
    school.footer.name = QStringLiteral("EntryTeams_Footer");
    // The footer has no controls; its height alone makes the gap after a school.
    school.footer.height = 240;
    // The group is copied here, so later changes to the local variable would not reach the layout.
    r.groups.push_back(school);

    r.detail.name = QStringLiteral("Competitors_Detail");
    r.detail.height = 270;
    r.detail.field("FencerName", QRect(720, 20, 6000, 250), "FencerName", arial(11));

    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = 360;
    r.pageFooter.label("lPage", QRect(0, 60, width, 280), "Page %p of %P", arial(9), Align::Center);
    return r;
}

Document CompleteRosters(db::Connection& conn, const QString& championshipYear, const QImage& logo,
                         const QDate& today) {
    ReportLayout layout = CompleteRostersLayout();
    setTitleAndLogo(layout, championshipYear, logo);
    // Groups start when a key changes from one row to the next, so the sort by school is needed to
    // keep its rows together. LName and FName serve only the order within a school; the layout
    // prints FencerName.
    const ReportData data = ReportData::fromQuery(
        conn,
        QStringLiteral("SELECT FullTeamName, NumberEntries, FencerName, LName, FName FROM vRosterReport "
                       "ORDER BY FullTeamName COLLATE NOCASE, LName COLLATE NOCASE, FName COLLATE NOCASE"));
    return runBandedReport(layout, data, RunOptions{QStringLiteral("ZEVA Rosters"), today});
}

} // namespace print

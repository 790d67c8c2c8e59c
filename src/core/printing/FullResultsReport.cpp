/*
 * Describes the full results as a banded layout, flattens the result blocks into rows for it, and
 * runs the two together. The layout and the rows are tied only by column names, so a field or key
 * named in the layout has to exist in the column list of the data. Two nested groups, school with
 * weapon and then fencer, turn the flat rows back into headed sections.
 */
#include "core/printing/FullResultsReport.h"

#include "core/printing/Logo.h"

namespace print {

namespace {
// The columns of the bout lines and their captions, in twips from the left margin.
constexpr int RoundLeft = 720, RoundWidth = 900;
// The captions, the rules below them and the bout fields all use these positions, so a column
// moves as a whole.
constexpr int OpponentLeft = 1800, OpponentWidth = 5000;
constexpr int ResultLeft = 7000, ResultWidth = 1500;
} // namespace

ReportLayout FullResultsLayout() {
    ReportLayout r;
    r.name = QStringLiteral("FullResults");
    const int width = r.page.printable().width(); // 10800 on Letter with half-inch margins

    r.pageHeader.name = QStringLiteral("PageHeader");
    r.pageHeader.height = 1200;
    // Centred across the printable width: (10800 - 4320) / 2 puts the picture 3240 twips from the
    // left margin.
    r.pageHeader.image("imgLogo", QRect((width - 4320) / 2, 0, 4320, 1005), builtInLogo());

    GroupLevel school;
    // The weapon is part of the key because a school has a separate section for each weapon.
    school.keyFields = {QStringLiteral("Team"), QStringLiteral("Weapon")};
    school.keepTogether = GroupLevel::KeepTogether::WithFirstDetail;
    // A school that runs on to the next page is named again at its top.
    school.repeatHeader = true;
    school.header.name = QStringLiteral("FullResults_Header");
    school.header.height = 560;
    school.header.field("FullTeamName", QRect(0, 120, 7200, 360), "FullTeamName", arial(13, true));
    school.header.field("WeaponName", QRect(7200, 120, width - 7200, 360), "WeaponName", arial(13, true),
                        Align::Right);
    school.footer.name = QStringLiteral("FullResults_Footer");
    school.footer.height = 240;
    // The group is copied into the layout, so it must be complete by now. The outer level goes in
    // first, and the fencer level added later nests inside it.
    r.groups.push_back(school);

    GroupLevel fencer;
    fencer.keyFields = {QStringLiteral("FencerNumber")};
    // A fencer's bouts (at most 23) stand on one page with his header.
    fencer.keepTogether = GroupLevel::KeepTogether::WholeGroup;
    fencer.header.name = QStringLiteral("FRCompetitors_Header");
    fencer.header.height = 640;
    fencer.header.field("FullName", QRect(360, 40, 7000, 300), "FullName", arial(11, true));
    fencer.header.label("lRound", QRect(RoundLeft, 330, RoundWidth, 260), "Round", arial(10), Align::Center);
    fencer.header.label("lOpponent", QRect(OpponentLeft, 330, OpponentWidth, 260), "Opponent", arial(10));
    fencer.header.label("lResult", QRect(ResultLeft, 330, ResultWidth, 260), "Result", arial(10),
                        Align::Center);
    fencer.header.line("linRound", QPoint(RoundLeft, 600), QPoint(RoundLeft + RoundWidth, 600));
    fencer.header.line("linOpponent", QPoint(OpponentLeft, 600), QPoint(OpponentLeft + OpponentWidth, 600));
    fencer.header.line("linResult", QPoint(ResultLeft, 600), QPoint(ResultLeft + ResultWidth, 600));
    fencer.footer.name = QStringLiteral("FRCompetitors_Footer");
    fencer.footer.height = 160;
    r.groups.push_back(fencer);

    r.detail.name = QStringLiteral("FRResults_Detail");
    // 23 bouts of 230 twips, with the fencer's header of 640 and footer of 160, take 6090 twips,
    // well within a Letter page, so a whole fencer can be kept together.
    r.detail.height = 230;
    r.detail.field("Round", QRect(RoundLeft, 0, RoundWidth, 230), "Round", arial(10), Align::Center);
    r.detail.field("Opponent", QRect(OpponentLeft, 0, OpponentWidth, 230), "Opponent", arial(10));
    // The result column is split into V or D (300), touches scored (450), hyphen (200) and touches
    // received (450). That is 1400 of its 1500 twips, and scored is right-aligned so that both
    // numbers sit close to the hyphen.
    r.detail.field("VorD", QRect(ResultLeft, 0, 300, 230), "VorD", arial(10), Align::Center);
    r.detail.field("TS", QRect(ResultLeft + 300, 0, 450, 230), "TS", arial(10), Align::Right);
    r.detail.label("lDash", QRect(ResultLeft + 750, 0, 200, 230), "-", arial(10), Align::Center);
    r.detail.field("TR", QRect(ResultLeft + 950, 0, 450, 230), "TR", arial(10));
    // Rows whose Round is null, made for fencers without bouts, print the headers but no bout
    // line.
    r.detailPresenceField = QStringLiteral("Round");

    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = 360;
    return r;
}

ReportData FullResultsData(const std::vector<fullresults::Block>& blocks) {
    // The values are added by position: the first six columns describe school and fencer, the last
    // five the bout. A new column needs its value at the same place in the rows below.
    ReportData data(QStringList{"Team", "Weapon", "FullTeamName", "WeaponName", "FencerNumber", "FullName",
                                "Round", "Opponent", "VorD", "TS", "TR"});
    // Nothing is sorted here; the rows keep the order of the blocks, so the rows of a group have
    // to arrive together.
    for (const fullresults::Block& b : blocks)
        for (const fullresults::Fencer& f : b.fencers) {
            const std::vector<QVariant> fencer{b.team,       b.weapon,       b.fullTeamName,
                                               b.weaponName, f.fencerNumber, f.fullName};
            if (f.bouts.empty()) {
                std::vector<QVariant> row = fencer;
                row.resize(size_t(data.columns().size())); // no bout: the bout columns stay null
                data.addRow(std::move(row));
            }
            for (const fullresults::Bout& bout : f.bouts) {
                std::vector<QVariant> row = fencer;
                row.insert(row.end(), {bout.round, bout.opponent, bout.vorD, bout.ts, bout.tr});
                data.addRow(std::move(row));
            }
        }
    return data;
}

Document FullResults(const std::vector<fullresults::Block>& blocks, const QImage& logo) {
    ReportLayout layout = FullResultsLayout();
    // The picture is found by the name given in FullResultsLayout, so the two names must stay
    // equal. The layout is built anew for each call, and a replaced logo does not carry over to
    // the next.
    if (!logo.isNull()) layout.control(QStringLiteral("imgLogo"))->picture = logo;
    return runBandedReport(layout, FullResultsData(blocks), RunOptions{QStringLiteral("ZEVA Full Results")});
}

} // namespace print

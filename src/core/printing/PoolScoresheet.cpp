/*
 * Reads a weapon's first-round pools from the database and turns each into a finished sheet of
 * plain data with bouts, header and footer. ReadPoolScoresheets gathers the query's rows into
 * sheets by strip set and place, and hands the sheets to CompletePoolSheet once all rows are in.
 * That step settles the sheet numbers first, because the bout names depend on them, then adds the
 * coded texts and the reference number.
 */
#include "core/printing/PoolScoresheet.h"

#include "core/database/Db.h"
#include "core/entry/PoolGrid.h"
#include "core/entry/PoolSwap.h"
#include "core/printing/Code128.h"
#include "core/printing/HeaderCode.h"

namespace {
// Exactly `width` characters come back: longer text is cut and shorter text gets blanks at the
// end, so a field's printed length does not depend on its value.
QString fitted(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}
} // namespace

// Each of the 15 pairings of six fencers occurs once, which gives every number five bouts; a
// change has to keep that.
const std::array<std::pair<int, int>, 15>& PoolStandardOrder() {
    static const std::array<std::pair<int, int>, 15> order{{{1, 2},
                                                            {4, 5},
                                                            {2, 3},
                                                            {5, 6},
                                                            {3, 1},
                                                            {6, 4},
                                                            {2, 5},
                                                            {1, 4},
                                                            {5, 3},
                                                            {1, 6},
                                                            {4, 2},
                                                            {3, 6},
                                                            {5, 1},
                                                            {3, 4},
                                                            {6, 2}}};
    return order;
}

// Again each pairing once, but 3-6, bout 12 of the standard order, is bout 3 here. Those are the
// numbers of the two fencers whose schools CompletePoolSheet compares.
const std::array<std::pair<int, int>, 15>& PoolSpecialOrder() {
    static const std::array<std::pair<int, int>, 15> order{{{1, 4},
                                                            {2, 5},
                                                            {3, 6},
                                                            {5, 1},
                                                            {4, 2},
                                                            {3, 1},
                                                            {6, 2},
                                                            {5, 3},
                                                            {6, 4},
                                                            {1, 2},
                                                            {3, 4},
                                                            {5, 6},
                                                            {2, 3},
                                                            {1, 6},
                                                            {4, 5}}};
    return order;
}

// The lambda tells FittingDate which forms are short enough. The final cut and padding hold the
// width at 24 whatever form comes back.
QString PoolSheetDateField(const SheetDate& date) {
    const QString d = FittingDate(date, [](const QString& s) { return s.size() <= PoolSheetDateWidth; });
    return fitted(d.trimmed(), PoolSheetDateWidth);
}

// The labelled lines share their columns in the fixed-width font: label and blanks take 10
// characters, the field 26. For the pool that is "Pool:" and 5 blanks, then 5 blanks and the 21 of
// PoolSheetFieldWidth; for the date it is 2 and 24.
QString PoolSheetHeader(const PoolSheetTexts& texts, int stripset, const QString& stripText) {
    QString h;
    h += QStringLiteral("/c/fb1/fz\"24\"");
    h += print::escapeHeaderText(texts.year);
    h += QStringLiteral(" ZEVA Championships/n/c/fz\"48\"");
    h += print::escapeHeaderText(texts.weaponName);
    h += QStringLiteral("/n/n");
    h += QStringLiteral("/fn\"Courier New\"/fz\"12\"Date:/fb0     /fu1  ");
    // Fields are padded before their slashes are doubled, so each keeps its printed width.
    h += print::escapeHeaderText(PoolSheetDateField(texts.date));
    h += QStringLiteral("/fu0/n/n/fb1Pool:/fb0     /fu1     ");
    // Strip sets count from 0 and printed pools from 1, so strip set 0 gives "Round 1, Pool 1".
    // The text holds no slash and needs no escaping.
    h += fitted(QStringLiteral("Round 1, Pool %1").arg(stripset + 1), PoolSheetFieldWidth);
    h += QStringLiteral("/fu0");
    h += QStringLiteral("/n/n/fb1Strip:/fb0    /fu1     ");
    h += print::escapeHeaderText(fitted(stripText, PoolSheetFieldWidth));
    h += QStringLiteral("/fu0/n/n/fb1Referees:/fb0 /fu1") + QString(26, QLatin1Char(' ')) +
         QStringLiteral("/fu0/n");
    return h;
}

// The barcode text and the printed number are made from the same weapon and strip set as the bars
// in CompletePoolSheet, so all three name one pool. The page layout finds the barcode text by its
// font family.
QString PoolSheetFooter(const PoolSheetTexts& texts, int weapon, int stripset) {
    QString f;
    f += QStringLiteral("/n/r/fn\"Code128bWin\"/fz\"22\"");
    f += print::escapeHeaderText(RefNumBarcodeText(0, weapon, stripset));
    f += QStringLiteral("/fb0/n/n/fn\"Times New Roman\"/fz\"10\"Referee Signature  /fu1");
    f += QString(80, QLatin1Char(' '));
    f += QStringLiteral("/fu0/fn\"Courier New\"/fz\"11\"/rRef #");
    f += print::escapeHeaderText(RefNumSheetText(texts.year, 0, weapon, stripset));
    f += QStringLiteral("/n/n/c/fz\"18\"/fi1/fb1ZEVA Fencing Championship Scoring System/n/fz\"14\"/c");
    f += print::escapeHeaderText(texts.legalNotice);
    return f;
}

// Call this once per sheet: where the rule asks for the exchange, a second call would swap the two
// fencers back and still mark the sheet as exchanged.
void CompletePoolSheet(PoolScoresheet& sheet, const PoolSheetTexts& texts) {
    const QString a = sheet.fencers[2].school;
    const QString b = sheet.fencers[5].school;
    sheet.exchanged = PoolSwapPositions(a, b, sheet.SpecialOrder);
    if (sheet.exchanged) {
        // Indexes 1 and 3 are sheet numbers 2 and 4. Both arrays must move together, since the
        // bouts take their names from shortNames and the fencer block prints fencers.
        std::swap(sheet.fencers[1], sheet.fencers[3]);
        std::swap(sheet.shortNames[1], sheet.shortNames[3]);
        sheet.orderLabel = a != b ? QStringLiteral("Special") : QStringLiteral("Teammate");
    } else {
        sheet.orderLabel = QStringLiteral("Standard");
    }
    const auto& order = sheet.exchanged ? PoolSpecialOrder() : PoolStandardOrder();
    // In the special order n = 2 gives bout 3 with the label "3-6" and the short names at indexes
    // 2 and 5.
    for (int n = 0; n < 15; ++n) {
        PoolSheetBout& bout = sheet.bouts[size_t(n)];
        bout.bout = n + 1;
        bout.left = order[size_t(n)].first;
        bout.right = order[size_t(n)].second;
        bout.label = QStringLiteral("%1-%2").arg(bout.left).arg(bout.right);
        bout.leftName = sheet.shortNames[size_t(bout.left - 1)];
        bout.rightName = sheet.shortNames[size_t(bout.right - 1)];
    }
    sheet.header = PoolSheetHeader(texts, sheet.stripset, sheet.stripText);
    sheet.footer = PoolSheetFooter(texts, sheet.weapon, sheet.stripset);
    sheet.barcode = RefNumSymbols(0, sheet.weapon, sheet.stripset);
    sheet.refText = QStringLiteral("Ref #") + RefNumSheetText(texts.year, 0, sheet.weapon, sheet.stripset);
}

std::vector<PoolScoresheet> ReadPoolScoresheets(db::Connection& conn, int weapon, std::optional<int> stripset,
                                                const PoolSheetTexts& texts) {
    // Members of Group1 keep Subgroup as their place and the others are moved up by 3, so Subgroup
    // 1 of Group2 becomes place 4. Without ifnull, one missing name part would make the whole
    // joined name NULL.
    QString sql = QStringLiteral(
        "SELECT Schedule.Stripset AS Stripset, "
        "Subgroup + CASE WHEN Roster.\"Group\" = Schedule.Group1 THEN 0 ELSE 3 END AS Suborder, "
        "StripNumbers.StripName AS StripName, trim(ifnull(FName,'') || ' ' || ifnull(LName,'')) AS Name, "
        "trim(ifnull(LName,'') || ', ' || substr(ifnull(FName,''),1,1)) AS Shortname, "
        "Teams.Abbreviation AS Abbreviation, Roster.Excluded AS Excluded, Roster.\"Group\" AS GroupNum, "
        "Roster.FencerNumber AS FencerNumber "
        "FROM (StripNumbers INNER JOIN Schedule ON StripNumbers.StripSet = Schedule.Stripset) "
        "INNER JOIN (Teams INNER JOIN Roster ON Teams.Team = Roster.Team) ON StripNumbers.Weapon = "
        "Roster.Weapon "
        "WHERE Schedule.Round=0");
    if (stripset) sql += QStringLiteral(" AND Schedule.Stripset=%1").arg(*stripset);
    sql += QStringLiteral(" AND Roster.Weapon=%1").arg(weapon);
    // The loop below starts a new sheet whenever the strip set changes, so it depends on this sort
    // order.
    sql += QStringLiteral(" AND Schedule.Group1<>Schedule.Group2 AND (Roster.\"Group\"=Schedule.Group1 OR "
                          "Roster.\"Group\"=Schedule.Group2) ORDER BY Schedule.Stripset, Suborder");

    std::vector<PoolScoresheet> sheets;
    db::Statement q = conn.query(sql);
    while (q.next()) {
        const int place = q.integer("Suborder", -1);
        if (place < 0 || place >= 6) continue; // a member without a place in his group has no row
        const int set = q.integer("Stripset");
        if (sheets.empty() || sheets.back().stripset != set) {
            PoolScoresheet s;
            s.weapon = weapon;
            s.stripset = set;
            sheets.push_back(s);
        }
        PoolScoresheet& sheet = sheets.back();
        // The stored order is looked up with the group of the fencer at place 0; a pool without
        // that fencer keeps false.
        if (place == 0) sheet.SpecialOrder = ReadSpecialOrder(conn, weapon, q.integer("GroupNum"));
        PoolSheetFencer& f = sheet.fencers[size_t(place)];
        f.fencerNumber = q.integer("FencerNumber");
        f.excluded = q.yesNo("Excluded");
        // An excluded fencer keeps the place and the number. The school stays empty, and the
        // exchange rule sees it that way too.
        if (f.excluded) {
            f.name = QStringLiteral("EXCLUDED");
            sheet.shortNames[size_t(place)] = f.name;
        } else {
            f.name = q.text("Name");
            f.school = q.text("Abbreviation");
            sheet.shortNames[size_t(place)] = q.text("Shortname");
        }
        sheet.stripText = QStringLiteral("Strip ") + q.text("StripName");
    }
    for (PoolScoresheet& sheet : sheets)
        CompletePoolSheet(sheet, texts);
    return sheets;
}

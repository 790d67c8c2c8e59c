/*
 * Keeps referee assignments in RefAssign rows keyed by weapon, Group1 and Group2, and turns
 * referee numbers into captions and chooser lists. Matchups use their two groups as the key, while
 * final-four bouts put FinalFourAssignGroup in Group1 and the box in Group2, so both kinds share
 * one table. The store functions check their arguments before touching the database and report a
 * refusal as a Failure. Nothing is cached: the connection is passed in, and the loaders query it
 * on each call.
 */
#include "core/entry/Referees.h"

namespace referees {

bool IsFinalFourBox(int box) {
    return box == 10 || box == 11 || box == 20 || box == 21;
}

namespace {
// 255 passes on purpose: it is NoReferee, so storing it is how an assignment is cleared.
bool isRefNumber(int n) {
    return n >= 0 && n <= 255;
}
} // namespace

std::optional<Pair> LoadMatchupReferees(db::Connection& conn, int weapon, int group1, int group2) {
    db::Statement q =
        conn.query("SELECT Ref1, Ref2 FROM RefAssign WHERE Weapon = ? AND Group1 = ? AND Group2 = ?",
                   {weapon, group1, group2});
    if (!q.next()) return std::nullopt;
    int numbers[2] = {NoReferee, NoReferee};
    int used = 0;
    // Packs the set numbers to the front: used advances only for a real referee, and places left
    // unfilled keep NoReferee. A row of (255, 255) still gives a Pair, unlike a missing row.
    for (const char* col : {"Ref1", "Ref2"}) {
        const int n = q.integer(col, NoReferee);
        if (n != NoReferee) numbers[used++] = n;
    }
    return Pair{numbers[0], numbers[1]};
}

Outcome<> StoreMatchupReferees(db::Connection& conn, int weapon, int group1, int group2, const Pair& pair) {
    // Group1 255 would read back as a final-four row.
    if (group1 < 0 || group1 > 7 || group2 < 0 || group2 > 7 || group1 > group2)
        return Failure{QStringLiteral("No matchup is shown.")};
    if (!isRefNumber(pair.first) || !isRefNumber(pair.second))
        return Failure{QStringLiteral("A referee number must be from 0 to 255.")};
    const db::Params key{weapon, group1, group2};
    // Tests for the row itself, not for its referees, so a row holding only NoReferee is updated
    // rather than inserted a second time.
    if (conn.scalar("SELECT 1 FROM RefAssign WHERE Weapon = ? AND Group1 = ? AND Group2 = ?", key)
            .isValid()) {
        conn.exec("UPDATE RefAssign SET Ref1 = ?, Ref2 = ? WHERE Weapon = ? AND Group1 = ? AND Group2 = ?",
                  {pair.first, pair.second, weapon, group1, group2});
    } else {
        conn.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2) VALUES (?, ?, ?, ?, ?)",
                  {weapon, group1, group2, pair.first, pair.second});
    }
    return {};
}

Outcome<> StoreFinalFourReferee(db::Connection& conn, int weapon, int box, int refNum) {
    if (!IsFinalFourBox(box)) return Failure{QStringLiteral("No final-four bout is shown.")};
    if (!isRefNumber(refNum)) return Failure{QStringLiteral("A referee number must be from 0 to 255.")};
    const db::Params key{weapon, FinalFourAssignGroup, box};
    if (conn.scalar("SELECT 1 FROM RefAssign WHERE Weapon = ? AND Group1 = ? AND Group2 = ?", key)
            .isValid()) {
        // Ref2 stays out of both statements because a final-four bout has one referee.
        conn.exec("UPDATE RefAssign SET Ref1 = ? WHERE Weapon = ? AND Group1 = ? AND Group2 = ?",
                  {refNum, weapon, FinalFourAssignGroup, box});
    } else {
        conn.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1) VALUES (?, ?, ?, ?)",
                  {weapon, FinalFourAssignGroup, box, refNum});
    }
    return {};
}

std::map<int, BoutReferee> LoadFinalFourReferees(db::Connection& conn, int weapon) {
    std::map<int, BoutReferee> refs;
    // The inner join drops a bout whose Ref1 matches no listed referee, so callers must expect
    // boxes to be absent from the map.
    db::Statement q = conn.query("SELECT RefAssign.Group2 AS Group2, Referees.LName AS LName, "
                                 "Referees.FName AS FName, Referees.RefNum AS RefNum "
                                 "FROM Referees INNER JOIN RefAssign ON Referees.RefNum = RefAssign.Ref1 "
                                 "WHERE RefAssign.Weapon = ? AND RefAssign.Group1 = ?",
                                 {weapon, FinalFourAssignGroup});
    while (q.next()) {
        const int box = q.integer("Group2");
        if (!IsFinalFourBox(box)) continue; // only the four bouts' rows belong to the bracket
        BoutReferee r;
        r.refNum = q.integer("RefNum");
        r.caption = QStringLiteral("Ref: ") + q.text("LName").trimmed() + QStringLiteral(", ") +
                    q.text("FName").trimmed().left(1);
        // One entry per box: should the join yield several rows for a box, the last one read wins.
        refs[box] = r;
    }
    return refs;
}

QString RefereeNames(db::Connection& conn, const Pair& pair) {
    QString caption;
    for (int n : {pair.first, pair.second}) {
        if (n == NoReferee) continue;
        db::Statement q = conn.query("SELECT LName, FName FROM Referees WHERE RefNum = ?", {n});
        if (q.next())
            caption += q.text("LName").trimmed() + QStringLiteral(", ") + q.text("FName").trimmed() +
                       QLatin1Char('\n');
    }
    return caption.isEmpty() ? QStringLiteral("<none>") : caption;
}

std::vector<RefereeItem> RefereeItems(db::Connection& conn, int weapon, bool showAll) {
    std::vector<RefereeItem> items{{QStringLiteral("<none>"), NoReferee}};
    // DISTINCT lists a referee once even when rows for several weapons repeat the same name and
    // number.
    QString sql = QStringLiteral("SELECT DISTINCT LName, FName, RefNum FROM Referees");
    db::Params params;
    if (!showAll) {
        sql += QStringLiteral(" WHERE Weapon = ?");
        // Weapons three apart share a blade: 1 and 4 both give 1. The value must be added together
        // with its placeholder above.
        params.push_back(weapon % 3);
    }
    sql += QStringLiteral(" ORDER BY LName COLLATE NOCASE, FName COLLATE NOCASE");
    db::Statement q = conn.query(sql, params);
    while (q.next())
        items.push_back({q.text("LName").trimmed() + QStringLiteral(", ") + q.text("FName").trimmed(),
                         q.integer("RefNum")});
    return items;
}

Pair ChooserResult(int first, int second, bool twoLists) {
    if (!twoLists) return Pair{first, NoReferee};
    // (7, 7) becomes (7, 255), while (255, 7) passes unchanged; the gap is closed only when
    // LoadMatchupReferees reads the row back.
    return Pair{first, second == first ? NoReferee : second};
}

bool NeedsSameRefereeQuestion(int first, int second, bool twoLists) {
    return twoLists && first != NoReferee && second == first;
}

} // namespace referees

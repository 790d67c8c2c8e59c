/*
 * Loads, checks, totals and saves the six-by-six grid of a pool, where each bout occupies two
 * mirrored cells and the diagonal is unused. LoadPoolData finds the fencers, settles their order
 * and only then fills the cells. For saving, BuildPoolSaveRows checks the grid and turns it into
 * rows, which SavePoolResults checks again and writes in one transaction. A "V" exists only in the
 * grid: it marks a win at equal touches, while the database holds the touches and a victory flag.
 * PoolStep and PoolMoveTarget handle keyboard movement between the cells.
 */
#include "core/entry/PoolGrid.h"

#include "core/app/InputRefused.h"
#include "core/entry/PoolSwap.h"
#include "core/results/Standings.h"
#include "core/results/StandingsEngine.h"

#include <QStringList>
#include <map>

namespace {
int touchesOf(const QString& text) {
    return text.isEmpty() ? 0 : text.toInt();
}

// A cell's score for deciding the bout: a "V" beats the opponent's digit by ten.
int scoreOf(const QString& own, const QString& other) {
    // "V" against "3" scores 13 to 3, so the winner follows from a plain comparison. The remainder
    // by ten gives back the touches, 3 on each side.
    return own == QLatin1String("V") ? touchesOf(other) + 10 : touchesOf(own);
}
} // namespace

// An empty cell passes because a bout may still be open. A small "v" does not, so letters have to
// be capitals already.
bool IsPoolCellText(const QString& text) {
    if (text.isEmpty()) return true;
    if (text.size() != 1) return false;
    const QChar ch = text.at(0);
    return ch == QLatin1Char('V') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('5'));
}

std::optional<PoolBout> FindInvalidBout(const PoolCells& cells) {
    for (int r = 0; r < PoolSize; ++r)
        for (int c = 0; c < PoolSize; ++c) {
            if (c == r) continue;
            const QString& a = cells.text[r][c];
            const QString& b = cells.text[c][r];
            // A total length of 1 means just one side is filled in, which relies on cells of at
            // most one character. Equal non-empty cells name no winner. The test is symmetric and
            // rows are scanned from the top, so the smaller position is reported first.
            if (a.size() + b.size() == 1 || (a == b && !a.isEmpty())) return PoolBout{r, c};
        }
    return std::nullopt;
}

QString InvalidBoutMessage(const PoolBout& bout) {
    return QStringLiteral("Invalid data in bout %1-%2").arg(bout.row + 1).arg(bout.col + 1);
}

PoolTotals ComputePoolTotalsOf(const PoolCells& cells) {
    PoolTotals t;
    for (int r = 0; r < PoolSize; ++r) {
        PoolFencerTotals& f = t.fencer[r];
        // Each bout is met twice, once from either side, and each pass adds only to the row's own
        // fencer. Two empty cells compare 0 to 0 and add neither a victory nor touches.
        for (int c = 0; c < PoolSize; ++c) {
            if (c == r) continue;
            const QString& a = cells.text[r][c];
            const QString& b = cells.text[c][r];
            const int sA = scoreOf(a, b);
            const int sB = scoreOf(b, a);
            t.win[r][c] = sA > sB;
            if (sA > sB) ++f.victories;
            f.touchesScored += sA % 10;
            f.touchesReceived += sB % 10;
        }
    }
    return t;
}

QString FormatIndicator(int indicator) {
    return standings::IndText(indicator);
}

// Cells are numbered ten times the row plus the column, so 0 to 5 is the first row and 50 to 55
// the last. Right and Left run on through the rows and wrap around at the ends; Up and Down return
// -1 at the edge.
int PoolStep(int x, PoolMove move) {
    switch (move) {
    case PoolMove::Right:
        ++x;
        if (PoolCellIsDiagonal(x)) ++x;
        // From 5 the step gives 6, which becomes 10, the start of the next row. From 54 it skips
        // the diagonal 55, reaches 60 and wraps to 1, as cell 0 is diagonal.
        if (x % 10 >= 6) x = (x / 10 + 1) * 10;
        if (x >= 60) x = 1;
        return x;
    case PoolMove::Left:
        --x;
        if (x >= 0 && PoolCellIsDiagonal(x)) --x;
        // From 10 the step gives 9, which becomes 5, the last cell of the row above. From 1 it
        // skips the diagonal 0, falls below zero and wraps to 54.
        if (x % 10 == 9) x -= 4;
        if (x < 0) x = 54;
        return x;
    case PoolMove::Up:
        x -= 10;
        if (x >= 0 && PoolCellIsDiagonal(x)) x -= 10;
        // Cell 0 lies on the diagonal, so no valid target is lost by asking for more than zero.
        return x > 0 ? x : -1;
    case PoolMove::Down:
        x += 10;
        if (PoolCellIsDiagonal(x)) x += 10;
        return x < 60 ? x : -1;
    }
    return -1;
}

int PoolMoveTarget(int x, PoolMove move, const std::function<bool(int)>& canFocus) {
    int y = x;
    // 30 steps visit every off-diagonal cell once, whatever the direction.
    for (int i = 0; i < 30; ++i) {
        y = PoolStep(y, move);
        // Running off the edge or coming back to the start means no other cell accepts the focus,
        // so it stays where it was.
        if (y < 0 || y == x) return x;
        if (canFocus(y)) return y;
    }
    return x;
}

PoolPairing ReadPoolPairing(db::Connection& conn, int stripset) {
    PoolPairing p;
    db::Statement q = conn.query(
        "SELECT Groups.GroupName AS Group1, GR1.GroupName AS Group2, Groups.\"Group\" AS GroupNum1, "
        "GR1.\"Group\" AS GroupNum2 FROM (Groups INNER JOIN Schedule ON Groups.\"Group\" = Schedule.Group1) "
        "INNER JOIN Groups AS GR1 ON Schedule.Group2 = GR1.\"Group\" "
        "WHERE Schedule.Round=0 AND Schedule.Stripset=? AND Schedule.Group1 <> Schedule.Group2",
        {stripset});
    // Without a matching row found stays unset. The query leaves out rows that name the same group
    // twice.
    if (q.next()) {
        p.found = true;
        p.groupName1 = q.text("Group1");
        p.groupName2 = q.text("Group2");
        p.group1 = q.integer("GroupNum1");
        p.group2 = q.integer("GroupNum2");
    }
    return p;
}

PoolPositions ReadPoolFencers(db::Connection& conn, int weapon, int stripset) {
    PoolPositions positions;
    db::Statement q = conn.query(
        "SELECT Subgroup + CASE WHEN Roster.\"Group\" = Schedule.Group1 THEN 0 ELSE 3 END AS Suborder, "
        "trim(ifnull(FName,'') || ' ' || ifnull(LName,'')) AS Name, Roster.FencerNumber, Teams.Abbreviation, "
        "Roster.Excluded, Roster.\"Group\" AS GroupNum "
        "FROM Schedule, Teams INNER JOIN Roster ON Teams.Team = Roster.Team "
        "WHERE Schedule.Round=0 AND Schedule.Stripset=? AND Roster.Weapon=? "
        "AND Schedule.Group1 <> Schedule.Group2 "
        "AND (Roster.\"Group\" = Schedule.Group1 OR Roster.\"Group\" = Schedule.Group2) ORDER BY Suborder",
        {stripset, weapon});
    while (q.next()) {
        // Fencers of the schedule's first group take positions 0 to 2, those of the second 3 to 5.
        const int pos = q.integer("Suborder", -1);
        if (pos < 0 || pos >= PoolSize) continue; // an unassigned subgroup has no place in the grid
        PoolFencer& p = positions[pos];
        p.fencerNumber = q.integer("FencerNumber");
        p.group = q.integer("GroupNum");
        p.excluded = q.yesNo("Excluded");
        // An excluded fencer keeps the number and group but shows no name or school, so
        // ApplyPoolSwap sees an empty school there.
        p.name = p.excluded ? QString() : q.text("Name");
        p.school = p.excluded ? QString() : q.text("Abbreviation");
    }
    return positions;
}

bool ReadSpecialOrder(db::Connection& conn, int weapon, int group) {
    db::Statement q = conn.query("SELECT OpponentSubgroup FROM BoutOrder WHERE Weapon=? AND \"Group\"=? "
                                 "AND Subgroup=1 AND BtOrder=2",
                                 {weapon, group});
    // True only if the row exists and holds an actual 0. The null test keeps an unset opponent
    // from counting as subgroup 0.
    return q.next() && !q.isNull(0) && q.integer(0) == 0;
}

// The schools at positions 2 and 5 decide whether positions 1 and 3 change places. After a swap,
// the first three positions no longer all belong to the first group.
bool ApplyPoolSwap(PoolPositions& positions, bool specialOrder) {
    if (!PoolSwapPositions(positions[2].school, positions[5].school, specialOrder)) return false;
    std::swap(positions[1], positions[3]);
    return true;
}

// Expects the positions in their final order, because each result is placed by the positions of
// its two fencers.
PoolCells ReadPoolCells(db::Connection& conn, int weapon, const PoolPositions& positions) {
    PoolCells cells;
    db::Statement q = conn.prepare("SELECT Victory, Touches FROM Results WHERE Weapon=? AND FencerNumber=? "
                                   "AND Opponent=?");
    for (int r = 0; r < PoolSize; ++r)
        for (int c = 0; c < PoolSize; ++c) {
            if (!PoolCellEnabled(positions, r, c)) continue;
            q.reset();
            q.bindAll({weapon, positions[r].fencerNumber, positions[c].fencerNumber});
            if (q.next()) {
                cells.text[r][c] = q.isNull("Touches") ? QString() : QString::number(q.integer("Touches"));
                cells.win[r][c] = q.yesNo("Victory");
            }
            // Below the diagonal the mirrored cell has already been read, so both sides can be
            // compared. A stored 3 to 3 won by the row's fencer becomes "V" against "3".
            if (c < r && cells.text[r][c] == cells.text[c][r]) {
                // A win at equal touches: the winner's cell shows "V".
                if (cells.win[r][c])
                    cells.text[r][c] = QStringLiteral("V");
                else if (cells.win[c][r])
                    cells.text[c][r] = QStringLiteral("V");
            }
        }
    return cells;
}

// The order of the steps matters: the special order is looked up by the group at position 0, the
// swap depends on it, and the cells must be read after the swap or they would land in the wrong
// places.
LoadedPool LoadPoolData(db::Connection& conn, int weapon, int stripset) {
    LoadedPool pool;
    pool.pairing = ReadPoolPairing(conn, stripset);
    pool.positions = ReadPoolFencers(conn, weapon, stripset);
    pool.specialOrder =
        pool.positions[0].occupied() && ReadSpecialOrder(conn, weapon, pool.positions[0].group);
    pool.swapped = ApplyPoolSwap(pool.positions, pool.specialOrder);
    pool.cells = ReadPoolCells(conn, weapon, pool.positions);
    return pool;
}

namespace {
// Puts the smaller position first, so both cells of a bout are reported under the same name.
QString boutName(int r, int c) {
    return QStringLiteral("%1-%2").arg(std::min(r, c) + 1).arg(std::max(r, c) + 1);
}

// The window lets only result characters into a cell and checks the grid before it saves; the
// same checks here keep any other caller from storing what the window would refuse.
void checkPoolGrid(const PoolPositions& positions, const PoolCells& cells) {
    // The cell texts are checked first because FindInvalidBout and the totals below count on
    // single result characters.
    for (int r = 0; r < PoolSize; ++r)
        for (int c = 0; c < PoolSize; ++c) {
            if (r == c) continue;
            if (!IsPoolCellText(cells.text[r][c]))
                throw InputRefused(QStringLiteral("Bout %1 holds \"%2\", which is not a result.")
                                       .arg(boutName(r, c), cells.text[r][c]));
        }
    if (const auto bad = FindInvalidBout(cells)) throw InputRefused(InvalidBoutMessage(*bad));
    const PoolTotals totals = ComputePoolTotalsOf(cells);
    for (int r = 0; r < PoolSize; ++r)
        for (int c = 0; c < PoolSize; ++c) {
            if (!PoolCellEnabled(positions, r, c)) continue;
            // The win flags are kept beside the texts, so they have to agree with what the texts
            // say before either is stored.
            if (cells.win[r][c] != totals.win[r][c])
                throw InputRefused(QStringLiteral("The winner of bout %1 does not follow from its touches.")
                                       .arg(boutName(r, c)));
        }
}

void checkPoolRows(const PoolSaveRows& rows) {
    std::map<std::pair<int, int>, const PoolResultRow*> sides;
    for (const PoolResultRow& row : rows.inserts) {
        if (row.touches < 0 || row.touches > 5)
            throw InputRefused(QStringLiteral("%1 touches is not a pool result.").arg(row.touches));
        // The insertion into the map comes last in the condition, so only plausible pairs get in,
        // and it fails for a direction given twice.
        if (row.fencer < 0 || row.opponent < 0 || row.fencer == row.opponent ||
            !sides.emplace(std::pair(row.fencer, row.opponent), &row).second)
            throw InputRefused(QStringLiteral("The bout of fencers %1 and %2 is not a pool bout.")
                                   .arg(row.fencer)
                                   .arg(row.opponent));
    }
    for (const auto& [key, row] : sides) {
        const auto other = sides.find({key.second, key.first});
        // Each row needs its mirror image with the opposite victory flag. Equal touches are
        // accepted because a "V" win is stored that way, 3 and 3 for instance, but a winner with
        // fewer touches is not.
        const bool sound =
            other != sides.end() && row->victory != other->second->victory &&
            (row->victory ? row->touches >= other->second->touches : row->touches <= other->second->touches);
        if (!sound)
            throw InputRefused(QStringLiteral("The bout of fencers %1 and %2 has no single winner.")
                                   .arg(key.first)
                                   .arg(key.second));
    }
}
} // namespace

// Both directions of each enabled bout go into the deletes, decided or not, so that clearing a
// bout in the grid also removes its stored result.
PoolSaveRows BuildPoolSaveRows(const PoolPositions& positions, const PoolCells& cells) {
    checkPoolGrid(positions, cells);
    PoolSaveRows rows;
    for (int r = 0; r < PoolSize; ++r)
        for (int c = 0; c < PoolSize; ++c) {
            if (!PoolCellEnabled(positions, r, c)) continue;
            const int fr = positions[r].fencerNumber;
            const int fc = positions[c].fencerNumber;
            rows.deletes.emplace_back(fr, fc);
            if (cells.win[r][c] == cells.win[c][r]) continue; // not decided
            const QString& a = cells.text[r][c];
            // The "V" is replaced by the opponent's touches: "V" against "3" is stored as 3 and 3,
            // with the victory flag naming the winner. ReadPoolCells turns this back into a "V".
            const int touches = a == QLatin1String("V") ? touchesOf(cells.text[c][r]) : touchesOf(a);
            rows.inserts.push_back({fr, fc, cells.win[r][c], touches});
        }
    return rows;
}

void SavePoolResults(db::Connection& conn, int weapon, const PoolSaveRows& rows) {
    // Rows need not come from BuildPoolSaveRows, so they are checked here before anything is
    // written.
    checkPoolRows(rows);
    // Only this weapon's results change: the standings keep the other weapons' rows.
    const quint64 scopeBefore = conn.scopeGeneration(weapon);
    db::WriteScope scope(conn, weapon);
    db::Transaction t(conn);
    db::Statement del = conn.prepare("DELETE FROM Results WHERE Weapon=? AND FencerNumber=? AND Opponent=?");
    // Every deletion runs before the first insertion, so the new rows replace the old ones instead
    // of being removed again.
    for (const auto& [fencer, opponent] : rows.deletes) {
        del.reset();
        del.bindAll({weapon, fencer, opponent});
        del.exec();
    }
    db::Statement ins =
        conn.prepare("INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?,?,?,?,?)");
    for (const PoolResultRow& row : rows.inserts) {
        ins.reset();
        ins.bindAll({weapon, row.fencer, row.opponent, db::yesNo(row.victory), row.touches});
        ins.exec();
    }
    t.commit();
    // Built and reported only after the commit, so the engine hears of nothing that was rolled
    // back. The whole pool goes out as a single step.
    standings::ResultsStep step{rows.deletes, {}};
    for (const PoolResultRow& row : rows.inserts)
        step.inserted.push_back(
            {row.fencer, row.opponent, row.victory ? db::YesValue : db::NoValue, row.touches});
    standings::TheEngine().resultsSaved(conn, weapon, scopeBefore, {step});
}

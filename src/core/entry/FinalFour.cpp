/*
 * Carries a weapon's final four from the ranking to the stored result. LoadStandings proposes the
 * order, SaveSeeding writes two undecided semifinals, and LoadBouts with Bracket::load turns
 * stored rows back into boxes. Clicks and clears change only the Bracket in memory, until
 * SaveBracket writes it to the file. Loading replays each stored winner as a click, so stored and
 * fresh results fill the later boxes by the same rules.
 */
#include "core/entry/FinalFour.h"

#include "core/app/InputRefused.h"
#include "core/database/Schema.h"
#include "core/results/StandingsEngine.h"

#include <algorithm>

namespace finalfour {

namespace {
// "First Last (ABBR)".
QString displayName(const char* roster, const char* teams) {
    return FirstLastNameSql(QLatin1String(roster)) +
           QStringLiteral(" || ' (' || trim(ifnull(%1.Abbreviation,'')) || ')'").arg(QLatin1String(teams));
}
} // namespace

QString SeedPrefix(int bout, bool top) {
    if (bout >= 5) return QString();
    // Bracket::click cuts exactly three characters from a semifinal caption, so a prefix of
    // another length would damage the names it passes on.
    return QString::number(top ? 2 * bout + 1 : 4 - 2 * bout) + QStringLiteral(". ");
}

std::vector<StandingRow> LoadStandings(db::Connection& conn, int weapon, int wdRule, bool weaponOverride) {
    QString sql;
    // The constant zeros carry the column names that the reading loop at the end expects; the
    // other branch returns its rows directly and never reaches the query.
    if (weaponOverride) {
        sql = QStringLiteral(
                  "SELECT Roster.FencerNumber AS FencerNumber, %1 AS Name, 0 AS V, 0.0 AS VPct, 0 AS TS, "
                  "0 AS TR FROM Roster INNER JOIN Teams ON Roster.Team = Teams.Team "
                  "WHERE Roster.Weapon = ? AND Roster.Excluded = 0 "
                  "ORDER BY Roster.LName COLLATE NOCASE, Roster.FName COLLATE NOCASE")
                  .arg(displayName("Roster", "Teams"));
    } else {
        // The standings order without the finalists first: the engine ranks as the results window does.
        const auto tallies = standings::KeptTallies(conn, weapon, wdRule);
        std::vector<standings::FencerTally> ranked = tallies->fencers;
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto& a, const auto& b) { return standings::RankedBefore(a, b, false); });
        std::vector<StandingRow> rows;
        for (const standings::FencerTally& t : ranked) {
            StandingRow r;
            r.fencerNumber = t.fencer->fencerNumber;
            r.name = FirstLastName(t.fencer->fName, t.fencer->lName) + QStringLiteral(" (") +
                     TrimBlanks(t.school->abbreviation) + QLatin1Char(')');
            r.victories = t.v;
            r.victoryRatio = t.vPct;
            r.touchesScored = t.ts;
            r.touchesReceived = t.tr;
            rows.push_back(r);
        }
        return rows;
    }
    std::vector<StandingRow> rows;
    db::Statement q = conn.query(sql, {weapon});
    while (q.next()) {
        StandingRow r;
        r.fencerNumber = q.integer("FencerNumber");
        r.name = q.text("Name");
        r.victories = q.integer("V");
        r.victoryRatio = q.real("VPct");
        r.touchesScored = q.integer("TS");
        r.touchesReceived = q.integer("TR");
        rows.push_back(r);
    }
    return rows;
}

void SaveSeeding(db::Connection& conn, int weapon, const std::array<int, 4>& seeds) {
    db::WriteScope scope(conn, weapon); // this weapon's final four and roster flags only
    db::Transaction t(conn);
    conn.exec("DELETE FROM FinalFour WHERE Weapon = ?", {weapon});
    // All marks go first: a fencer seeded earlier but not now would otherwise stay advanced.
    conn.exec("UPDATE Roster SET Advanced = ? WHERE Weapon = ?", {db::yesNo(false), weapon});
    for (int i = 1; i <= 2; ++i) {
        // Bout 0 takes indices 0 and 3, bout 1 indices 2 and 1, so seed 1 meets 4 and seed 3 meets
        // 2, as SeedPrefix labels them.
        const int top = seeds[2 * i - 2];    // rows 1 and 3
        const int bottom = seeds[5 - 2 * i]; // rows 4 and 2
        conn.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                  "VALUES (?, ?, ?, ?, ?, '')",
                  {weapon, i - 1, top, bottom, UndecidedWinner});
        conn.exec("UPDATE Roster SET Advanced = ? WHERE Weapon = ? AND FencerNumber IN (?, ?)",
                  {db::yesNo(true), weapon, top, bottom});
    }
    t.commit();
}

void DeleteSeeding(db::Connection& conn, int weapon) {
    db::WriteScope scope(conn, weapon); // this weapon's final four and roster flags only
    db::Transaction t(conn);
    conn.exec("DELETE FROM FinalFour WHERE Weapon = ?", {weapon});
    conn.exec("UPDATE Roster SET Advanced = ? WHERE Weapon = ?", {db::yesNo(false), weapon});
    t.commit();
}

std::vector<BoutRow> LoadBouts(db::Connection& conn, int weapon) {
    // Roster and Teams are joined twice, once for each side. Bout order lets Bracket::load set the
    // medal bouts after the semifinals, so their stored fencers replace those the semifinal clicks
    // put in boxes 10 to 13.
    const QString sql =
        QStringLiteral(
            "SELECT FinalFour.Bout AS Bout, FinalFour.TopFencer AS TopFencer, %1 AS TopName, "
            "FinalFour.BottomFencer AS BottomFencer, %2 AS BottomName, FinalFour.Winner AS Winner, "
            "FinalFour.Score AS Score FROM FinalFour "
            "INNER JOIN Roster AS RT ON RT.Weapon = FinalFour.Weapon AND RT.FencerNumber = "
            "FinalFour.TopFencer "
            "INNER JOIN Teams AS TT ON TT.Team = RT.Team "
            "INNER JOIN Roster AS RB ON RB.Weapon = FinalFour.Weapon "
            "AND RB.FencerNumber = FinalFour.BottomFencer "
            "INNER JOIN Teams AS TB ON TB.Team = RB.Team "
            "WHERE FinalFour.Weapon = ? ORDER BY FinalFour.Bout")
            .arg(displayName("RT", "TT"), displayName("RB", "TB"));
    std::vector<BoutRow> rows;
    db::Statement q = conn.query(sql, {weapon});
    while (q.next()) {
        BoutRow r;
        r.bout = q.integer("Bout");
        r.topFencer = q.integer("TopFencer");
        r.topName = q.text("TopName");
        r.bottomFencer = q.integer("BottomFencer");
        r.bottomName = q.text("BottomName");
        r.winner = q.integer("Winner", UndecidedWinner);
        r.score = q.text("Score");
        rows.push_back(r);
    }
    return rows;
}

void Bracket::clearAll() {
    // Boxes 0 to 3 hold the semifinalists, 10 and 11 the finalists, 12 and 13 the semifinal
    // losers, 20 and 21 the winners of the gold and bronze bouts.
    for (int i = 0; i < 22; ++i) {
        caption[i].clear();
        fencer[i].reset();
        score[i].clear();
        scoreEnabled[i] = false;
    }
}

// Caption and fencer go together because isEmpty looks only at the caption while SaveBracket looks
// at the fencer. The score is left to the caller.
void Bracket::emptyBox(int i) {
    caption[i].clear();
    fencer[i].reset();
}

int Bracket::click(int i) {
    if (i >= 0 && i <= 3) {
        const int s = i / 2;
        // The opponent's box: 0 and 1 give each other, and so do 2 and 3. For i = 2, (5 - 2) & 3 =
        // 3.
        const int o = (5 - i) & 3;
        caption[10 + s] = caption[i].mid(3);
        fencer[10 + s] = fencer[i];
        scoreEnabled[10 + s] = true;
        // A changed semifinal winner can undo a medal. If box 0 had won gold and box 1 is now
        // clicked, the fencer of box 0 drops to the bronze bout, so box 20 is emptied while its
        // score box stays open.
        if (fencer[20] == fencer[o]) { // the new loser had been recorded as gold medallist
            emptyBox(20);
            score[20].clear();
            scoreEnabled[20] = true;
        }
        caption[12 + s] = caption[o].mid(3);
        fencer[12 + s] = fencer[o];
        if (fencer[21] == fencer[i]) { // the new winner had been recorded as bronze medallist
            emptyBox(21);
            score[21].clear();
            scoreEnabled[21] = true;
        }
        return 10 + s;
    }
    if (i >= 10 && i <= 13) {
        const int s = (i - 10) / 2;
        // The same pairing among boxes 10 to 13: for i = 12, (15 - 12) & 3 = 3, so the opponent is
        // in box 13.
        const int o = ((15 - i) & 3) + 10;
        if (isEmpty(i) || isEmpty(o)) return -1;
        caption[20 + s] = caption[i];
        fencer[20 + s] = fencer[i];
        scoreEnabled[20 + s] = true;
        return 20 + s;
    }
    return -1;
}

void Bracket::clear(int k) {
    if (k == 10 || k == 11) {
        // The comparisons must run before boxes k and k + 2 are emptied, as they need the fencers
        // still there. Clearing box 10 takes the gold only from that finalist, and the bronze only
        // from the loser in box 12.
        if (fencer[20] == fencer[k]) {
            emptyBox(20);
            score[20].clear();
            scoreEnabled[20] = false;
        }
        if (fencer[21] == fencer[k + 2]) {
            emptyBox(21);
            score[21].clear();
            scoreEnabled[21] = false;
        }
        emptyBox(k + 2);
    }
    emptyBox(k);
    score[k].clear();
    scoreEnabled[k] = false;
}

void Bracket::load(const std::vector<BoutRow>& rows) {
    clearAll();
    for (const BoutRow& r : rows) {
        const int top = TopBox(r.bout), bottom = BottomBox(r.bout), win = WinnerBox(r.bout);
        if (top < 0 || bottom > 13) continue; // not a bout of the bracket
        caption[top] = SeedPrefix(r.bout, true) + r.topName;
        fencer[top] = r.topFencer;
        caption[bottom] = SeedPrefix(r.bout, false) + r.bottomName;
        fencer[bottom] = r.bottomFencer;
        score[win] = r.score;
        // The score box opens for an undecided bout too; a Winner that is neither fencer clicks
        // nothing.
        scoreEnabled[win] = true;
        if (r.winner == r.topFencer)
            click(top);
        else if (r.winner == r.bottomFencer)
            click(bottom);
    }
}

std::optional<QString> CheckBracket(const Bracket& b) {
    // A score beside an empty winner box is not checked, because SaveBracket writes an empty score
    // there. Ten characters pass, eleven are refused.
    for (int k : WinnerBoxes)
        if (!b.isEmpty(k) && b.score[k].size() > MaxScoreLength)
            return QStringLiteral("A score may have at most %1 characters.").arg(MaxScoreLength);
    return std::nullopt;
}

void SaveBracket(db::Connection& conn, int weapon, const Bracket& b, bool bronzeBout) {
    if (auto problem = CheckBracket(b)) throw InputRefused(*problem);
    db::WriteScope scope(conn, weapon); // this weapon's final four and roster flags only
    db::Transaction t(conn);
    conn.exec("UPDATE VersionInfo SET BronzeBout = ?", {db::yesNo(bronzeBout)});
    for (int bout : Bouts) {
        // Bout 10 reads boxes 10 and 11 and takes its winner from box 20; bout 11 reads 12 and 13
        // and takes it from 21.
        const int top = TopBox(bout), bottom = BottomBox(bout), k = WinnerBox(bout);
        if (!b.fencer[top] || !b.fencer[bottom]) {
            // A medal bout that lost a fencer is gone; a semifinal without fencers is never written.
            if (bout >= 10) conn.exec("DELETE FROM FinalFour WHERE Weapon = ? AND Bout = ?", {weapon, bout});
            continue;
        }
        // These defaults also overwrite a winner and score stored earlier, once the winner's box
        // has been cleared.
        int winner = UndecidedWinner;
        QString score;
        // Without a bronze bout the row of bout 11 is still written with both fencers; only its
        // result is held back.
        const bool undecidedBronze = bout == 11 && !bronzeBout;
        if (b.fencer[k] && !undecidedBronze) {
            winner = *b.fencer[k];
            score = b.score[k];
        }
        const int topFencer = *b.fencer[top], bottomFencer = *b.fencer[bottom];
        if (conn.scalar("SELECT 1 FROM FinalFour WHERE Weapon = ? AND Bout = ?", {weapon, bout}).isValid()) {
            conn.exec("UPDATE FinalFour SET TopFencer = ?, BottomFencer = ?, Winner = ?, Score = ? "
                      "WHERE Weapon = ? AND Bout = ?",
                      {topFencer, bottomFencer, winner, score, weapon, bout});
        } else {
            conn.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {weapon, bout, topFencer, bottomFencer, winner, score});
        }
    }
    t.commit();
}

} // namespace finalfour

// The final four of a weapon: the seeding proposal from the standings, the stored bouts and the
// bracket's click and clear rules.
#pragma once

#include "core/database/Db.h"
#include "core/results/Standings.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace finalfour {

constexpr int UndecidedWinner = 99;
constexpr int FinalFourRound = 8;
constexpr int MaxScoreLength = 10; // FinalFour.Score
constexpr int SeedRows = 24;

// Bout numbers and the bracket boxes that belong to them.
constexpr std::array<int, 4> Bouts{0, 1, 10, 11};
constexpr int TopBox(int bout) {
    return (bout / 10) * 10 + (bout % 10) * 2;
}
constexpr int BottomBox(int bout) {
    return TopBox(bout) + 1;
}
constexpr int WinnerBox(int bout) {
    return bout + 10;
}
// The winner boxes carry a score box, a clear button and a referee button each.
constexpr std::array<int, 4> WinnerBoxes{10, 11, 20, 21};
// "1. ", "4. " for bout 0, "3. ", "2. " for bout 1; medal bouts have none. Always three characters.
QString SeedPrefix(int bout, bool top);

// One row of the seeding proposal.
struct StandingRow {
    int fencerNumber = 0;
    QString name; // first name, last name and the school's abbreviation in parentheses
    int victories = 0;
    double victoryRatio = 0; // victories per bout
    int touchesScored = 0;
    int touchesReceived = 0;
};
// TS minus TR with a sign, "+0" for zero: as the standings show it.
using standings::IndText;

// The standings of a weapon as the seeding proposes them: excluded fencers are left out, and so are
// bouts against excluded opponents and, under the injury rules that erase them (WDRule And 2),
// bouts against injured opponents unless the fencer is injured himself. An override weapon lists
// its roster alphabetically with zeros, again without excluded fencers.
std::vector<StandingRow> LoadStandings(db::Connection& conn, int weapon, int wdRule, bool weaponOverride);

// Writes the seeds 1 to 4 as the two undecided semifinals, removes every other bout of the weapon and
// marks exactly these four fencers as advanced. One transaction; throws db::Error on failure.
void SaveSeeding(db::Connection& conn, int weapon, const std::array<int, 4>& seeds);

// Removes the weapon's final four and all its advanced marks. One transaction.
void DeleteSeeding(db::Connection& conn, int weapon);

// A stored bout with the display names of its two fencers.
struct BoutRow {
    int bout = 0;
    int topFencer = 0;
    QString topName;
    int bottomFencer = 0;
    QString bottomName;
    int winner = UndecidedWinner;
    QString score;
};
// The weapon's bouts in bout order; a bout whose fencer has no roster or school row is not read.
std::vector<BoutRow> LoadBouts(db::Connection& conn, int weapon);

// The bracket as the window shows it: the caption and the fencer of every box (none for an empty
// box) and the text and enabled state of the four score boxes. Index = the box's number.
struct Bracket {
    std::array<QString, 22> caption;
    std::array<std::optional<int>, 22> fencer;
    std::array<QString, 22> score;
    std::array<bool, 22> scoreEnabled{};

    void clearAll();
    void emptyBox(int i);
    bool isEmpty(int i) const { return caption[i].isEmpty(); }

    // A click on a fencer's box. Returns the score box to focus, or -1 when the click did nothing.
    int click(int box);
    // "Clear" beside winner box k (10, 11, 20, 21).
    void clear(int k);
    // Fills the bracket from stored bouts, replaying the winners' clicks in bout order.
    void load(const std::vector<BoutRow>& rows);
};

// Why a bracket cannot be saved, or nothing when it can.
std::optional<QString> CheckBracket(const Bracket& b);

// Stores the bracket and the bronze switch in one transaction: semifinals that have no fencers are
// skipped, medal bouts missing a fencer are deleted, a bout without a winner keeps Winner 99 and an
// empty score, and without a bronze bout the bronze winner stays undecided. A bracket that cannot be
// stored (CheckBracket) throws InputRefused; the database's refusals throw db::Error.
void SaveBracket(db::Connection& conn, int weapon, const Bracket& b, bool bronzeBout);

} // namespace finalfour

/*
 * Builds a weapon's bout table by giving each drawn fencer the row of his group place and writing
 * each of his results into the column of the opponent's place. Victories and touches are tallied
 * by row on the way; touches received come from the opponents' results, so TR and Ind are written
 * in a last pass once all fencers are done. The finished table is kept in the standings engine by
 * weapon and handed out again while its key still matches.
 */
#include "core/results/BoutTable.h"

#include "core/database/Schema.h"
#include "core/results/StandingsEngine.h"

#include <algorithm>
#include <map>

namespace bouttable {

const std::array<QString, Columns + 1>& Headings() {
    // Built once, at the first call, and shared afterwards. The loop puts "1" to "24" into columns
    // 5 to 28, the same numbers the rows carry in the # column.
    static const std::array<QString, Columns + 1> headings = [] {
        std::array<QString, Columns + 1> h;
        h[NameColumn] = "Name";
        h[FencerNumberColumn] = "FN";
        h[SchoolColumn] = "School";
        h[NumberColumn] = "#";
        for (int k = 1; k <= 24; ++k)
            h[FirstBoutColumn + k - 1] = QString::number(k);
        h[29] = " ";
        h[VColumn] = "V";
        h[TSColumn] = "TS";
        h[TRColumn] = "TR";
        h[IndColumn] = "Ind";
        h[PlaceColumn] = "Pl";
        return h;
    }();
    return headings;
}

namespace {

// Row of a drawn place, 0 for a fencer outside the 24 places (not drawn).
int rowOf(int group, int subgroup) {
    // Callers pass 99 for an empty group or subgroup, which lands here as not drawn. Both numbers
    // count from 0: group 2, subgroup 1 gives row 8, and group 7, subgroup 2 gives the last row,
    // 24.
    if (group < 0 || group > 7 || subgroup < 0 || subgroup > 2) return 0;
    return group * 3 + subgroup + 1;
}

// An empty side is -1 and an undecided winner 99, so the places can be worked out without
// optionals.
struct MedalBout {
    int top = -1;
    int bottom = -1;
    int winner = 99;
    bool has(int f) const { return top == f || bottom == f; }
};

std::map<int, MedalBout> medalBoutsOf(const standings::WeaponData& w) {
    std::map<int, MedalBout> bouts;
    for (const auto& b : w.finalFour)
        if (b.bout == 10 || b.bout == 11)
            bouts[b.bout] = {b.topFencer.value_or(-1), b.bottomFencer.value_or(-1), b.winner.value_or(99)};
    return bouts;
}

// Group, then subgroup, an empty one first: the order the grid's rows and bouts are filled in.
bool drawnBefore(const standings::FencerData* a, const standings::FencerData* b) {
    if (a->group != b->group) return a->group < b->group;
    return a->subgroup < b->subgroup;
}

// Bout 10 gives places 1 and 2, bout 11 places 3 and 4, with the gold bout looked at first. While
// a bout has no winner its fencers stay without a place, except that both fencers of bout 11 get
// "3T" when no bronze bout is fenced. A fencer in neither bout gets an empty place.
QString finalistPlace(const std::map<int, MedalBout>& bouts, int fencer, bool bronzeBout) {
    if (auto gold = bouts.find(10); gold != bouts.end() && gold->second.has(fencer)) {
        if (gold->second.winner == 99) return QString();
        return gold->second.winner == fencer ? "1" : "2";
    }
    if (auto bronze = bouts.find(11); bronze != bouts.end() && bronze->second.has(fencer)) {
        if (bronze->second.winner == 99) return bronzeBout ? QString() : QStringLiteral("3T");
        return bronze->second.winner == fencer ? "3" : "4";
    }
    return QString();
}

} // namespace

namespace {
// What a bout table was filled from: the rows read, the places given and the two choices.
struct GridKey {
    // The serials stand in for the rows themselves, which spares comparing them. The places are
    // held in full because the standings come from the caller; number and place are all that fill
    // reads of them, so anything more it reads must join this key.
    quint64 data = 0, shared = 0;
    bool useAbbreviation = false, bronzeBout = false;
    std::vector<std::pair<QString, QString>> places;
    bool operator==(const GridKey&) const = default;
};
BoutTable fill(const standings::WeaponData& w, const standings::SharedData& shared, bool useAbbreviation,
               const standings::IndividualStandings& standings, bool bronzeBout);
} // namespace

BoutTable FillGrid(db::Connection& conn, int weapon, bool useAbbreviation,
                   const standings::IndividualStandings& standings, bool bronzeBout) {
    // Kept by weapon while nothing it was filled from changed: an export after a save fills the
    // saved weapon's table alone.
    const standings::Rows rows = standings::TheEngine().rows(conn, weapon);
    GridKey key{rows.weapon->serial, rows.shared->serial, useAbbreviation, bronzeBout, {}};
    key.places.reserve(standings.rows.size());
    for (const auto& row : standings.rows)
        key.places.emplace_back(row.fencerNumber, row.place);
    using KeptTable = std::pair<GridKey, BoutTable>;
    if (const auto kept = standings::TheEngine().kept<KeptTable>(weapon); kept && kept->first == key)
        return kept->second;
    BoutTable t = fill(*rows.weapon, *rows.shared, useAbbreviation, standings, bronzeBout);
    // The key is moved away here and must not be used afterwards; the table is copied, as the
    // caller gets one of its own.
    standings::TheEngine().keep(weapon, std::make_shared<const KeptTable>(std::move(key), t));
    return t;
}

namespace {
BoutTable fill(const standings::WeaponData& w, const standings::SharedData& shared, bool useAbbreviation,
               const standings::IndividualStandings& standings, bool bronzeBout) {
    BoutTable t;
    for (int r = 1; r <= 24; ++r)
        t.cells[r][NumberColumn] = QString::number(r);

    struct Tally {
        bool excluded = false;
        int victories = 0, scored = 0, received = 0;
    };
    std::array<Tally, Rows + 1> tally{};

    const auto medalBouts = medalBoutsOf(w);

    // Standings places by fencer number, the tie mark dropped: tied fencers share the number.
    std::map<QString, QString> standingsPlace;
    // "12T" becomes "12". Rows without a fencer number are left out, as nothing could look them
    // up.
    for (const auto& row : standings.rows)
        if (!row.fencerNumber.isEmpty()) standingsPlace[row.fencerNumber] = QString(row.place).remove('T');

    std::vector<const standings::FencerData*> drawn;
    // Only fencers whose school is known go on, which is why the school looked up again in the
    // loop below can be used without a null check.
    for (const auto& f : w.roster)
        if (shared.school(f.team)) drawn.push_back(&f);
    std::stable_sort(drawn.begin(), drawn.end(), drawnBefore);
    std::vector<std::pair<const standings::FencerData*, const standings::ResultData*>> bouts;
    for (const standings::FencerData* f : drawn) {
        const int fencer = f->fencerNumber;
        const int r = rowOf(f->group.value_or(99), f->subgroup.value_or(99));
        if (r == 0) continue;
        t.cells[r][FencerNumberColumn] = QString::number(fencer);
        // An excluded fencer keeps his row and number but gets no school, place or bouts.
        // Opponents' bouts against him are skipped further down too, so they count in nobody's
        // tally.
        if (f->excluded) {
            tally[r].excluded = true;
            t.cells[r][NameColumn] = "FENCER EXCLUDED";
            continue;
        }
        const standings::SchoolData* school = shared.school(f->team);
        t.cells[r][NameColumn] = TrimBlanks(FirstLastName(f->fName, f->lName));
        t.cells[r][SchoolColumn] = useAbbreviation ? school->abbreviation : school->mediumTeamName;
        // A finalist's place comes from the medal bouts alone: it stays empty while they are
        // undecided, rather than falling back to the standings.
        if (f->advanced != 0) {
            t.cells[r][PlaceColumn] = finalistPlace(medalBouts, fencer, bronzeBout);
        } else if (auto it = standingsPlace.find(QString::number(fencer)); it != standingsPlace.end()) {
            // A place that is not a number is written as it stands.
            bool ok = false;
            const int place = it->second.toInt(&ok);
            // With a final four the standings places already count the four finalists above.
            t.cells[r][PlaceColumn] = ok ? QString::number(place) : it->second;
        }

        bouts.clear();
        for (const auto& res : w.results) {
            if (res.fencerNumber != fencer) continue;
            // A result whose opponent is not found among the weapon's fencers is dropped, as it
            // has no column to go to.
            if (const standings::FencerData* o = w.fencer(res.opponent)) bouts.emplace_back(o, &res);
        }
        std::stable_sort(bouts.begin(), bouts.end(),
                         [](const auto& a, const auto& b) { return drawnBefore(a.first, b.first); });
        for (const auto& [o, res] : bouts) {
            if (o->excluded) continue;
            const int opponentRow = rowOf(o->group.value_or(99), o->subgroup.value_or(99));
            if (opponentRow == 0) continue;
            const int touches = res->touches.value_or(0);
            const bool won = res->victory != 0;
            // Against an opponent in row 8 the cell is column 12: "V5" for a bout won with 5
            // touches, "3" for one lost with 3.
            t.cells[r][FirstBoutColumn + opponentRow - 1] =
                won ? QStringLiteral("V%1").arg(touches) : QString::number(touches);
            if (won) ++tally[r].victories;
            tally[r].scored += touches;
            // Touches scored here are the ones the opponent received, so this fencer's own TR
            // grows while the others' results are read and is complete only after the outer loop.
            tally[opponentRow].received += touches;
        }
        t.cells[r][VColumn] = QString::number(tally[r].victories);
        t.cells[r][TSColumn] = QString::number(tally[r].scored);
    }
    // Runs over all 24 rows, so a place nobody was drawn into shows TR "0" and Ind "+0" while its
    // V and TS stay empty.
    for (int r = 1; r <= 24; ++r) {
        t.cells[r][TRColumn] = QString::number(tally[r].received);
        const int ind = tally[r].scored - tally[r].received;
        // 15 scored and 12 received give "+3", level gives "+0"; a negative number brings its own
        // minus sign.
        t.cells[r][IndColumn] = (ind >= 0 ? "+" : "") + QString::number(ind);
    }
    return t;
}

} // namespace

} // namespace bouttable

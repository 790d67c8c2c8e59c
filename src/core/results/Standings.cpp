/*
 * Computes individual standings, the final four and the team tables from the engine's stored rows
 * or, for override weapons, from workbook rows held in Options. ShowIndividual fetches a weapon's
 * data and reuses the kept result if its key is unchanged; otherwise IndividualOf ranks the pool
 * and, once fencers have advanced, lays the final four over the leading rows. ShowTeams adds
 * victories by school from both sources, works out the bouts left, and hands the table to
 * RankTeamGrid. The functions ending in "Of" take data already loaded and need no connection.
 */
#include "core/results/Standings.h"

#include "core/app/ZEVAMain.h"
#include "core/results/StandingsEngine.h"

#include <algorithm>
#include <set>

namespace standings {

namespace {

constexpr int Rounds = 7;
// Marks an empty slot in the final-four tables; an unset fencer number in a bout is read as this
// value too.
constexpr int Nobody = 99;
// A temporary place that applyFinalFour gives to finalists without a result and replaces before it
// returns.
constexpr int UndecidedPlace = 200;
const QString Crlf = QStringLiteral("\r\n");
const QString FencerExcluded = QStringLiteral("FENCER EXCLUDED");

QString fullName(const QString& first, const QString& last) {
    return first.trimmed() + QLatin1Char(' ') + last.trimmed();
}

// The standings order of rows that share a place: victories, ratio, indicator, touches scored, name.
bool standingsBefore(const IndividualRow& a, const IndividualRow& b) {
    // The victories are held as text and must be compared as numbers, or "9" would rank above
    // "10".
    const int va = a.v.toInt(), vb = b.v.toInt();
    if (va != vb) return va > vb;
    if (a.pct != b.pct) return a.pct > b.pct;
    if (a.ts - a.tr != b.ts - b.tr) return a.ts - a.tr > b.ts - b.tr;
    if (a.ts != b.ts) return a.ts > b.ts;
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

// Place texts of rows 1 to 4 after the final four: "1", "2", undecided, "3", "3T", "4".
int finalRank(const QString& place) {
    // Undecided rows sort between second and third. While the final is open the two finalists
    // stand above the "3T" rows, and while a bronze bout is open its fencers stand below places 1
    // and 2.
    if (place == QLatin1String("1")) return 0;
    if (place == QLatin1String("2")) return 1;
    if (PlaceNumber(place) >= UndecidedPlace) return 2;
    if (place == QLatin1String("3")) return 3;
    if (place == QLatin1String("3T")) return 4;
    return 5;
}

void applyFinalFour(IndividualStandings& s, const Options& o) {
    const FinalFourState& ff = s.finalFour;
    // Only the leading rows of finalists take part; a finalist without a row never pulls another
    // fencer into the block.
    size_t n = 0;
    // Workbook rows carry no advanced mark, so their first four rows are taken. Database rows
    // count up to the first one that has not advanced.
    if (s.fromWorkbook)
        n = std::min<size_t>(4, s.rows.size());
    else
        while (n < 4 && n < s.rows.size() && s.rows[n].advanced == QLatin1String("True"))
            ++n;
    for (size_t i = 0; i < n; ++i) {
        IndividualRow& row = s.rows[i];
        // The row starts as undecided; a match among the final places overwrites this.
        row.place = QString::number(UndecidedPlace);
        for (int j = 1; j <= 4; ++j) {
            const FinalistEntry& p = ff.finalPlaces[size_t(j)];
            // A workbook row has no fencer number and is matched by name. The entry's name is
            // simplified because stored names may hold extra blanks that the row's name does not.
            const bool match =
                s.fromWorkbook
                    ? (p.fencerNumber != Nobody && row.name == p.fullName.simplified())
                    : (p.fencerNumber != Nobody && row.fencerNumber == QString::number(p.fencerNumber));
            if (match) {
                row.place = (j >= 3 && !o.bronzeBout) ? QStringLiteral("3T") : QString::number(j);
                break;
            }
        }
    }
    // Just the n finalist rows are reordered; the rows below keep their pool places.
    std::stable_sort(s.rows.begin(), s.rows.begin() + qsizetype(n),
                     [](const IndividualRow& a, const IndividualRow& b) {
                         const int ra = finalRank(a.place), rb = finalRank(b.place);
                         if (ra != rb) return ra < rb;
                         return standingsBefore(a, b);
                     });
    // Runs from the bottom up so that the lower rows settle the suffix. With both semifinals
    // decided and no bronze bout, rows 3 and 4 are "3T" and the top two become "Final2". If row 3
    // is still undecided, it becomes "Final4" and passes the suffix 4 on to the undecided rows
    // above it.
    QString suffix = QStringLiteral("2");
    for (size_t i = n; i-- > 0;) {
        IndividualRow& row = s.rows[i];
        if (PlaceNumber(row.place) < UndecidedPlace) continue;
        if (i >= 2) {
            row.place = QStringLiteral("Final4");
            suffix = QStringLiteral("4");
        } else {
            row.place = QStringLiteral("Final") + suffix;
        }
    }
}

} // namespace

// Leaves overrideList and the workbook rows unset, so no weapon counts as a workbook weapon until
// loadWorkbookInto has filled them.
Options optionsFromContext(db::Connection& conn) {
    const auto& c = Ctx();
    Options o;
    o.wdRule = c.wdRule;
    o.bronzeBout = c.bronzeBout;
    o.weaponOverride = c.weaponOverride;
    const ChampionshipWeapons weapons = WeaponsOf(conn);
    std::copy_n(weapons.names.begin(), o.weaponNames.size(), o.weaponNames.begin());
    return o;
}

bool isWorkbookWeapon(const Options& o, int w) {
    // The range test must come first because w indexes the array. The last test guarantees that a
    // following workbookStandings.at(w) finds its entry.
    return w >= 0 && w < 6 && o.weaponOverride[size_t(w)] && o.overrideList.contains(QString::number(w)) &&
           o.workbookStandings.count(w) > 0;
}

// Reads the leading digits alone: "3T" gives 3, while "Final4" and an empty text give 0.
int PlaceNumber(const QString& place) {
    const QString t = place.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

// Zero counts as positive and reads "+0".
QString IndText(int ind) {
    return ind < 0 ? QString::number(ind) : QStringLiteral("+%1").arg(ind);
}

QString RoundStatus(db::Connection& conn, int weapon) {
    // Rows and schedule are fetched together and stay held by this object while the status is
    // worked out.
    const Rows rows = TheEngine().rows(conn, weapon);
    return RoundStatusOf(*rows.weapon, *rows.shared);
}

QString RoundStatusOf(const WeaponData& w, const SharedData& shared) {
    // Every scheduled pair of the weapon once per round: whether either fencer is out of the event
    // (Excluded) or out of the count (Excluded or Injury), and whether the bout is decided.
    std::array<int, Rounds> needed{}, done{}, any{};
    // A round without a schedule keeps its counts at 0, which ends the evaluation further down at
    // that round.
    for (int r = 0; r < Rounds; ++r) {
        const auto& pairs = shared.schedule[size_t(r)];
        if (pairs.empty()) continue;
        // The pair matches in either order, since the two fencers come in roster order and not in
        // the schedule's.
        auto scheduled = [&](int g1, int g2) {
            for (const auto& [a, b] : pairs)
                if ((a == g1 && b == g2) || (a == g2 && b == g1)) return true;
            return false;
        };
        for (size_t i = 0; i < w.roster.size(); ++i) {
            const FencerData& a = w.roster[i];
            if (!a.group) continue;
            // Starting at i + 1 visits each pair once and never pairs a fencer with himself.
            for (size_t j = i + 1; j < w.roster.size(); ++j) {
                const FencerData& b = w.roster[j];
                if (!b.group || !scheduled(*a.group, *b.group)) continue;
                const bool excl = a.excluded || b.excluded;
                const bool skip = excl || a.injury || b.injury;
                const ResultData* ab = w.result(a.fencerNumber, b.fencerNumber);
                const ResultData* ba = w.result(b.fencerNumber, a.fencerNumber);
                // Both rows must be stored and one must carry a victory; two rows without a
                // victory leave the bout open.
                const bool decided = ab && ba && (ab->victory != 0 || ba->victory != 0);
                if (!skip) ++needed[size_t(r)];
                if (!skip && decided) ++done[size_t(r)];
                // Unlike needed and done, this count includes decided bouts of injured fencers. A
                // round in which nothing else was fenced thus still counts as begun.
                if (!excl && decided) ++any[size_t(r)];
            }
        }
    }
    int last = -1;
    // Rounds are judged in order, and the first one without a decided bout ends the search. With
    // rounds 1 and 2 complete and nothing in round 3, last is 1 and the text names Round 2. If
    // round 3 has 9 of 10 bouts decided, the result is "Standings During Round 3".
    for (int r = 0; r < Rounds; ++r) {
        if (any[size_t(r)] == 0) break;
        if (done[size_t(r)] < needed[size_t(r)])
            return QStringLiteral("Standings During Round %1").arg(r + 1);
        last = r;
    }
    if (last == Rounds - 1) return QStringLiteral("Final Pool Standings");
    if (last == -1) return QStringLiteral("NO DATA AVAILABLE");
    return QStringLiteral("Standings After Round %1").arg(last + 1);
}

FinalFourState LoadFinalFour(db::Connection& conn, int weapon, bool bronzeBout) {
    return FinalFourOf(*TheEngine().weapon(conn, weapon), bronzeBout);
}

FinalFourState FinalFourOf(const WeaponData& w, bool bronzeBout) {
    FinalFourState s;
    auto set = [](FinalistEntry& e, int fencer) { e.fencerNumber = qint16(fencer); };
    // "15-12" gives the winner 15 and the loser 12; a score without a dash leaves both touches as
    // they were.
    auto touches = [](const QString& score, FinalistEntry& winner, FinalistEntry& loser) {
        const qsizetype dash = score.indexOf(QLatin1Char('-'));
        if (dash < 0) return;
        winner.touches = score.left(dash);
        loser.touches = score.mid(dash + 1);
    };
    for (const FinalFourBoutData& bout : w.finalFour) {
        const int b = bout.bout;
        const int top = bout.topFencer.value_or(Nobody), bottom = bout.bottomFencer.value_or(Nobody);
        const int winner = bout.winner.value_or(Nobody);
        // A stored winner who is neither of the bout's two fencers does not decide it.
        const bool decided = winner != Nobody && (winner == top || winner == bottom);
        // An undecided bout has no loser yet.
        const int loser = decided ? top + bottom - winner : Nobody;
        // The loser above is what remains of the sum: with fencers 7 and 12 and winner 12, 7 + 12
        // - 12 gives 7.
        const QString& score = bout.score;
        // Bouts 0 and 1 are the semifinals. Bout 0 fills seeds 1 and 4, bout 1 seeds 3 and 2. The
        // winner goes to bracket slot 1 or 2 and the loser two slots further on, to 3 or 4, so
        // each pair stays linked by its index.
        if (b == 0 || b == 1) {
            set(s.finalSeeds[size_t(2 * b + 1)], top);
            set(s.finalSeeds[size_t(4 - 2 * b)], bottom);
            set(s.finalBracket[size_t(b + 1)], winner);
            s.finalBracket[size_t(b + 1)].score = score;
            set(s.finalBracket[size_t(b + 3)], loser);
            // Without a bronze bout nothing more is fenced for third, so the semifinal losers take
            // places 3 and 4 right away.
            if (!bronzeBout) set(s.finalPlaces[size_t(b + 3)], loser);
            if (decided) {
                // Repeats the seed positions used above, so that the touches land on the seed
                // entries of the two fencers.
                const size_t wi = winner == top ? size_t(2 * b + 1) : size_t(4 - 2 * b);
                const size_t l = winner == top ? size_t(4 - 2 * b) : size_t(2 * b + 1);
                touches(score, s.finalSeeds[wi], s.finalSeeds[l]);
            }
        } else if ((b == 10 || b == 11) && decided) {
            set(s.finalPlaces[size_t(2 * b - 19)], winner);
            // Bout 10 writes places 1 and 2 (2 * 10 - 19 = 1), bout 11 places 3 and 4.
            s.finalPlaces[size_t(2 * b - 19)].score = score;
            set(s.finalPlaces[size_t(2 * b - 18)], loser);
            // The same numbers index the bracket: slots 1 and 2 hold the finalists, 3 and 4 the
            // semifinal losers. The touches are stored with the bracket entries, so bouts 0 and 1
            // must come before 10 and 11 in w.finalFour; otherwise the comparison meets unfilled
            // slots.
            const size_t first = size_t(2 * b - 19), second = size_t(2 * b - 18);
            const bool firstWon = s.finalBracket[first].fencerNumber == winner;
            touches(score, s.finalBracket[firstWon ? first : second],
                    s.finalBracket[firstWon ? second : first]);
        }
    }
    // The seeds' names; the bracket and the places take them from the seeds.
    for (size_t i = 1; i <= 4; ++i) {
        FinalistEntry& e = s.finalSeeds[i];
        const FencerData* f = w.fencer(e.fencerNumber);
        if (!f) continue;
        // Excluded fencers keep their slot and number, but their name is withheld in all three
        // name fields.
        if (f->excluded || f->excludedButCount) {
            e.fullName = FencerExcluded;
            e.htmlName = FencerExcluded;
            e.lName = QStringLiteral("EXCLUDED");
        } else {
            e.fullName = f->fName + QLatin1Char(' ') + f->lName;
            e.lName = f->lName;
            e.htmlName = f->htmlName;
        }
    }
    // Copies by fencer number, not by position, because the same fencer sits at different indices
    // in the two tables.
    auto copyNames = [](const std::array<FinalistEntry, 5>& from, std::array<FinalistEntry, 5>& to) {
        for (size_t i = 1; i <= 4; ++i)
            for (size_t j = 1; j <= 4; ++j)
                if (from[j].fencerNumber == to[i].fencerNumber) {
                    to[i].lName = from[j].lName;
                    to[i].fullName = from[j].fullName;
                    to[i].htmlName = from[j].htmlName;
                    break;
                }
    };
    copyNames(s.finalSeeds, s.finalBracket);
    // Must follow the line above: the places find their names in the bracket, which has none
    // before that copy.
    copyNames(s.finalBracket, s.finalPlaces);
    // Place 1 is filled by bout 10. Place 3 comes from bout 11 if there is a bronze bout and from
    // bout 0's loser if not, so one test serves both forms.
    s.finalFourInProgress =
        s.finalPlaces[1].fencerNumber == Nobody || s.finalPlaces[3].fencerNumber == Nobody;
    return s;
}

QString FinalFourSummaryText(const FinalFourState& s, bool bronzeBout) {
    const auto& p = s.finalPlaces;
    const auto& b = s.finalBracket;
    QString t = QStringLiteral("ZEVA Champion:   ") + p[1].fullName + QStringLiteral(" def. ") +
                p[2].fullName + QStringLiteral(", ") + p[1].score;
    if (bronzeBout)
        t += Crlf + QStringLiteral("Bronze Medal: ") + p[3].fullName + QStringLiteral(" def. ") +
             p[4].fullName + QStringLiteral(", ") + p[3].score;
    // Slots 1 and 3 are the two fencers of one semifinal, 2 and 4 those of the other. The 14
    // blanks put the second line under the first, as "Semifinals:" with its three blanks is 14
    // characters long.
    t += Crlf + Crlf + QStringLiteral("Semifinals:   ") + b[1].lName + QStringLiteral(" def. ") + b[3].lName +
         QStringLiteral(", ") + b[1].score + Crlf + QString(14, QLatin1Char(' ')) + b[2].lName +
         QStringLiteral(" def. ") + b[4].lName + QStringLiteral(", ") + b[2].score;
    return t;
}

// Gives the same order as the workbook branch of IndividualOf, so a change to one has to be made
// in both. A place without leading digits counts as 0 and sorts to the front.
bool WorkbookBefore(const WorkbookStandingRow& a, const WorkbookStandingRow& b) {
    const int pa = PlaceNumber(a.pl), pb = PlaceNumber(b.pl);
    if (pa != pb) return pa < pb;
    if (a.vPct != b.vPct) return a.vPct > b.vPct;
    if (a.ts - a.tr != b.ts - b.tr) return a.ts - a.tr > b.ts - b.tr;
    if (a.ts != b.ts) return a.ts > b.ts;
    return fullName(a.fName, a.lName).compare(fullName(b.fName, b.lName), Qt::CaseInsensitive) < 0;
}

namespace {
// What a weapon's standings were computed from: the rows read and the options they depend on.
struct IndividualKey {
    // The serials stand for the weapon's rows and the shared data, which saves comparing their
    // contents.
    quint64 data = 0, shared = 0;
    int wdRule = 0;
    bool bronzeBout = false, workbook = false;
    QString name;
    // The workbook rows are compared in full, as they carry no serial that would show a change.
    std::vector<WorkbookStandingRow> workbookRows;
    bool operator==(const IndividualKey&) const = default;
};
// Whatever IndividualOf reads from Options must be represented here; an option left out would let
// an outdated result be returned after it changes.
IndividualKey keyOf(const WeaponData& w, const SharedData& shared, const Options& o) {
    IndividualKey k;
    k.data = w.serial;
    k.shared = shared.serial;
    k.wdRule = o.wdRule;
    k.bronzeBout = o.bronzeBout;
    k.workbook = isWorkbookWeapon(o, w.weapon);
    if (w.weapon >= 0 && w.weapon < 6) k.name = o.weaponNames[size_t(w.weapon)];
    if (k.workbook) k.workbookRows = o.workbookStandings.at(w.weapon);
    return k;
}
} // namespace

IndividualStandings ShowIndividual(db::Connection& conn, int weapon, const Options& o) {
    // A weapon whose rows and options are unchanged since its last computation takes that one again:
    // an export after a save computes the saved weapon alone.
    const Rows rows = TheEngine().rows(conn, weapon);
    // The key is made from the same rows the computation uses, so a result is never kept under the
    // serial of other data.
    IndividualKey key = keyOf(*rows.weapon, *rows.shared, o);
    using KeptStandings = std::pair<IndividualKey, IndividualStandings>;
    if (const auto kept = TheEngine().kept<KeptStandings>(weapon); kept && kept->first == key)
        return kept->second;
    IndividualStandings s = IndividualOf(*rows.weapon, *rows.shared, o);
    // Numbered before it is kept, so a reused result returns with the same computation number, and
    // a new number tells callers that the standings were computed again.
    s.computation = NextSerial();
    TheEngine().keep(weapon, std::make_shared<const KeptStandings>(std::move(key), s));
    return s;
}

IndividualStandings IndividualOf(const WeaponData& w, const SharedData& shared, const Options& o) {
    const int weapon = w.weapon;
    IndividualStandings s;
    s.weapon = weapon;
    if (weapon >= 0 && weapon < 6) s.reportName = o.weaponNames[size_t(weapon)];
    s.fromWorkbook = isWorkbookWeapon(o, weapon);
    if (s.fromWorkbook) {
        s.roundStatus = QStringLiteral("Pool Standings");
        // Within this loop w is the sheet's row and hides the weapon's data of the same name.
        for (const WorkbookStandingRow& w : o.workbookStandings.at(weapon)) {
            if (w.excluded) continue;
            IndividualRow r;
            r.place = w.pl;
            r.sheetPlace = PlaceNumber(w.pl);
            r.name = fullName(w.fName, w.lName);
            r.school = w.mediumTeamName;
            r.vb = QStringLiteral("%1/%2").arg(w.v).arg(w.bouts);
            r.pct = w.vPct;
            r.ts = w.ts;
            r.tr = w.tr;
            // Worked out from the touches; the sheet's own Ind value is not used here, so the text
            // agrees with the order below.
            r.ind = IndText(w.ts - w.tr);
            r.htmlName = fullName(w.fName, w.lName);
            r.v = QString::number(w.v);
            s.rows.push_back(r);
        }
        // Places are compared as numbers first, then the figures. Rows equal in all of them keep
        // the order of the sheet.
        std::stable_sort(s.rows.begin(), s.rows.end(), [](const IndividualRow& a, const IndividualRow& b) {
            if (a.sheetPlace != b.sheetPlace) return a.sheetPlace < b.sheetPlace;
            if (a.pct != b.pct) return a.pct > b.pct;
            if (a.ts - a.tr != b.ts - b.tr) return a.ts - a.tr > b.ts - b.tr;
            if (a.ts != b.ts) return a.ts > b.ts;
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
    } else {
        s.roundStatus = RoundStatusOf(w, shared);
        std::vector<FencerTally> ranked = TallyFencers(w, shared, o.wdRule);
        std::sort(ranked.begin(), ranked.end(),
                  [](const FencerTally& a, const FencerTally& b) { return RankedBefore(a, b, true); });
        // The previous row's figures; the first row and the first row below the finalists never tie.
        int prevV = 999, prevTS = 0, prevTR = -999;
        double prevPct = -1;
        bool prevAdvanced = false;
        s.rows.reserve(ranked.size());
        for (const FencerTally& t : ranked) {
            const FencerData& f = *t.fencer;
            IndividualRow r;
            const int v = t.v;
            r.ts = t.ts;
            r.tr = t.tr;
            r.pct = t.vPct;
            // Such a fencer keeps the place and the figures, but the name is replaced and the
            // school left blank.
            const bool ebc = f.excludedButCount;
            r.name = ebc ? FencerExcluded : fullName(f.fName, f.lName);
            r.school = ebc ? QString() : t.school->mediumTeamName;
            r.vb = QStringLiteral("%1/%2").arg(v).arg(t.bouts);
            r.ind = IndText(r.ts - r.tr);
            r.fencerNumber = QString::number(f.fencerNumber);
            // Numbers the grid rows in blocks of three per group: group 2 with subgroup 1 gives 7.
            // A missing value counts as 0.
            r.gridRow = f.group.value_or(0) * 3 + f.subgroup.value_or(0);
            const bool advanced = f.advanced != 0;
            r.advanced = advanced ? QStringLiteral("True") : QStringLiteral("False");
            r.htmlName = f.htmlName.trimmed();
            if (r.htmlName.isEmpty()) r.htmlName = fullName(f.fName, f.lName);
            r.v = QString::number(v);
            // The first fencer below the finalists starts a new place even if all figures equal
            // those of the row above.
            if (prevAdvanced && !advanced) prevV = 999, prevTR = -999;
            const bool tie =
                !s.rows.empty() && v == prevV && r.pct == prevPct && r.ts == prevTS && r.tr == prevTR;
            // The place is taken from the row above, which gets its T once. Equal second and third
            // rows both read "2T", and the next row reads "4" because it is numbered by its
            // position.
            if (tie) {
                QString& before = s.rows.back().place;
                if (!before.contains(QLatin1Char('T'))) before += QLatin1Char('T');
                r.place = before;
            } else {
                r.place = QString::number(s.rows.size() + 1);
                // Not needed after a tie, where the figures are the same as before.
                prevV = v, prevPct = r.pct, prevTS = r.ts, prevTR = r.tr;
            }
            prevAdvanced = advanced;
            s.rows.push_back(std::move(r));
        }
    }
    int advanced = 0;
    // Counts the advanced fencers of the database roster, also for a workbook weapon: the final
    // four comes from the database in both cases.
    for (const FencerData& f : w.roster)
        advanced += f.advanced;
    s.hasFinalFour = advanced != 0;
    if (s.hasFinalFour) {
        // The order matters: the summary and applyFinalFour both read s.finalFour, and the pool
        // status set earlier is replaced last.
        s.finalFour = FinalFourOf(w, o.bronzeBout);
        s.finalFour.finalFourSummary = FinalFourSummaryText(s.finalFour, o.bronzeBout);
        applyFinalFour(s, o);
        s.roundStatus = s.finalFour.finalFourInProgress ? QStringLiteral("Final Four In Progress")
                                                        : QStringLiteral("Final Standings");
    }
    return s;
}

// With rule 2 an injured fencer's 5 victories count as 3 and a single one as 0, never less. Rule 6
// counts none, and the other rules leave the number unchanged.
int TeamVictories(int victories, bool injured, int wdRule) {
    if (!injured) return victories;
    if (wdRule == 2) return std::max(victories - 2, 0);
    if (wdRule == 6) return 0;
    return victories;
}

std::map<int, SchoolPoints> ReadSchoolPoints(db::Connection& conn, const std::vector<int>& weapons,
                                             int wdRule) {
    std::map<int, SchoolPoints> schools;
    for (int w : weapons) {
        if (w < 0 || w >= 6) continue;
        // Held for the whole loop, because the tallies point to their fencer and school.
        const std::shared_ptr<const Tallies> tallies = KeptTallies(conn, w, wdRule);
        for (const FencerTally& t : tallies->fencers) {
            // A school gets its entry from its first tallied fencer, even one without victories,
            // and its name and extras are copied that one time.
            auto [it, fresh] = schools.try_emplace(t.school->team);
            SchoolPoints& p = it->second;
            if (fresh) {
                p.team = t.school->team;
                p.fullTeamName = t.school->fullTeamName;
                p.extras = t.school->extras;
                p.mExtras = t.school->mExtras;
                p.wExtras = t.school->wExtras;
            }
            // The value stays unset for a weapon in which the school has no tallied fencer, which
            // keeps "no fencer" apart from 0 victories.
            p.weapon[size_t(w)] =
                p.weapon[size_t(w)].value_or(0) + TeamVictories(t.v, t.fencer->injury, wdRule);
        }
    }
    return schools;
}

QString TeamReportName(int kind, const std::array<QString, 6>& names) {
    if (kind == 0) return QStringLiteral("Teams");
    // Takes the heading from weapon 2 or 3. For a name such as "Men's Epee" the first seven
    // characters are "Men's E", which the next line shortens to "Men's"; "Women's" fits the seven
    // exactly.
    QString head = names[kind == 1 ? 2 : 3].left(7);
    if (head.startsWith(QLatin1String("Men"))) head = QStringLiteral("Men's");
    return head + QStringLiteral(" Teams");
}

namespace {
void addVictories(TeamRow& row, int w, int v) {
    // An empty cell converts to 0, so the first addition needs no special case. The number and its
    // text are changed together because both are read later.
    row.weapon[size_t(w)] = QString::number(row.weapon[size_t(w)].toInt() + v);
    row.totalNumber += v;
    row.total = QString::number(row.totalNumber);
}
} // namespace

TeamTable ShowTeams(db::Connection& conn, int kind, const Options& o) {
    const EngineRun run; // every weapon's rows, one look at the data version
    TeamTable t;
    t.kind = kind;
    t.reportName = TeamReportName(kind, o.weaponNames);
    t.showXtra = o.wdRule == 1;
    // Kind 0 covers weapons 0 to 5, kind 1 weapons 0 to 2 and kind 2 weapons 3 to 5.
    const int first = kind == 2 ? 3 : 0, last = kind == 1 ? 2 : 5;
    std::vector<int> fromDb, fromWorkbook;
    for (int w = first; w <= last; ++w)
        (o.overrideList.contains(QString::number(w)) ? fromWorkbook : fromDb).push_back(w);
    // Override weapons in the order of the list.
    std::sort(fromWorkbook.begin(), fromWorkbook.end(), [&](int a, int b) {
        return o.overrideList.indexOf(QString::number(a)) < o.overrideList.indexOf(QString::number(b));
    });

    std::map<int, TeamRow> rows; // keyed by school number: a school with an empty name is still one row
    std::map<int, std::array<int, 3>> extras;
    // Kind doubles as the index into the three extras, so they must be stored as all, men's,
    // women's. They count as 0 unless the rule shows the extra column.
    auto extrasOf = [&](int team) -> int {
        if (!t.showXtra) return 0;
        auto it = extras.find(team);
        return it == extras.end() ? 0 : it->second[size_t(kind)];
    };
    // Creates a school's row on first use and adds its extras then, once. The extras map must
    // therefore be complete before the first call, and the first name given for a school is the
    // one that stays.
    auto start = [&](int team, const QString& name) -> TeamRow& {
        auto [it, fresh] = rows.try_emplace(team);
        if (fresh) {
            TeamRow& r = it->second;
            r.team = team;
            r.name = name;
            r.school = name;
            r.xtra = r.loadedExtras = r.totalNumber = extrasOf(team);
            r.total = QString::number(r.totalNumber);
            r.left = QStringLiteral("0");
        }
        return it->second;
    };
    const std::map<int, SchoolPoints> points = ReadSchoolPoints(conn, fromDb, o.wdRule);
    for (const auto& [team, p] : points)
        extras[team] = {p.extras, p.mExtras, p.wExtras};
    bool workbookRows = false;
    for (int w : fromWorkbook) {
        auto it = o.workbookTeams.find(w);
        if (it != o.workbookTeams.end() && !it->second.empty()) workbookRows = true;
    }
    const std::shared_ptr<const SharedData> shared = TheEngine().shared(conn);
    if (workbookRows && t.showXtra) {
        // A school whose only rows come from the workbook still has its typed extra victories.
        for (const auto& [team, school] : shared->schools)
            extras[team] = {school.extras, school.mExtras, school.wExtras};
    }
    for (const auto& [team, p] : points) {
        TeamRow& r = start(team, p.fullTeamName);
        // Weapons without a value are skipped, so their cell stays empty and does not read "0".
        for (int w = 0; w < 6; ++w)
            if (p.weapon[size_t(w)]) addVictories(r, w, *p.weapon[size_t(w)]);
    }
    for (int w : fromWorkbook) {
        auto it = o.workbookTeams.find(w);
        if (it == o.workbookTeams.end()) continue;
        for (const WorkbookTeamRow& wr : it->second) {
            if (wr.weapon < 0 || wr.weapon >= 6) continue;
            // The row's own Weapon column decides where the victories go, not the sheet it was
            // read from.
            addVictories(start(wr.team, wr.fullTeamName), wr.weapon, wr.v);
        }
    }

    // Bouts still to fence, for fencers and opponents who are neither excluded nor injured.
    std::map<int, int> left;
    int leftWithoutSchool = 0;
    // Bouts left come from the database for override weapons too, as the workbook's team rows hold
    // no single bouts.
    for (int weapon : shared->rosterWeapons) {
        if (kind == 1 && (weapon < 0 || weapon > 2)) continue;
        if (kind == 2 && (weapon < 3 || weapon > 5)) continue;
        const std::shared_ptr<const WeaponData> rows = TheEngine().weapon(conn, weapon);
        const WeaponData& w = *rows;
        for (const FencerData& f : w.roster) {
            if (f.excluded || f.injury) continue;
            int n = 0;
            // Here o is the opponent and hides the options. A bout counts as left while this
            // fencer's own row is missing, so it is counted once from each side, and twice for a
            // school that has both fencers.
            for (const FencerData& o : w.roster)
                if (!o.excluded && !o.injury && o.fencerNumber != f.fencerNumber &&
                    !w.result(f.fencerNumber, o.fencerNumber))
                    ++n;
            if (n == 0) continue;
            if (f.team)
                left[*f.team] += n;
            else
                leftWithoutSchool += n;
        }
    }
    // Fencers without a school were counted as school 0 unless school 0 had bouts left of its own.
    if (leftWithoutSchool > 0 && !left.count(0)) left[0] = leftWithoutSchool;
    // A school with bouts left but no row in the table is passed over, not added.
    for (const auto& [team, n] : left) {
        auto it = rows.find(team);
        if (it != rows.end()) it->second.left = QString::number(n);
    }
    for (auto& [team, r] : rows)
        t.rows.push_back(r);
    RankTeamGrid(t);
    return t;
}

void RankTeamGrid(TeamTable& t) {
    // Place and school are rebuilt from name and totals on each call, so the table can be ranked
    // again after the extras change without marks piling up.
    auto& rows = t.rows;
    // The school number breaks the last tie, which makes the order definite even for schools of
    // the same name.
    std::stable_sort(rows.begin(), rows.end(), [](const TeamRow& a, const TeamRow& b) {
        if (a.totalNumber != b.totalNumber) return a.totalNumber > b.totalNumber;
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        return a.team < b.team;
    });
    if (rows.empty()) return;
    const int leader = rows[0].totalNumber;
    rows[0].place = QStringLiteral("1");
    rows[0].school = rows[0].name;
    int placedTotal = leader;
    for (size_t i = 1; i < rows.size(); ++i) {
        TeamRow& r = rows[i];
        // With a leader at 40, a school with 35 and 8 bouts left gets 35 + 8 + 1 - 40 = 4. With 4
        // left it gets 0 and is shown as "(e)", since it can reach 39 at most. Ending level with
        // the leader still gives 1.
        const int m = r.totalNumber + r.left.toInt() + 1 - leader;
        r.school = r.name + QStringLiteral(" (") + (m <= 0 ? QStringLiteral("e") : QString::number(m)) +
                   QLatin1Char(')');
        // Totals of 20, 18, 18 and 15 give the places "1", "2T", "2T" and "4".
        if (r.totalNumber == placedTotal) {
            QString& before = rows[i - 1].place;
            if (!before.contains(QLatin1Char('T'))) before += QLatin1Char('T');
            r.place = before;
        } else {
            r.place = QString::number(i + 1);
            placedTotal = r.totalNumber;
        }
    }
}

std::optional<int> ParseExtras(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Refuses signs, inner blanks and digits of other scripts, which isDigit alone would let
    // through.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    // A run of digits too long for an int fails the conversion and is refused like one above
    // MaxExtras.
    if (!ok || v < 0 || v > MaxExtras) return std::nullopt;
    return v;
}

// Adds the total up afresh from the weapon cells, so repeated edits do not accumulate.
// loadedExtras keeps its value, and place and order stay as they were until RankTeamGrid runs.
void SetRowExtras(TeamRow& row, int extras) {
    int total = extras;
    for (const QString& w : row.weapon)
        total += w.toInt();
    row.xtra = extras;
    row.totalNumber = total;
    row.total = QString::number(total);
}

void WriteExtras(db::Connection& conn, int kind, int team, int extras) {
    // A column name cannot be bound as a parameter, so it is chosen from these three fixed names;
    // the two values are bound.
    const char* column = kind == 1 ? "MExtras" : kind == 2 ? "WExtras" : "Extras";
    conn.exec(QStringLiteral("UPDATE Teams SET %1 = ? WHERE Team = ?").arg(QLatin1String(column)),
              {extras, team});
}

} // namespace standings

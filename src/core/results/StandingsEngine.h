// The standings engine: what the standings of a championship need is read once (per weapon its
// roster, its results and its final four; once the schools and the schedule) and everything else is
// computed in memory. What was read is kept until a commit could have changed it: the connection
// numbers its commits, a save that knows its weapon commits inside a db::WriteScope of that weapon,
// and a change made by another connection shows in SQLite's data version.
//
// Everything the engine hands out is shared and read only (std::shared_ptr<const ...>): what a caller
// holds stays as it was handed out for as long as he holds it, whatever the engine reads again or
// forgets meanwhile (another program's commit between two calls of one computation, for one).
#pragma once

#include "core/database/Db.h"
#include "core/results/Standings.h"

#include <QByteArray>
#include <QString>
#include <any>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

namespace standings {

struct FencerData {
    int fencerNumber = 0;
    std::optional<int> team;
    bool hasLName = false; // LName is not NULL (NULL sorts first)
    QString lName;
    bool hasFName = false;
    QString fName;
    QByteArray lNameUtf8; // the sort keys as SQLite compares them
    QByteArray fNameUtf8;
    QString htmlName;
    std::optional<int> group;
    std::optional<int> subgroup;
    bool excluded = false;
    bool excludedButCount = false;
    bool injury = false;
    int advanced = 0; // as stored, -1 or 0
    bool operator==(const FencerData&) const = default;
};

struct ResultData {
    int fencerNumber = 0;
    int opponent = 0;
    int victory = 0; // as stored, -1 or 0
    std::optional<int> touches;
    bool operator==(const ResultData&) const = default;
};

struct FinalFourBoutData {
    int bout = 0;
    std::optional<int> topFencer;
    std::optional<int> bottomFencer;
    std::optional<int> winner;
    QString score;
    bool operator==(const FinalFourBoutData&) const = default;
};

// Everything the standings read of one weapon.
struct WeaponData {
    int weapon = 0;
    quint64 serial = 0; // a number no other read of the run has: what was computed from it is kept by it
    std::vector<FencerData> roster; // by fencer number
    std::vector<ResultData> results;
    std::vector<FinalFourBoutData> finalFour; // by bout
    const FencerData* fencer(int number) const;
    const ResultData* result(int fencer, int opponent) const;

    std::array<int, 256> rosterIndex{}; // fencer number to roster index + 1
    std::vector<int> resultIndex; // fencer's * roster size + opponent's roster index to result index + 1
    bool operator==(const WeaponData&) const = default;
};

struct SchoolData {
    int team = 0;
    QString fullTeamName;
    QString mediumTeamName;
    QString abbreviation;
    int extras = 0; // empty read as 0
    int mExtras = 0;
    int wExtras = 0;
    bool operator==(const SchoolData&) const = default;
};

// What every weapon shares: the schools, the schedule's group pairs by round, the weapons on the roster.
struct SharedData {
    quint64 serial = 0;
    std::map<int, SchoolData> schools;
    std::array<std::vector<std::pair<int, int>>, 7> schedule{}; // round 0..6: (group1, group2)
    std::vector<int> rosterWeapons;
    const SchoolData* school(const std::optional<int>& team) const;
    bool operator==(const SharedData&) const = default;
};

// A weapon's rows and the shared rows as one look at the data version found them.
struct Rows {
    std::shared_ptr<const WeaponData> weapon;
    std::shared_ptr<const SharedData> shared;
};

// One fencer's bouts as every table counts them: only bouts whose two rows are stored, never against an
// excluded fencer, and under the rules that erase them (WDRule And 2) not against an injured fencer
// unless he is injured himself.
struct FencerTally {
    const FencerData* fencer = nullptr;
    const SchoolData* school = nullptr;
    int v = 0;
    int bouts = 0;
    int ts = 0;
    int tr = 0;
    double vPct = 0;
};

// One step of a save of a weapon's results: the bouts (fencer, opponent) it deleted, then the rows it
// inserted.
struct ResultsStep {
    std::vector<std::pair<int, int>> deleted;
    std::vector<ResultData> inserted;
};

// The statements that read one weapon, bound to its number at each read.
struct WeaponStatements {
    db::Statement roster, results, finalFour;
};

// The engine of one connection. Rows, orders and texts are those of the functions in Standings.h, which
// call it. It attaches to the connection it reads and lets go of everything it keeps (statements, rows,
// computations, what was kept aside) when that connection closes, so a closed file is closed.
class Engine {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    std::shared_ptr<const WeaponData> weapon(db::Connection& conn, int weapon);
    std::shared_ptr<const SharedData> shared(db::Connection& conn);
    // Both at one look at the data version: what a computation of one weapon reads.
    Rows rows(db::Connection& conn, int weapon);
    // Forgets everything kept (at the close of the connection; a benchmark's cold start).
    void forget();
    // A save of the weapon's results, committed inside its WriteScope, that names every row it deleted
    // and inserted, step by step: the kept rows follow it instead of being read again. They are patched
    // only when they were read at scopeBefore (the weapon's scope generation when the save began) and
    // nothing else was committed since; otherwise the weapon is read at its next use as always. Rows a
    // caller still holds are left as they were: the patch goes into a copy.
    void resultsSaved(const db::Connection& conn, int weapon, quint64 scopeBefore,
                      const std::vector<ResultsStep>& steps);

    // A result computed from a weapon's rows (its standings, its bout table, its section of the result
    // page), one slot per type, kept beside the rows: it goes with them when they are read again or
    // forgotten. Empty when nothing is kept.
    template <typename T> std::shared_ptr<const T> kept(int weapon) const {
        auto it = m_results.find({weapon, std::type_index(typeid(T))});
        return it == m_results.end() ? nullptr : std::any_cast<std::shared_ptr<const T>>(it->second);
    }
    template <typename T> void keep(int weapon, std::shared_ptr<const T> value) {
        m_results[{weapon, std::type_index(typeid(T))}] = std::move(value);
    }
    template <typename T> void drop(int weapon) { m_results.erase({weapon, std::type_index(typeid(T))}); }

    // What is kept of values rather than of rows (the result page's encoded parts, the measured widths
    // of texts), one per type: compared by the values it was made from, it outlives commits and goes
    // only when everything is forgotten. Made empty on first use.
    template <typename T> std::shared_ptr<T> aside() {
        std::any& slot = m_aside[std::type_index(typeid(T))];
        if (!slot.has_value()) slot = std::make_shared<T>();
        return std::any_cast<std::shared_ptr<T>>(slot);
    }

private:
    friend class EngineRun;
    void check(db::Connection& conn);
    void attach(db::Connection& conn);
    std::shared_ptr<const SharedData> keptShared(db::Connection& conn);
    std::shared_ptr<const WeaponData> keptWeapon(db::Connection& conn, int weapon);

    int m_runDepth = 0;          // EngineRuns alive
    bool m_checkedInRun = false; // the data version was read since the outermost run began

    // The statements stay prepared on the connection while it is open: the data version's runs before
    // every computation, and a save re-reads its weapon at every export.
    db::Statement m_version;
    bool m_versionPrepared = false;
    WeaponStatements m_weaponStatements;
    bool m_weaponStatementsPrepared = false;
    db::Connection* m_conn = nullptr; // the connection attached, whose close makes the engine forget
    quint64 m_generation = 0;
    qint64 m_dataVersion = -1;
    std::shared_ptr<const SharedData> m_shared;
    struct Kept {
        quint64 scopeGeneration = 0;
        std::shared_ptr<WeaponData> data;
    };
    std::map<int, Kept> m_weapons;
    std::map<std::pair<int, std::type_index>, std::any> m_results;
    std::map<std::type_index, std::any> m_aside;
    void dropRows();
    void dropResults(int weapon);
};

// The scope of writes to the printouts' scratch tables, which the standings never read.
constexpr int ScratchTablesScope = 1000;

// One computation of many parts (a result page, a printout, a team table): another connection's
// changes are looked for once at its start, this connection's commits at every step as always. The
// data version costs a shared lock of the file, and a dozen of them cost more than the computing.
class EngineRun {
public:
    EngineRun();
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;
    ~EngineRun();
};

// A number no read or computation of the run had before.
quint64 NextSerial();

// The one engine of the run (the program has one championship open at a time; another connection
// replaces what was kept).
Engine& TheEngine();

// The tallies of a weapon's fencers who are not excluded and have a counted bout, by fencer number.
std::vector<FencerTally> TallyFencers(const WeaponData& w, const SharedData& s, int wdRule);
// A weapon's tallies with the rows they point into, which live as long as they are held.
struct Tallies {
    Rows rows;
    int wdRule = 0;
    std::vector<FencerTally> fencers;
};
// The tallies of the connection's weapon, kept beside its rows while they and the shared rows are those
// they came from: after a save only the saved weapon is tallied again.
std::shared_ptr<const Tallies> KeptTallies(db::Connection& conn, int weapon, int wdRule);

// The standings order of the database's rows: finalists first, victories, ratio, indicator, touches
// scored, last and first name as SQLite's NOCASE compares them, fencer number.
bool RankedBefore(const FencerTally& a, const FencerTally& b, bool finalistsFirst);

// The order of ORDER BY LName COLLATE NOCASE, FName COLLATE NOCASE (a NULL first), then fencer number.
bool NameBefore(const FencerData& a, const FencerData& b);

// How often the engine read a weapon's rows, and the shared rows (tests count the reads).
int WeaponReads(int weapon);
int SharedReads();
void ResetReadCounts();

} // namespace standings

/*
 * Reads a weapon's roster, results and final-four bouts, and the schools and schedule the weapons
 * share, and keeps them until the database changes. Requests pass through check, which compares
 * the connection's generation and SQLite's data version with the last ones seen, then through
 * keptShared or keptWeapon, which read only what is not at hand. Rows go out as shared pointers to
 * const, so a caller may go on using old rows after newer ones replace them. resultsSaved patches
 * the kept results after a save instead of reading them again. TallyFencers, KeptTallies and the
 * two orderings compute from these rows alone.
 */
#include "core/results/StandingsEngine.h"

#include <algorithm>

namespace standings {

namespace {

std::map<int, int> g_weaponReads;
// One counter numbers weapon rows, shared rows and NextSerial alike, so no two of them share a
// number. It is raised before use, so the first number given is 1 and 0 stays free for "none".
quint64 g_serials = 0;
int g_sharedReads = 0;

std::optional<int> optionalInt(const db::Statement& q, int i) {
    if (q.isNull(i)) return std::nullopt;
    return q.integer(i);
}

// SQLite's NOCASE: the UTF-8 bytes compared with only A to Z folded.
int nocaseCompare(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        unsigned char x = uchar(a[i]), y = uchar(b[i]);
        if (x >= 'A' && x <= 'Z') x = uchar(x + 32);
        if (y >= 'A' && y <= 'Z') y = uchar(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Resets a kept statement when its reading ends, also by an error: no read transaction stays open.
struct Rewind {
    db::Statement& q;
    ~Rewind() { q.reset(); }
};

// Results ordered by fencer and opponent, as the reading statement orders them.
bool resultBefore(const ResultData& a, const ResultData& b) {
    return std::pair(a.fencerNumber, a.opponent) < std::pair(b.fencerNumber, b.opponent);
}

// Only bouts between two rostered fencers are ever looked up (the foreign keys allow no other).
void indexResults(WeaponData& w) {
    const size_t n = w.roster.size();
    w.resultIndex.assign(n * n, 0);
    for (size_t i = 0; i < w.results.size(); ++i) {
        const ResultData& d = w.results[i];
        const int a = w.rosterIndex[size_t(d.fencerNumber)], b = w.rosterIndex[size_t(d.opponent)];
        if (a > 0 && b > 0) w.resultIndex[size_t(a - 1) * n + size_t(b - 1)] = int(i) + 1;
    }
}

// rosterIndex is subscripted with both numbers without a further check in indexResults, so each
// row must pass here before it enters results.
bool storable(const ResultData& d) {
    return d.fencerNumber >= 0 && d.fencerNumber <= 255 && d.opponent >= 0 && d.opponent <= 255;
}

WeaponData readWeapon(WeaponStatements& st, int weapon) {
    ++g_weaponReads[weapon];
    WeaponData w;
    w.weapon = weapon;
    w.serial = ++g_serials;
    db::Statement& r = st.roster;
    const Rewind rewindRoster{r};
    // SQLite refuses to bind a statement that has been stepped and not reset, and these statements
    // are reused from weapon to weapon.
    r.reset();
    r.bind(1, weapon);
    while (r.next()) {
        FencerData f;
        f.fencerNumber = r.integer(0);
        f.team = optionalInt(r, 1);
        f.hasLName = !r.isNull(2);
        f.lName = r.text(2);
        f.hasFName = !r.isNull(3);
        f.fName = r.text(3);
        f.lNameUtf8 = f.lName.toUtf8();
        f.fNameUtf8 = f.fName.toUtf8();
        f.htmlName = r.text(4);
        f.group = optionalInt(r, 5);
        f.subgroup = optionalInt(r, 6);
        f.excluded = r.yesNo(7);
        f.excludedButCount = r.yesNo(8);
        f.injury = r.yesNo(9);
        f.advanced = r.integer(10);
        // Stored as position plus 1, so that 0 can mean that the number is not on the roster.
        if (f.fencerNumber >= 0 && f.fencerNumber < 256)
            w.rosterIndex[size_t(f.fencerNumber)] = int(w.roster.size()) + 1;
        w.roster.push_back(std::move(f));
    }
    db::Statement& q = st.results;
    const Rewind rewindResults{q};
    q.reset();
    q.bind(1, weapon);
    while (q.next()) {
        ResultData d{q.integer(0), q.integer(1), q.integer(2), optionalInt(q, 3)};
        if (storable(d)) w.results.push_back(d);
    }
    // Needs the finished roster and results: the table's size and its subscripts come from both.
    indexResults(w);
    db::Statement& ff = st.finalFour;
    const Rewind rewindFinalFour{ff};
    ff.reset();
    ff.bind(1, weapon);
    while (ff.next())
        w.finalFour.push_back(
            {ff.integer(0), optionalInt(ff, 1), optionalInt(ff, 2), optionalInt(ff, 3), ff.text(4)});
    return w;
}

SharedData readShared(db::Connection& conn) {
    ++g_sharedReads;
    SharedData s;
    s.serial = ++g_serials;
    db::Statement t =
        conn.query("SELECT Team, FullTeamName, MediumTeamName, Abbreviation, ifnull(Extras, 0), "
                   "ifnull(MExtras, 0), ifnull(WExtras, 0) FROM Teams");
    while (t.next())
        s.schools[t.integer(0)] = {t.integer(0), t.text(1),    t.text(2),   t.text(3),
                                   t.integer(4), t.integer(5), t.integer(6)};
    // The round subscripts the schedule directly, so the range in the WHERE clause also guards the
    // array.
    db::Statement q = conn.query("SELECT Round, Group1, Group2 FROM Schedule WHERE Round BETWEEN 0 AND 6");
    while (q.next())
        s.schedule[size_t(q.integer(0))].emplace_back(q.integer(1), q.integer(2));
    db::Statement w = conn.query("SELECT DISTINCT Weapon FROM Roster ORDER BY Weapon");
    while (w.next())
        s.rosterWeapons.push_back(w.integer(0));
    return s;
}

} // namespace

const FencerData* WeaponData::fencer(int number) const {
    if (number < 0 || number > 255) return nullptr;
    const int i = rosterIndex[size_t(number)];
    return i == 0 ? nullptr : &roster[size_t(i - 1)];
}

// Gives the row of f's side of the bout; the opponent's side is result(o, f). The pointer leads
// into the results vector, so hold the shared pointer to the rows for as long as it is used.
const ResultData* WeaponData::result(int f, int o) const {
    if (f < 0 || f > 255 || o < 0 || o > 255) return nullptr;
    const int a = rosterIndex[size_t(f)], b = rosterIndex[size_t(o)];
    if (a == 0 || b == 0) return nullptr;
    const int i = resultIndex[size_t(a - 1) * roster.size() + size_t(b - 1)];
    return i == 0 ? nullptr : &results[size_t(i - 1)];
}

const SchoolData* SharedData::school(const std::optional<int>& team) const {
    if (!team) return nullptr;
    auto it = schools.find(*team);
    return it == schools.end() ? nullptr : &it->second;
}

Engine::~Engine() {
    // The callback registered in attach captures this engine, so it must not outlive it.
    if (m_conn) m_conn->forgetOnClose(this);
}

void Engine::attach(db::Connection& conn) {
    if (m_conn == &conn) return;
    // Statements and rows belong to the previous connection and must go before the new one is
    // taken.
    forget();
    m_conn = &conn;
    conn.onClose(this, [this] { forget(); });
}

void Engine::check(db::Connection& conn) {
    // Within a run the first check stands while the connection and its generation are unchanged.
    // Commits of another connection are therefore not looked for again until a later run, which
    // keeps the run's rows consistent with each other.
    if (m_runDepth > 0 && m_checkedInRun && m_conn == &conn && m_generation == conn.generation()) return;
    m_checkedInRun = m_runDepth > 0;
    attach(conn);
    // Commits of another connection (another program, a test's second connection) change the data
    // version of this one; commits of this one its generation.
    if (!m_versionPrepared) {
        m_version = conn.prepare("PRAGMA data_version");
        m_versionPrepared = true;
    }
    m_version.reset();
    const qint64 version = m_version.next() ? m_version.int64(0) : -1;
    m_version.reset(); // no read transaction stays open

    if (m_generation != conn.generation() || m_dataVersion != version) {
        m_generation = conn.generation();
        m_dataVersion = version;
        dropRows();
    }
}

void Engine::dropRows() {
    m_shared.reset();
    m_weapons.clear();
    m_results.clear();
}

void Engine::dropResults(int weapon) {
    for (auto it = m_results.begin(); it != m_results.end();)
        it = it->first.first == weapon ? m_results.erase(it) : std::next(it);
}

std::shared_ptr<const SharedData> Engine::keptShared(db::Connection& conn) {
    if (!m_shared) m_shared = std::make_shared<const SharedData>(readShared(conn));
    return m_shared;
}

std::shared_ptr<const WeaponData> Engine::keptWeapon(db::Connection& conn, int weapon) {
    // The generation is per weapon, so a change confined to one weapon's scope has only that
    // weapon read again.
    const quint64 g = conn.scopeGeneration(weapon);
    auto it = m_weapons.find(weapon);
    if (it == m_weapons.end() || it->second.scopeGeneration != g) {
        if (!m_weaponStatementsPrepared) {
            m_weaponStatements.roster =
                conn.prepare("SELECT FencerNumber, Team, LName, FName, HTMLName, \"Group\", Subgroup, "
                             "Excluded, ExcludedButCount, Injury, Advanced FROM Roster WHERE Weapon = ? "
                             "ORDER BY FencerNumber");
            m_weaponStatements.results =
                conn.prepare("SELECT FencerNumber, Opponent, Victory, Touches FROM Results WHERE Weapon = ? "
                             "ORDER BY FencerNumber, Opponent");
            m_weaponStatements.finalFour = conn.prepare("SELECT Bout, TopFencer, BottomFencer, Winner, Score "
                                                        "FROM FinalFour WHERE Weapon = ? ORDER BY Bout");
            m_weaponStatementsPrepared = true;
        }
        dropResults(weapon);
        Kept k{g, std::make_shared<WeaponData>(readWeapon(m_weaponStatements, weapon))};
        it = m_weapons.insert_or_assign(weapon, std::move(k)).first;
    }
    return it->second.data;
}

std::shared_ptr<const SharedData> Engine::shared(db::Connection& conn) {
    check(conn);
    return keptShared(conn);
}

std::shared_ptr<const WeaponData> Engine::weapon(db::Connection& conn, int weapon) {
    check(conn);
    return keptWeapon(conn, weapon);
}

// One check serves both halves. Calling shared and weapon separately would check twice, and
// outside a run a commit in between could pair rows of different states.
Rows Engine::rows(db::Connection& conn, int weapon) {
    check(conn);
    Rows r;
    r.shared = keptShared(conn);
    r.weapon = keptWeapon(conn, weapon);
    return r;
}

// Patches only if the kept rows were current just before the save, that is, if they carry
// scopeBefore, and if the save moved the generation on. Otherwise it leaves them as they are, and
// keptWeapon compares the generation at the next request.
void Engine::resultsSaved(const db::Connection& conn, int weapon, quint64 scopeBefore,
                          const std::vector<ResultsStep>& steps) {
    auto it = m_weapons.find(weapon);
    if (it == m_weapons.end() || m_conn != &conn || m_generation != conn.generation()) return;
    const quint64 g = conn.scopeGeneration(weapon);
    if (it->second.scopeGeneration != scopeBefore || g == scopeBefore) return;
    // A kept computation of the weapon goes with the rows it came from.
    dropResults(weapon);
    std::shared_ptr<WeaponData>& data = it->second.data;
    // Somebody else still holds these rows, so the patch goes to a copy and theirs stay unchanged.
    // Kept computations were dropped first because they hold the rows too and would force this
    // copy.
    if (data.use_count() > 1) data = std::make_shared<WeaponData>(*data);
    std::vector<ResultData>& results = data->results;
    // Steps apply in order, and deletions come before insertions within a step, so a corrected
    // bout can remove its old row and put in the new one.
    for (const ResultsStep& step : steps) {
        for (const auto& [fencer, opponent] : step.deleted)
            std::erase_if(results, [&](const ResultData& r) {
                return r.fencerNumber == fencer && r.opponent == opponent;
            });
        for (const ResultData& d : step.inserted) {
            if (!storable(d)) continue;
            // lower_bound finds the first row not before d. If d is not before that row either,
            // both have the same fencer and opponent; otherwise this is the place that keeps the
            // order.
            const auto at = std::lower_bound(results.begin(), results.end(), d, resultBefore);
            if (at != results.end() && !resultBefore(d, *at)) {
                // The file holds one row per bout side: rows that say otherwise are read again.
                m_weapons.erase(it);
                return;
            }
            results.insert(at, d);
        }
    }
    // The new serial and generation are set only after the index fits the changed results, so the
    // rows count as current only when complete.
    indexResults(*data);
    data->serial = ++g_serials;
    it->second.scopeGeneration = g;
}

// Serves both a closing connection and a change to another one. The prepared statements are
// released here, and the prepared flags must fall with them so that check and keptWeapon prepare
// anew.
void Engine::forget() {
    if (m_conn) m_conn->forgetOnClose(this);
    m_conn = nullptr;
    m_version = {};
    m_versionPrepared = false;
    m_weaponStatements = {};
    m_weaponStatementsPrepared = false;
    m_generation = 0;
    m_dataVersion = -1;
    dropRows();
    m_aside.clear();
}

quint64 NextSerial() {
    return ++g_serials;
}

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

EngineRun::EngineRun() {
    // Runs may nest; only the outermost one asks for a fresh check.
    if (TheEngine().m_runDepth++ == 0) TheEngine().m_checkedInRun = false;
}

EngineRun::~EngineRun() {
    --TheEngine().m_runDepth;
}

// Returns tallies by ascending fencer number; a fencer without a counted bout is absent. Each
// tally points into w and s, so both must outlive the result.
std::vector<FencerTally> TallyFencers(const WeaponData& w, const SharedData& s, int wdRule) {
    std::vector<FencerTally> out;
    std::vector<FencerTally> byFencer(256);
    for (const ResultData& r : w.results) {
        const FencerData* f = w.fencer(r.fencerNumber);
        if (!f || f->excluded) continue;
        // A bout counts only when both sides have a row, since the touches received come from the
        // opponent's.
        const ResultData* back = w.result(r.opponent, r.fencerNumber);
        if (!back) continue;
        const FencerData* o = w.fencer(r.opponent);
        if (!o || o->excluded) continue;
        // Bit 2 is set in rules 2 (010), 3 (011) and 6 (110), but not in 1 or 4. A bout between
        // two injured fencers still counts.
        if ((wdRule & 2) && o->injury && !f->injury) continue;
        const SchoolData* school = s.school(f->team);
        if (!school) continue;
        FencerTally& t = byFencer[size_t(r.fencerNumber)];
        t.fencer = f;
        t.school = school;
        // Subtracting makes a stored -1 one victory, while 0 adds none.
        t.v -= r.victory;
        ++t.bouts;
        t.ts += r.touches.value_or(0);
        t.tr += back->touches.value_or(0);
    }
    for (FencerTally& t : byFencer)
        if (t.fencer) {
            t.vPct = (1.0 * t.v) / std::max(t.bouts, 1);
            out.push_back(t);
        }
    return out;
}

// One set of tallies is kept per weapon, so asking with another rule computes again and replaces
// it. Comparing the row pointers shows whether the kept set came from the present rows.
std::shared_ptr<const Tallies> KeptTallies(db::Connection& conn, int weapon, int wdRule) {
    Engine& engine = TheEngine();
    Rows rows = engine.rows(conn, weapon);
    const std::shared_ptr<const Tallies> kept = engine.kept<Tallies>(weapon);
    if (kept && kept->rows.weapon == rows.weapon && kept->rows.shared == rows.shared &&
        kept->wdRule == wdRule)
        return kept;
    auto tallies = std::make_shared<Tallies>();
    tallies->fencers = TallyFencers(*rows.weapon, *rows.shared, wdRule);
    // Keeps the rows alive for the pointers inside the tallies. Moving the shared pointers does
    // not move the rows themselves.
    tallies->rows = std::move(rows);
    tallies->wdRule = wdRule;
    engine.keep<Tallies>(weapon, tallies);
    return tallies;
}

// With finalistsFirst a flag of -1 sorts before 0. Then victories decide, then ratio: 15 of 20
// goes before 15 of 21. Indicator, touches scored and names follow, with a missing name first, as
// SQLite sorts NULL. The fencer number comes last, so two different fencers of a weapon never
// compare equal and the order is repeatable.
bool RankedBefore(const FencerTally& a, const FencerTally& b, bool finalistsFirst) {
    if (finalistsFirst && a.fencer->advanced != b.fencer->advanced)
        return a.fencer->advanced < b.fencer->advanced;
    if (a.v != b.v) return a.v > b.v;
    if (a.vPct != b.vPct) return a.vPct > b.vPct;
    if (a.ts - a.tr != b.ts - b.tr) return a.ts - a.tr > b.ts - b.tr;
    if (a.ts != b.ts) return a.ts > b.ts;
    if (a.fencer->hasLName != b.fencer->hasLName) return !a.fencer->hasLName;
    if (int c = nocaseCompare(a.fencer->lNameUtf8, b.fencer->lNameUtf8)) return c < 0;
    if (a.fencer->hasFName != b.fencer->hasFName) return !a.fencer->hasFName;
    if (int c = nocaseCompare(a.fencer->fNameUtf8, b.fencer->fNameUtf8)) return c < 0;
    return a.fencer->fencerNumber < b.fencer->fencerNumber;
}

bool NameBefore(const FencerData& a, const FencerData& b) {
    if (a.hasLName != b.hasLName) return !a.hasLName;
    if (int c = nocaseCompare(a.lNameUtf8, b.lNameUtf8)) return c < 0;
    if (a.hasFName != b.hasFName) return !a.hasFName;
    if (int c = nocaseCompare(a.fNameUtf8, b.fNameUtf8)) return c < 0;
    return a.fencerNumber < b.fencerNumber;
}

// Counts reads from the database only; a patch by resultsSaved does not raise it.
int WeaponReads(int weapon) {
    auto it = g_weaponReads.find(weapon);
    return it == g_weaponReads.end() ? 0 : it->second;
}

int SharedReads() {
    return g_sharedReads;
}

void ResetReadCounts() {
    g_weaponReads.clear();
    g_sharedReads = 0;
}

} // namespace standings

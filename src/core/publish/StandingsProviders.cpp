/*
 * Supplies the export run with its row and grid callbacks, backed by the standings service and the
 * override workbook. Each callback holds the connection by reference and shares the options or the
 * opened workbook through a shared_ptr, so copies of an ExportProviders work on the same state.
 * One factory takes finished options, the other loads them at the first request for individual or
 * team rows.
 */
#include "core/publish/StandingsProviders.h"

#include <algorithm>
#include <memory>
#include <set>

namespace publish {

namespace {
// The school numbers a workbook's team rows are checked against.
std::set<int> SchoolNumbers(db::Connection& conn) {
    std::set<int> teams;
    db::Statement q = conn.query("SELECT Team FROM Teams");
    while (q.next())
        teams.insert(q.integer(0));
    return teams;
}
} // namespace

std::vector<WorkbookNotice> LoadOverrideWorkbookInto(db::Connection& conn, standings::Options& options,
                                                     const QString& databasePath) {
    return loadWorkbookInto(options, databasePath, SchoolNumbers(conn));
}

WorkbookGrid ToWorkbookGrid(const OverrideGrid& grid) {
    WorkbookGrid g;
    g.count = grid.headingCount;
    for (const OverrideGridRow& r : grid.rows) {
        WorkbookGridRow row;
        row.name = r.name; // rows without a name value were passed over by the reader
        row.school = r.school;
        row.fnum = r.fnum;
        row.c = r.bouts;
        row.v = r.v;
        row.ts = r.ts;
        row.tr = r.tr;
        g.rows.push_back(std::move(row));
    }
    return g;
}

std::optional<WorkbookGrid> ReadWorkbookGridFrom(const xls::Workbook* workbook, int weapon) {
    if (!workbook) return std::nullopt;
    const OverrideGrid grid = ReadWorkbookGrid(*workbook, weapon);
    if (!grid.ok()) return std::nullopt;
    return ToWorkbookGrid(grid);
}

namespace {
// One run of the export opens the workbook once, however many of its sheets it reads.
class WorkbookOnce {
public:
    explicit WorkbookOnce(QString databasePath) : m_path(std::move(databasePath)) {}
    const xls::Workbook* get() {
        // The flag is set before the attempt, so a workbook that fails to open is not tried again:
        // later calls get nullptr at once. The returned pointer leads into m_workbook and lasts
        // only as long as this object.
        if (!m_opened) {
            m_opened = true;
            if (Outcome<xls::Workbook> opened = xls::Workbook::open(OverrideWorkbookPath(m_path)))
                m_workbook = std::move(opened).value();
        }
        return m_workbook ? &*m_workbook : nullptr;
    }

private:
    QString m_path;
    bool m_opened = false;
    std::optional<xls::Workbook> m_workbook;
};
} // namespace

ExportProviders StandingsProviders(db::Connection& conn, const standings::Options& options,
                                   const QString& databasePath) {
    // A copy shared by both row callbacks: they may run after the caller's options are gone, and
    // later changes to those do not reach the export.
    auto o = std::make_shared<const standings::Options>(options);
    ExportProviders p;
    p.individual = [&conn, o](int w) { return standings::ShowIndividual(conn, w, *o); };
    p.teams = [&conn, o] { return standings::ShowTeams(conn, 0, *o); };
    auto workbook = std::make_shared<WorkbookOnce>(databasePath);
    p.workbookGrid = [workbook](int w) { return ReadWorkbookGridFrom(workbook->get(), w); };
    return p;
}

ExportProviders LoadingStandingsProviders(db::Connection& conn, const QString& databasePath,
                                          std::function<void(const std::vector<WorkbookNotice>&)> tell) {
    // The optional sits behind a shared_ptr because the loader below is copied into two callbacks;
    // whichever runs first fills it for both. If loading throws, it stays empty and the next
    // request loads again.
    auto o = std::make_shared<std::optional<standings::Options>>();
    auto workbook = std::make_shared<WorkbookOnce>(databasePath);
    auto options = [&conn, o, workbook, tell]() -> const standings::Options& {
        if (!*o) {
            standings::Options loaded = standings::optionsFromContext(conn);
            const bool marked = std::any_of(loaded.weaponOverride.begin(), loaded.weaponOverride.end(),
                                            [](bool b) { return b; });
            // Without a marked weapon there are no workbook rows to check against the schools.
            const std::vector<WorkbookNotice> notices =
                marked ? loadWorkbookInto(loaded, workbook->get(), SchoolNumbers(conn))
                       : loadWorkbookInto(loaded, nullptr, {});
            *o = std::move(loaded);
            // Told only after the options are stored, so a tell that throws does not cause a
            // second load, and the notices go out once.
            if (tell && !notices.empty()) tell(notices);
        }
        return **o;
    };
    ExportProviders p;
    p.individual = [&conn, options](int w) { return standings::ShowIndividual(conn, w, options()); };
    p.teams = [&conn, options] { return standings::ShowTeams(conn, 0, options()); };
    // Does not go through the loader: asking for a grid opens the workbook if needed but leaves
    // the options unloaded.
    p.workbookGrid = [workbook](int w) { return ReadWorkbookGridFrom(workbook->get(), w); };
    return p;
}

} // namespace publish

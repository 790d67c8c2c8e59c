#include "core/publish/StandingsProviders.h"

#include <memory>
#include <set>

namespace publish {

std::vector<WorkbookNotice> LoadOverrideWorkbookInto(db::Connection& conn, standings::Options& options,
                                                     const QString& databasePath) {
    std::set<int> teams;
    db::Statement q = conn.query("SELECT Team FROM Teams");
    while (q.next())
        teams.insert(q.integer(0));
    return loadWorkbookInto(options, databasePath, teams);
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
        row.v = r.V;
        row.ts = r.TS;
        row.tr = r.TR;
        g.rows.push_back(std::move(row));
    }
    return g;
}

std::optional<WorkbookGrid> ReadWorkbookGridFile(const QString& databasePath, int weapon) {
    const std::optional<xls::Workbook> workbook = xls::Workbook::open(OverrideWorkbookPath(databasePath));
    if (!workbook) return std::nullopt;
    const OverrideGrid grid = ReadWorkbookGrid(*workbook, weapon);
    if (!grid.ok()) return std::nullopt;
    return ToWorkbookGrid(grid);
}

ExportProviders StandingsProviders(db::Connection& conn, const standings::Options& options,
                                   const QString& databasePath) {
    auto o = std::make_shared<const standings::Options>(options);
    ExportProviders p;
    p.individual = [&conn, o](int w) { return standings::ShowIndividual(conn, w, *o); };
    p.teams = [&conn, o] { return standings::ShowTeams(conn, 0, *o); };
    p.workbookGrid = [databasePath](int w) { return ReadWorkbookGridFile(databasePath, w); };
    return p;
}

ExportProviders LoadingStandingsProviders(db::Connection& conn, const QString& databasePath,
                                          std::function<void(const std::vector<WorkbookNotice>&)> tell) {
    auto o = std::make_shared<std::optional<standings::Options>>();
    auto options = [&conn, o, databasePath, tell]() -> const standings::Options& {
        if (!*o) {
            standings::Options loaded = standings::optionsFromContext(conn);
            const std::vector<WorkbookNotice> notices = LoadOverrideWorkbookInto(conn, loaded, databasePath);
            *o = std::move(loaded);
            if (tell && !notices.empty()) tell(notices);
        }
        return **o;
    };
    ExportProviders p;
    p.individual = [&conn, options](int w) { return standings::ShowIndividual(conn, w, options()); };
    p.teams = [&conn, options] { return standings::ShowTeams(conn, 0, options()); };
    p.workbookGrid = [databasePath](int w) { return ReadWorkbookGridFile(databasePath, w); };
    return p;
}

} // namespace publish

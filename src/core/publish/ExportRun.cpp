/*
 * Builds the results page from the standings and writes it beside the database as text or HTML.
 * RunExport checks the request, finds the path, has BuildResultPage gather one section per weapon
 * plus a team section, encodes the page and writes it. Standings come in through ExportProviders
 * and settings through ExportContext, while rosters and pool grids are read over the connection.
 * Finished weapon sections are kept in the standings engine under a SectionKey, so a later export
 * rebuilds only those whose inputs changed.
 */
#include "core/publish/ExportRun.h"

#include "core/app/HtmlNames.h"
#include "core/app/ZEVAMain.h"
#include "core/publish/ResultFile.h"
#include "core/publish/ResultHtml.h"
#include "core/publish/ResultText.h"
#include "core/results/BoutTable.h"
#include "core/results/StandingsEngine.h"

#include <QDir>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace publish {

// Gathers the global settings into one value, so that the functions below take them as an argument
// instead of reading Ctx() themselves.
ExportContext ExportContextFromCtx() {
    const auto& c = Ctx();
    ExportContext e;
    e.databasePath = openDatabasePath();
    e.year = c.championshipYear;
    e.wdRule = c.wdRule;
    e.bronzeBout = c.bronzeBout;
    e.weaponOverride = c.weaponOverride;
    return e;
}

// Weapons 0 to 2 are the men's and 3 to 5 the women's. Any value other than 1 or 2 means all six.
std::vector<int> WeaponsOfScope(int genderDownload) {
    if (genderDownload == 1) return {0, 1, 2};
    if (genderDownload == 2) return {3, 4, 5};
    return {0, 1, 2, 3, 4, 5};
}

IndividualRowValues IndividualValues(const standings::IndividualRow& row, int weapon) {
    IndividualRowValues v;
    v.place = row.place;
    v.name = row.name;
    v.htmlName = ToHtmlName(row.htmlName, true);
    // The joint men's and women's school fences its men as Velmorin.
    v.school = (weapon < 3 && row.school == QLatin1String("Velmorin/Quessan")) ? QStringLiteral("Velmorin")
                                                                               : row.school;
    v.v = row.v;
    v.pct = row.pct;
    v.ts = row.ts;
    v.tr = row.tr;
    return v;
}

TeamRowValues TeamValues(const standings::TeamRow& row, bool magic) {
    TeamRowValues v;
    v.place = row.place;
    v.school = row.school;
    // Without magic numbers "Alder (12)" becomes "Alder"; only the last bracket is cut.
    if (!magic) {
        const auto p = v.school.lastIndexOf(QLatin1String(" ("));
        if (p >= 0) v.school = v.school.left(p).trimmed();
    }
    v.total = row.total;
    v.weapon = row.weapon;
    v.xtr = QString::number(row.xtra);
    return v;
}

QStringList InjuredFencers(db::Connection& conn, int weapon) {
    // From the roster the standings engine read: no statement of its own.
    const standings::Rows rows = standings::TheEngine().rows(conn, weapon);
    const standings::SharedData& shared = *rows.shared;
    const standings::WeaponData& w = *rows.weapon;
    // Pointers into the roster are sorted rather than the fencers, so they are good only while the
    // roster is; rows stays in scope to the end of the function.
    std::vector<const standings::FencerData*> injured;
    for (const standings::FencerData& f : w.roster)
        if (f.injury && shared.school(f.team)) injured.push_back(&f);
    std::sort(injured.begin(), injured.end(),
              [](const auto* a, const auto* b) { return standings::NameBefore(*a, *b); });
    QStringList out;
    // The outer trim removes the blank left over when the first or last name is empty.
    for (const standings::FencerData* f : injured)
        out << (f->fName.trimmed() + " " + f->lName.trimmed()).trimmed() + " (" +
                   shared.school(f->team)->abbreviation + ")";
    return out;
}

namespace {
// What a weapon's section is made from, beside the page's request: the standings' computation, the
// weapon's rows and the shared rows the engine read (the injured fencers, the pool grid).
struct SectionKey {
    // Equality compares every field, so whatever a section is made from must be represented here.
    // An input left out would let an old section be reused after that input changed.
    quint64 computation = 0;
    quint64 weaponRows = 0;
    quint64 sharedRows = 0;
    QString abbreviation;
    bool html = false;
    bool grid = false;
    bool bronzeBout = false;
    bool operator==(const SectionKey&) const = default;
};

// A weapon's last section and what it was built from, kept by the engine beside the weapon's rows.
using BuiltSection = std::pair<SectionKey, Section>;

std::array<QString, 6> weaponAbbreviations(db::Connection& conn) {
    const ChampionshipWeapons weapons = WeaponsOf(conn);
    std::array<QString, 6> a;
    // Takes the first six, in weapon order; the source must hold at least that many.
    std::copy_n(weapons.abbreviations.begin(), a.size(), a.begin());
    return a;
}
} // namespace

ResultPage BuildResultPage(db::Connection& conn, const DownloadRequest& request, const ExportContext& context,
                           const ExportProviders& providers, ExportWritten* notes) {
    const standings::EngineRun run; // one page, one look at the file's data version
    ResultPage page;
    page.page.year = context.year;
    page.page.genderDownload = request.genderDownload;
    page.page.wdRule = context.wdRule;
    page.page.bronzeBout = context.bronzeBout;
    page.page.gridFlag = request.type == QLatin1String("HTMLG");
    // Any type but "TXT" counts as HTML here; RunExport has turned unknown types away before
    // calling.
    const bool html = request.type != QLatin1String("TXT");
    const auto abbreviations = weaponAbbreviations(conn);
    page.sections.reserve(WeaponsOfScope(request.genderDownload).size() + 1);

    for (int w : WeaponsOfScope(request.genderDownload)) {
        const standings::IndividualStandings st = providers.individual(w);
        // A weapon's section is made again only when what it is made from changed: after a save the
        // saved weapon's alone. The workbook's grid is read apart from its standings: never kept.
        standings::Engine& engine = standings::TheEngine();
        std::optional<SectionKey> key;
        // No key means neither reuse nor keeping: for standings with computation 0, which carry no
        // number to compare, and for weapons read from the override workbook.
        if (st.computation != 0 && !context.weaponOverride[w]) {
            const standings::Rows rows = engine.rows(conn, w);
            key = SectionKey{.computation = st.computation,
                             .weaponRows = rows.weapon->serial,
                             .sharedRows = rows.shared->serial,
                             .abbreviation = abbreviations[w],
                             .html = html,
                             .grid = page.page.gridFlag,
                             .bronzeBout = context.bronzeBout};
        }
        // built can be set only when key is, so reading *key is valid. A match copies the kept
        // section into the page and skips the injured list and the grid.
        if (const auto built = key ? engine.kept<BuiltSection>(w) : nullptr; built && built->first == *key) {
            page.sections.push_back(built->second);
            continue;
        }
        Section s;
        s.weapon = w;
        s.abbreviation = abbreviations[w];
        s.reportName = st.reportName;
        s.lastRound = st.roundStatus;
        s.finalFourSummary = st.finalFour.finalFourSummary;
        s.finalFour = st.finalFour;
        for (const auto& row : st.rows)
            s.rows.push_back(IndividualValues(row, w));
        if (html) s.injured = InjuredFencers(conn, w);
        if (page.page.gridFlag) {
            if (context.weaponOverride[w]) {
                if (providers.workbookGrid) s.workbookGrid = providers.workbookGrid(w);
                // A grid that cannot be had does not stop the export. The section goes out without
                // it, and the weapon is noted for the caller if notes were asked for.
                if (!s.workbookGrid && notes) {
                    notes->gridsLeftOut.push_back(w);
                    notes->gridsLeftOutNames << st.reportName;
                }
            } else {
                s.boutTable = bouttable::FillGrid(conn, w, true, st, context.bronzeBout);
            }
        }
        // Must come before the move below: the kept copy is taken from s while s is still whole.
        // Without a key, the weapon's earlier kept section is dropped.
        if (key)
            engine.keep(w, std::make_shared<const BuiltSection>(std::move(*key), s));
        else
            engine.drop<BuiltSection>(w);
        page.sections.push_back(std::move(s));
    }

    // Built afresh for each page and placed last, whichever weapons the request covers.
    const standings::TeamTable teams = providers.teams();
    Section t;
    t.team = true;
    t.abbreviation = "TM";
    t.reportName = teams.reportName;
    for (const auto& row : teams.rows)
        t.teamRows.push_back(TeamValues(row, request.magic));
    page.sections.push_back(std::move(t));
    return page;
}

Outcome<ExportWritten> RunExport(db::Connection& conn, const DownloadRequest& request,
                                 const ExportContext& context, const ExportProviders& providers) {
    ExportWritten written;
    // Where and why, as the operator is told it.
    auto failed = [&written](const QString& why) {
        const QString where =
            written.path.isEmpty() ? QString() : QDir::toNativeSeparators(written.path) + "\n\n";
        return Failure{"The results could not be written.\n\n" + where + why};
    };
    const bool text = request.type == QLatin1String("TXT");
    if (!text && request.type != QLatin1String("HTML") && request.type != QLatin1String("HTMLG"))
        return failed(QStringLiteral("Unknown download type \"%1\".").arg(request.type));
    const auto path = ResultFilePath(context.databasePath, text ? "TXT" : "HTML");
    // No path means the result file would fall on the database itself, so the run ends before
    // anything is built.
    if (!path)
        return failed(QStringLiteral("The result file would replace the database %1.")
                          .arg(QDir::toNativeSeparators(context.databasePath)));
    written.path = *path;
    std::optional<QString> error;
    // The page and its bytes are complete before WriteResultFile is called, so an exception while
    // building leaves the existing result file alone. Exceptions end here as text, and the caller
    // sees only an Outcome.
    try {
        const ResultPage page = BuildResultPage(conn, request, context, providers, &written);
        const QByteArray bytes = text ? EncodeResultLines(ResultTextLines(page), Unencodable::QuestionMark)
                                      : ResultHtmlBytes(page);
        if (const Outcome<> wrote = WriteResultFile(*path, bytes); !wrote) error = wrote.reason();
    } catch (const db::Error& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error) return failed(*error);
    return written;
}

// For a run that noted at least one grid; with no names the sentence would have a gap.
QString GridsLeftOutText(const ExportWritten& w) {
    return "The override workbook could not be read: the pool grid of " + w.gridsLeftOutNames.join(", ") +
           " was left out of the results page.";
}

Outcome<ExportWritten> RunAutomaticExport(db::Connection& conn, qint16 genderDownload,
                                          const ExportContext& context, const ExportProviders& providers) {
    // Always the HTML page with pool grids; the caller chooses only the weapons covered.
    return RunExport(conn, {"HTMLG", genderDownload, false}, context, providers);
}

} // namespace publish

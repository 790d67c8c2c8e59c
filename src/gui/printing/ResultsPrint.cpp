/*
 * Carries out one print command of the results window. RunPrintedResults settles the choice and
 * the letterhead answer first, then greys the owner's commands and passes each document from
 * print::RunResultsPrint to print::printDocument. A choice that asks for the announcement leaves
 * early through BuildAnnouncementData, which gathers the standings and gives them to
 * CreateAnnouncementScript. Both paths read the database held in Ctx().
 */
#include "gui/printing/ResultsPrint.h"

#include "core/app/ZEVAMain.h"
#include "core/printing/ResultsReports.h"
#include "core/publish/Awards.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/printing/PrintTarget.h"
#include "gui/publish/Downloads.h"
#include "gui/results/frmChooseResults.h"
#include "gui/results/frmShowResults.h"

namespace {

// The owner's commands greyed for as long as the object lives, so a second click cannot start another
// run that refills the scratch tables under the first.
class Busy {
public:
    explicit Busy(frmShowResults& owner) : m_owner(owner) { m_owner.setBusy(true); }
    ~Busy() { m_owner.setBusy(false); }
    // A copy's destructor would enable the commands again while the first object still needs them
    // greyed.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    frmShowResults& m_owner;
};

} // namespace

bool BuildAnnouncementData(const standings::Options& options, const standings::PrintChoice& choice) {
    awards::AwardsData data;
    try {
        // Ends with the try block, so the wait cursor is gone before a failure is reported or the
        // script's question is asked.
        WaitCursor wait;
        data = awards::BuildAnnouncementData(
            choice, [&](int w) { return standings::ShowIndividual(Ctx().dbConn, w, options); },
            [&] { return standings::ShowTeams(Ctx().dbConn, 0, options); });
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The awards ceremony script could not be made.");
        return false;
    }
    // Also false when the operator answers No to the question about an undecided result.
    return CreateAnnouncementScript(data, choice);
}

ResultsPrintOutcome RunPrintedResults(frmShowResults& owner, ResultsPrintRequest request) {
    ResultsPrintOutcome outcome;
    if (request == ResultsPrintRequest::GridOnly) {
        outcome.choice = standings::GridOnlyChoice(owner.currentWeapon());
    } else {
        // Tab 0 showing weapon 3 presets 3; any other tab presets -1.
        const int preset = owner.currentTab() == 0 ? owner.currentWeapon() : -1;
        outcome.choice = frmChooseResults::choose(&owner, preset);
        // The status is still its initial Cancelled here.
        if (!outcome.choice) return outcome;
        if (outcome.choice->announce) {
            outcome.status = ResultsPrintOutcome::Status::Announced;
            BuildAnnouncementData(owner.options(), *outcome.choice);
            return outcome;
        }
        // Asked only once printing is certain, so the answer stays empty for a script or a
        // grid-only run.
        outcome.letterhead = MsgBox("Do you want to print these results onto ZEVA letterhead?",
                                    MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question,
                                    "Print Results") == MessageBoxes::Answer::Yes;
    }

    print::ResultsReportSettings settings;
    settings.year = Ctx().championshipYear;
    // "&Grid Only" prints the bout tables alone, which carry no letterhead.
    settings.letterhead = outcome.letterhead.value_or(false);
    settings.legalNotice = LegalNotice();
    settings.footerFileName = print::FooterFileName(openDatabasePath());
    settings.finalStandings = outcome.choice->final;

    // Before the jobs, so the operator knows why a weapon's printout does not say "Pool Standings".
    if (const QString notice = print::WorkbookNotPrintedText(*outcome.choice, owner.options());
        !notice.isEmpty())
        TellOnce(notice);

    // Set before the work starts, so a caught exception or a failed job leaves Failed standing;
    // only a complete run replaces it.
    outcome.status = ResultsPrintOutcome::Status::Failed;
    // Created after the dialogs, so the early returns never touch the owner; the destructor
    // enables the commands on every way out from here.
    Busy busy(owner);
    WaitCursor wait;
    try {
        settings.logo = print::currentReportLogo();
        // A job that failed was told by the print target.
        const Outcome<QString> printed =
            print::RunResultsPrint(Ctx().dbConn, *outcome.choice, owner.options(), settings,
                                   [](const print::Document& doc) { return print::printDocument(doc); });
        if (printed) {
            outcome.status = ResultsPrintOutcome::Status::Printed;
            outcome.reportTitle = printed.value();
        }
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The results could not be printed.");
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("The results could not be printed: %1").arg(QString::fromUtf8(e.what())),
               MessageBoxes::Icon::Warning, "Print Results");
    }
    return outcome;
}

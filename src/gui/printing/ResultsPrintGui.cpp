/*
 * Runs the results window's print commands directly on the window's public widgets and stored
 * answers. RunPrintedResults turns the dialog's answer, or the weapon bar for Index 1, into a run
 * plan, and keeps the choice, letterhead answer and report title in the window. Choosing the
 * announcement leads to BuildAnnouncementData instead of printing. While documents go to the print
 * target, a flag blocks a second run and the window's commands are disabled; afterwards the tab
 * and both bars are set back to their saved values.
 */
#include "gui/printing/ResultsPrintGui.h"

#include "core/app/ZEVAMain.h"
#include "core/publish/Awards.h"
#include "gui/app/DatabaseErrorGui.h"
#include "gui/app/MessageBoxes.h"
#include "gui/printing/PrintTargetGui.h"
#include "gui/publish/DownloadGui.h"
#include "gui/results/frmChooseResults.h"
#include "gui/results/frmShowResults.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The window's commands greyed for as long as the object lives, each put back as it was, so a second
// click cannot start another run that refills the scratch tables under the first.
class CommandsDisabled {
public:
    // All states are read before the first widget is disabled. Disabling a container also disables
    // its children, so reading and disabling in one loop could record a state this class caused
    // itself.
    explicit CommandsDisabled(frmShowResults& w) {
        for (QWidget* c : {static_cast<QWidget*>(w.bPrint[0]), static_cast<QWidget*>(w.bPrint[1]),
                           static_cast<QWidget*>(w.bDownload), static_cast<QWidget*>(w.bExit),
                           static_cast<QWidget*>(w.tabCategory), static_cast<QWidget*>(w.hsReport[0]),
                           static_cast<QWidget*>(w.hsReport[1])}) {
            // Its own state, not the one it inherits from a container greyed before it.
            m_widgets.emplace_back(c, !c->testAttribute(Qt::WA_Disabled));
        }
        // The weapon menu is disabled through its menuAction, which greys the whole menu with one
        // entry.
        for (QAction* a : {w.mPrint[0], w.mPrint[1], w.mDownload, w.mExit, w.mWeaponHdr->menuAction()})
            m_actions.emplace_back(a, a->isEnabled());
        for (auto& [c, on] : m_widgets)
            c->setEnabled(false);
        for (auto& [a, on] : m_actions)
            a->setEnabled(false);
    }
    ~CommandsDisabled() {
        // A widget deleted during the run leaves a null QPointer and is skipped. One that was
        // disabled before the run stays disabled.
        for (auto& [c, on] : m_widgets)
            if (c) c->setEnabled(on);
        for (auto& [a, on] : m_actions)
            if (a) a->setEnabled(on);
    }
    CommandsDisabled(const CommandsDisabled&) = delete;
    CommandsDisabled& operator=(const CommandsDisabled&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> m_widgets;
    std::vector<std::pair<QPointer<QAction>, bool>> m_actions;
};

// Whether a run is going: the menu item "Print &Grid Only" is reached by its shortcut too.
bool& running() {
    // One flag for the whole program, so a run in one results window also turns away a request
    // from another.
    static bool on = false;
    return on;
}

} // namespace

// The six slots keep their positions, each caption beside its flag, while individualWeapons takes
// the list that weaponList derives from the same answer.
standings::PrintChoice ToStoredChoice(const PrintChoice& a) {
    standings::PrintChoice c;
    c.individualWeapons = a.weaponList();
    for (int i = 0; i < 6; ++i) {
        c.indSlot[size_t(i)] = a.weapons[size_t(i)];
        c.indSlotCaption[size_t(i)] = a.weaponCaptions[size_t(i)];
    }
    c.printTeam = a.teams;
    c.printGrid = a.grid;
    c.finalTeamResults = a.final;
    c.announce = a.announce;
    return c;
}

// The awards work from the slot flags and captions, not from individualWeapons, so both must be
// filled in the choice passed in.
bool BuildAnnouncementData(frmShowResults& window, const standings::PrintChoice& choice) {
    awards::AwardChoice award;
    award.weapons = choice.indSlot;
    award.weaponNames = choice.indSlotCaption;
    // Just the first team flag decides whether teams take part in the ceremony.
    award.team = choice.printTeam[0];
    awards::AwardsData data;
    try {
        WaitCursor wait;
        const standings::Options& o = window.options();
        data = awards::BuildAnnouncementData(
            award, [&](int w) { return standings::ShowIndividual(Ctx().DbConn, w, o); },
            [&] { return standings::ShowTeams(Ctx().DbConn, 0, o); });
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The awards ceremony script could not be made.");
        return false;
    }
    return CreateAnnouncementScript(data, award);
}

void RunPrintedResults(frmShowResults& window, int Index) {
    // Leaves before anything in the window is touched, so a refused request does not alter the
    // stored choice.
    if (running()) return;
    print::ResultsRunPlan plan;
    if (Index == 1) {
        const int w = window.hsReport[0]->value();
        // Starts from the previous answer, so fields not set below carry over: if finalTeamResults
        // was true, finalStandings further down is true for this run as well.
        standings::PrintChoice c = window.printChoice.value_or(standings::PrintChoice{});
        c.individualWeapons = {w};
        c.printGrid = true;
        c.printTeam = {};
        window.printChoice = c;
        plan.weapons = {w};
        plan.grids = true;
        // Leaves the bout table as the single output for this weapon; the plan's teams are not set
        // in this branch either.
        plan.printIndividual = false;
    } else {
        const int preset = window.tabCategory->currentIndex() == 0 ? window.hsReport[0]->value() : -1;
        const std::optional<PrintChoice> answer = frmChooseResults::choose(&window, preset);
        if (!answer) return; // the previous answer stays
        // Stored before the announcement branch, so an answer that asks for the script is
        // remembered too.
        window.printChoice = ToStoredChoice(*answer);
        if (answer->announce) {
            BuildAnnouncementData(window, *window.printChoice);
            return;
        }
        window.PrintOnLetterhead = MsgBox("Do you want to print these results onto ZEVA letterhead?",
                                          MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question,
                                          "Print Results") == MessageBoxes::Answer::Yes;
        plan.teams = window.printChoice->printTeam;
        plan.weapons = window.printChoice->individualWeapons;
        plan.grids = window.printChoice->printGrid;
    }

    print::ResultsReportSettings settings;
    settings.year = Ctx().ChampionshipYear;
    // Index 1 asks no letterhead question, so the value the window already holds is passed on.
    settings.letterhead = window.PrintOnLetterhead;
    settings.legalNotice = LegalNotice();
    // Without a stored database path the footer takes its file name from the open connection.
    settings.footerFileName =
        print::FooterFileName(Ctx().DatabasePath.isEmpty() ? Ctx().DbConn.path() : Ctx().DatabasePath);
    settings.finalStandings = window.printChoice && window.printChoice->finalTeamResults;

    // The saved view: the run computes from the database and leaves the grids alone, but a value that
    // moved while it ran is put back as it was.
    const int tab = window.tabCategory->currentIndex();
    const int weapon = window.hsReport[0]->value();
    const int kind = window.hsReport[1]->value();
    // Cleared by hand after the block, so the code between must not return early; otherwise later
    // print requests would be ignored. The catch branches below let control reach that line after
    // an error.
    running() = true;
    {
        // The inner block ends before the view is restored, so the bars and the tab are enabled
        // again by then.
        CommandsDisabled disabled(window);
        WaitCursor wait;
        // Stops the grids repainting during the run; the matching loop stands after the catch
        // branches so that it also runs after an error.
        for (QTableWidget* g : window.fpResults)
            g->setUpdatesEnabled(false);
        try {
            settings.logo = print::currentReportLogo();
            // Assigned on a normal return, so after an exception the window keeps its earlier
            // title.
            window.ReportTitle =
                print::RunResultsPrint(Ctx().DbConn, plan, window.options(), settings,
                                       [](const print::Document& doc) { return print::printDocument(doc); });
        } catch (const db::Error& e) {
            reportDatabaseError(e, "The results could not be printed.");
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("The results could not be printed: %1").arg(QString::fromUtf8(e.what())),
                   MessageBoxes::Icon::Warning, "Print Results");
        }
        for (QTableWidget* g : window.fpResults)
            g->setUpdatesEnabled(true);
    }
    running() = false;
    // The bar of the hidden tab goes first, then the tab, then the bar of the shown tab, so the
    // shown view is settled last. With tab 1, weapon 3 and kind 2 the order is weapon 3, tab 1,
    // kind 2. Qt signals a change just when a value differs, so an unmoved view sends none.
    if (tab == 1) {
        window.hsReport[0]->setValue(weapon);
        window.tabCategory->setCurrentIndex(tab);
        window.hsReport[1]->setValue(kind);
    } else {
        window.hsReport[1]->setValue(kind);
        window.tabCategory->setCurrentIndex(tab);
        window.hsReport[0]->setValue(weapon);
    }
}

// The program's windows in the slots of ChildWindows; kept with the windows, not the core.
#include "core/app/MessageBoxes.h"
#include "core/app/ZEVAMain.h"
#include "core/publish/StandingsProviders.h"
#include "gui/app/ChildWindows.h"
#include "gui/entry/EnterDual.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/printing/frmPrintSchedule.h"
#include "gui/printing/frmPrintScoresheets.h"
#include "gui/publish/DownloadGui.h"
#include "gui/results/frmConfirmInd.h"
#include "gui/results/frmShowResults.h"
#include "gui/setup/EditRosters.h"
#include "gui/setup/frmUtilities.h"

#include <QSet>

class QWidget;
// Defined with the windows they show.
std::optional<int> ShowEnterFinal4(QWidget* owner);
void ShowFindMissing(QWidget* owner);

namespace {
// The automatic export writes the page from the standings service: no results window is loaded.
// What a workbook sheet left out is told once per run of the program, not after every save.
void exportAfterSave() {
    if (!Ctx().DownloadOnLoad) return;
    static QSet<QString> told;
    const QString path = openDatabasePath();
    AutoDownloadAfterSave(publish::LoadingStandingsProviders(
        Ctx().DbConn, path, [](const std::vector<WorkbookNotice>& notices) {
            for (const WorkbookNotice& n : notices)
                if (!told.contains(n.text())) {
                    told.insert(n.text());
                    MsgBox(n.text(), MessageBoxes::Exclamation);
                }
        }));
}
} // namespace

void ChildWindows::installDefaults() {
    EditRosters = ShowEditRosters;
    EnterDual = ShowEnterDual;
    EnterPool = [](QWidget* owner) { return frmEnterPool::Show(owner); };
    EnterFinal4 = ShowEnterFinal4;
    FindMissing = ShowFindMissing;
    PrintScoresheets = ShowPrintScoresheets;
    ShowResults = ShowResultsWindow;
    ConfirmInd = ShowConfirmInd;
    Utilities = [](QWidget* owner) { frmUtilities::Show(owner); };
    PrintSchedule = frmPrintSchedule::Show;
    LoadResultsUnseen = exportAfterSave;
}

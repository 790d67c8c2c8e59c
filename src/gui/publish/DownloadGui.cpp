/*
 * Runs the result-file exports and the awards script for the windows, leaving the work to the
 * publish and awards functions and adding the download dialog, the wait cursor and the script's
 * error message.
 */
#include "gui/publish/DownloadGui.h"

#include "core/app/MessageBoxes.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/DatabaseErrorGui.h"
#include "gui/publish/frmChooseDownload.h"

#include <QDesktopServices>

std::optional<publish::ExportResult> DownloadResults(QWidget* owner,
                                                     const publish::ExportProviders& providers) {
    const auto request = frmChooseDownload::Choose(owner);
    if (!request) return std::nullopt;
    WaitCursor wait;
    return publish::RunManualExport(Ctx().DbConn, *request, publish::ExportContextFromCtx(), providers);
}

std::optional<publish::ExportResult> AutoDownloadAfterSave(const publish::ExportProviders& providers) {
    // Tested before the connection is used; the empty result means that no export was started.
    if (!Ctx().AutoDownload || !Ctx().DbConn.isOpen()) return std::nullopt;
    WaitCursor wait;
    return publish::RunAutomaticExport(Ctx().DbConn, Ctx().GenderDownload, publish::ExportContextFromCtx(),
                                       providers);
}

bool CreateAnnouncementScript(const awards::AwardsData& data, const standings::PrintChoice& choice) {
    const QString path = awards::AwardsScriptPath(openDatabasePath());
    QString error;
    {
        // The inner block ends the wait cursor's life before the message box below waits for the
        // operator.
        WaitCursor wait;
        error = awards::WriteAwardsScript(data, choice, Ctx().ChampionshipYear, path);
    }
    if (error.isEmpty()) return true;
    MsgBox(error, MessageBoxes::Exclamation);
    return false;
}

void InstallDocumentOpener() {
    awards::DocumentOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

#include "gui/publish/Downloads.h"

#include "core/app/ZEVAMain.h"
#include "core/publish/StandingsProviders.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/publish/frmChooseDownload.h"

#include <QDesktopServices>
#include <QSet>

std::optional<Outcome<publish::ExportWritten>> DownloadResults(QWidget* owner,
                                                               const publish::ExportProviders& providers) {
    const auto request = frmChooseDownload::Choose(owner);
    if (!request) return std::nullopt;
    const Outcome<publish::ExportWritten> r = [&] {
        WaitCursor wait;
        return publish::RunExport(Ctx().dbConn, *request, publish::ExportContextFromCtx(), providers);
    }();
    // A download the operator asked for says every time what went wrong.
    if (!r)
        MsgBox(r.reason(), MessageBoxes::Icon::Warning);
    else if (!r->gridsLeftOut.empty())
        MsgBox(publish::GridsLeftOutText(r.value()), MessageBoxes::Icon::Warning);
    return r;
}

namespace {
// What the exports after saves and the printouts have told in this run of the program: each text once,
// so a failing disk or a missing workbook does not interrupt every save or print.
QSet<QString>& toldAfterSave() {
    static QSet<QString> told;
    return told;
}
std::function<void()>& standIn() {
    static std::function<void()> f;
    return f;
}
} // namespace

void TellOnce(const QString& text) {
    if (toldAfterSave().contains(text)) return;
    toldAfterSave().insert(text);
    MsgBox(text, MessageBoxes::Icon::Warning);
}

namespace {
// The page after a save, once it is decided that it is written: failures and left-out sheets told once.
Outcome<publish::ExportWritten> writePageAfterSave(const publish::ExportProviders& providers) {
    WaitCursor wait;
    Outcome<publish::ExportWritten> r = publish::RunAutomaticExport(
        Ctx().dbConn, Ctx().genderDownload, publish::ExportContextFromCtx(), providers);
    if (!r)
        TellOnce(r.reason() + "\n\nThe saved results stay saved.");
    else if (!r->gridsLeftOut.empty())
        TellOnce(publish::GridsLeftOutText(r.value()));
    return r;
}
bool exportWanted() {
    return Ctx().autoDownload && Ctx().dbConn.isOpen();
}
} // namespace

std::optional<Outcome<publish::ExportWritten>> ExportAfterSave(const publish::ExportProviders& providers) {
    if (!exportWanted()) return std::nullopt;
    return writePageAfterSave(providers);
}

std::optional<Outcome<publish::ExportWritten>> ExportAfterSave() {
    if (!exportWanted()) return std::nullopt;
    if (standIn()) {
        standIn()();
        return std::nullopt;
    }
    return writePageAfterSave(publish::LoadingStandingsProviders(
        Ctx().dbConn, openDatabasePath(), [](const std::vector<WorkbookNotice>& notices) {
            for (const WorkbookNotice& n : notices)
                TellOnce(n.text());
        }));
}

void ResetExportNotices() {
    toldAfterSave().clear();
}

void SetExportAfterSaveStandIn(std::function<void()> f) {
    standIn() = std::move(f);
}

bool CreateAnnouncementScript(const awards::AwardsData& data, const standings::PrintChoice& choice) {
    // The script would name as champion a fencer whose gold bout is not fenced, or leave a ticked weapon
    // out.
    if (const QString question = awards::ScriptQuestion(data, choice);
        !question.isEmpty() &&
        MsgBox(question,
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second,
               "Print Results") != MessageBoxes::Answer::Yes)
        return false;
    const QString path = awards::AwardsScriptPath(openDatabasePath());
    Outcome<> written;
    {
        WaitCursor wait;
        written = awards::WriteAwardsScript(data, choice, Ctx().championshipYear, path);
    }
    if (written) return true;
    MsgBox(written.reason(), MessageBoxes::Icon::Warning);
    return false;
}

void InstallDocumentOpener() {
    awards::DocumentOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

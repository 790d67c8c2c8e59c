// The window side of the result files and the awards script: one function per entry point.
#pragma once

#include "core/publish/Awards.h"
#include "core/publish/ExportRun.h"

#include <optional>

class QWidget;

// The results window's "&Download": the dialog, then the run under the wait cursor; a failure is
// told and keeps the old file. Empty when the dialog was cancelled.
std::optional<publish::ExportResult> DownloadResults(QWidget* owner,
                                                     const publish::ExportProviders& providers);

// After a saved pool, dual or final-four result while "AutoDownload" is on: the page with grids of
// the stored scope. Empty when automatic export is off. Never stops the save.
std::optional<publish::ExportResult> AutoDownloadAfterSave(const publish::ExportProviders& providers);

// "Create &Announcement Script": writes the script beside the database and opens it; a failure is told.
bool CreateAnnouncementScript(const awards::AwardsData& data, const standings::PrintChoice& choice);

// Lets the awards script open in the desktop's word processor (called once at start-up).
void InstallDocumentOpener();

// The window side of the result files and the awards script: one function per entry point.
#pragma once

#include "core/publish/Awards.h"
#include "core/publish/ExportRun.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The results window's "&Download": the dialog, then the run under the wait cursor; a failure is
// told and keeps the old file. Empty when the dialog was cancelled.
std::optional<Outcome<publish::ExportWritten>> DownloadResults(QWidget* owner,
                                                               const publish::ExportProviders& providers);

// The one call after a saved pool, dual or final-four result: while "AutoDownload" is on, the page
// with grids of the stored scope, under the wait cursor, from the standings service (or the providers
// given). A failure, or a workbook sheet left out, is told once per run of the program; nothing here
// stops or undoes the save. Empty when automatic export is off.
std::optional<Outcome<publish::ExportWritten>> ExportAfterSave();
std::optional<Outcome<publish::ExportWritten>> ExportAfterSave(const publish::ExportProviders& providers);

// Tells the text as a warning unless this run of the program has told it already: the exports after
// saves and the printouts share the memory.
void TellOnce(const QString& text);

// Forgets what TellOnce has told (tests).
void ResetExportNotices();

// Replaces what ExportAfterSave() runs once automatic export is on (a test counts the exports); an
// empty function restores the page writer.
void SetExportAfterSaveStandIn(std::function<void()> standIn);

// "Create &Announcement Script": writes the script beside the database and opens it; a failure is told.
// When a chosen weapon's final four is not decided it asks first (default No: nothing is written).
bool CreateAnnouncementScript(const awards::AwardsData& data, const standings::PrintChoice& choice);

// Lets the awards script open in the desktop's word processor (called once at start-up).
void InstallDocumentOpener();

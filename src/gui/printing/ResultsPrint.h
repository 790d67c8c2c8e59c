// The results window's printed results run ("&Print", "&Grid Only") and the awards script that the
// print choice can ask for instead.
#pragma once

#include "core/results/ResultsRequests.h"
#include "core/results/Standings.h"

#include <optional>

class frmShowResults;

// Which command started the run: "&Print" asks what to print and about the letterhead; "&Grid Only"
// prints the bout table of the weapon the window shows, without a dialog or question.
enum class ResultsPrintRequest { Print, GridOnly };

struct ResultsPrintOutcome {
    enum class Status {
        Cancelled, // the dialog was cancelled: nothing asked, nothing printed
        Announced, // the awards script was made (or its failure told) instead of printing
        Printed,   // every job was handed to the print target
        Failed     // a job or the database failed; the operator has been told
    };
    Status status = Status::Cancelled;
    std::optional<standings::PrintChoice> choice; // what was asked for; empty when cancelled
    std::optional<bool> letterhead;               // the letterhead answer, when it was asked
    std::optional<QString> reportTitle;           // the last printed weapon's round status, once all printed
};

// The run from the owner's shown weapon and tab, with the owner's commands greyed while it prints
// (setBusy). The owner keeps what comes back.
ResultsPrintOutcome RunPrintedResults(frmShowResults& owner, ResultsPrintRequest request);

// "Create &Announcement Script": the awards data from the standings service, then the script written
// beside the database and opened. A failure is told; false then.
bool BuildAnnouncementData(const standings::Options& options, const standings::PrintChoice& choice);

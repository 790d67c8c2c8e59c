// The awards ceremony script: the top eight of each chosen weapon counted down to the champion,
// then the top four schools and the team champions, as a text document for the announcer.
#pragma once

#include "core/app/Outcome.h"
#include "core/results/ResultsRequests.h"
#include "core/results/Standings.h"

#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <vector>

namespace awards {

// For a team, Name holds the team's points.
struct AwardEntry {
    QString place;
    QString name;
    QString school;
};

// One build's data. Index 0 of either dimension is unused: AwardFencers[weapon + 1][row 1..8],
// AwardTeams[row 1..4]. fencerRows and teamRows count the rows actually filled.
struct AwardsData {
    std::array<std::array<AwardEntry, 9>, 7> awardFencers{};
    std::array<AwardEntry, 5> awardTeams{};
    std::array<int, 7> fencerRows{};
    int teamRows = 0;
    // The chosen weapons with fencers whose final four is not decided: their champion is not known yet.
    std::vector<int> undecidedWeapons;
    // The chosen weapons whose standings hold no fencer: the script has no section for them.
    std::vector<int> weaponsWithoutFencers;
};

// Whether the gold is still open: no finalists yet, or a final-four bout still to be fenced.
bool FinalFourUndecided(const standings::IndividualStandings& standings);

// Of the print choice the script reads the weapons (named as the dialog showed them) and whether the
// all-schools table was ticked. Reads the finishers of the chosen weapons and the leading schools;
// every build starts empty.
AwardsData BuildAnnouncementData(const standings::PrintChoice& choice,
                                 const std::function<standings::IndividualStandings(int weapon)>& individual,
                                 const std::function<standings::TeamTable()>& teams);

// "first" to "eighth"; empty for any other number.
QString OrdinalWord(int n);

// The place word of the script for a row's place text: the ordinal word of its number ("9th" and so
// on past eighth); a place that is no number (an undecided finalist's "Final2") takes the row's own.
QString PlaceWord(const QString& place, int row);

// The script as typed: paragraphs of runs, each paragraph with its alignment and keep-with-next.
struct ScriptRun {
    QString text;
    bool bold = false;
};
struct ScriptParagraph {
    bool centred = false;
    bool keepWithNext = false;
    std::vector<ScriptRun> runs;
    QString text() const;
};

std::vector<ScriptParagraph> AwardsScript(const AwardsData& data, const standings::PrintChoice& choice,
                                          const QString& year);

// The script as a Flat ODF text document: 0.75 inch side margins, 12 pt throughout.
QByteArray AwardsScriptDocument(const std::vector<ScriptParagraph>& paragraphs);

// Where the script is kept: beside the database, "<NAME> Awards Script.fodt".
QString AwardsScriptPath(const QString& databasePath);

// Opens a written document in the desktop's word processor; the window layer sets it.
std::function<bool(const QUrl&)>& DocumentOpener();

// The question asked before the script is written, naming the chosen weapons whose final four is not
// decided and those without fencers; empty when every chosen weapon has its champion.
QString ScriptQuestion(const AwardsData& data, const standings::PrintChoice& choice);

// Writes the script to path and opens it; on failure, what went wrong.
Outcome<> WriteAwardsScript(const AwardsData& data, const standings::PrintChoice& choice, const QString& year,
                            const QString& path);

} // namespace awards

// Fixtures shared by the tests: settings in a temporary folder, message boxes answered by the test,
// and small championship databases.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace testing_support {

// Call from initTestCase(): settings never touch the user's own, no message box is ever shown.
void initTestEnvironment();

// The settings file's inode, 0 when there is none. QSettings writes by replacing the file, so a new
// identity tells that a write happened.
unsigned long long settingsFileIdentity();

// A fresh temporary folder for one test.
std::unique_ptr<QTemporaryDir> makeTempDir();

// Clears the stored settings and the recorded message boxes, and runs Main() again.
void resetState();

// A step the window layer's tests add to every reset (GuiTestSupport.cpp: the message boxes); returns
// true so it can initialise a static.
bool addResetStep(std::function<void()> step);

// Creates a new championship database at path and opens it as the current one (dbConn).
void createAndOpen(const QString& path);

// A test's fresh start: resetState(), a new folder holding ZEVA2025.mdb, and that file open.
// The folder lives as long as the returned object.
std::unique_ptr<QTemporaryDir> freshChampionship();

// A fresh start with one weapon drawn: freshChampionship() and seedDrawnWeapon(weapon, schools).
std::unique_ptr<QTemporaryDir> drawnChampionship(int weapon, int schools = 24);

// Enters 24 fencers of a weapon, fencer f from school f (or f % schools), drawn onto place f:
// group f / 3, subgroup f % 3. Names are "Last<f>" and "First<f>".
void seedDrawnWeapon(int weapon, int schools = 24);

// The weapon's stored final-four bouts, "Bout:Top:Bottom:Winner:Score" joined by blanks, in bout order.
QString storedFinalFour(int weapon);

// The open championship's connection.
db::Connection& conn();

// The number a query of the open championship gives (its first column of its first row), 0 for none.
int count(const QString& sql, const db::Params& p = {});

// The text a query of the open championship gives, empty for none.
QString storedText(const QString& sql, const db::Params& p = {});

// The abbreviation the open championship stores for a school.
QString abbreviation(int team);

// Names the four strip sets of a weapon: names on the first day, names2 on the second (the first
// day's names when names2 is empty).
void nameStrips(int weapon, const QStringList& names, const QStringList& names2 = {});

// Sets a Yes/No column of a fencer's roster row ("Excluded", "Injury", "Advanced", ...).
void setFlag(int weapon, int fencer, const char* column, bool on = true);

// The number of rows of Results that satisfy the condition.
int resultRowCount(const QString& where = "1=1");

// Stores one row of Results: the fencer's touches against the opponent and whether he won.
void storeResult(int weapon, int fencer, int opponent, bool victory, int touches);

// Stores the two rows of a bout between a and b with their touches; the victory goes to a when aWins,
// else to b.
void storeBoutBetween(int weapon, int a, int b, bool aWins, int touchesA, int touchesB);

// Stores one decided bout as its two rows: the winner with winnerTouches, the loser with loserTouches.
void storeBout(int weapon, int winner, int loser, int winnerTouches = 5, int loserTouches = 3);

// The pairs of fencers (lower number first) that the schedule lets meet in a round of a drawn weapon.
std::vector<std::pair<int, int>> scheduledPairs(int weapon, int round);

// Fences rounds 0 to lastRound of a drawn weapon: in each bout the fencer with the lower number wins
// unless (a + b + round) is divisible by 3, with touches that vary from bout to bout.
void fenceRounds(int weapon, int lastRound = 6);

// The text pdftotext reads from a PDF, laid out as on the page (pages split by form feeds), with the
// extra options before the file; empty when it does not finish.
QString pdfText(const QString& path, const QStringList& extra = {});

// What pdfinfo tells about a PDF; empty when it does not finish.
QString pdfInfo(const QString& path);

// The number of pages pdfinfo counts in a PDF, -1 when it names none.
int pdfPageCount(const QString& path);

} // namespace testing_support

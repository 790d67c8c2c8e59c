/*
 * Puts the process into a known state for a test, then fills or reads back the one open
 * championship. The shared state is the context that Ctx() returns: resetState() closes its
 * connection and restores its values, createAndOpen() opens a new file on it, and the helpers that
 * seed, store and query rows then work on that connection, so they need an open database.
 * initTestEnvironment() has to come first, because it redirects the settings that every reset
 * clears. The PDF helpers stand apart and run external command-line tools.
 */
#include "TestSupport.h"

#include "core/app/OpenChampionship.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>

namespace testing_support {

namespace {
QTemporaryDir& settingsDir() {
    static QTemporaryDir dir;
    return dir;
}
// A function-local static, because addResetStep() is called while other source files initialise
// their own statics, when a vector at namespace scope might not be constructed yet.
std::vector<std::function<void()>>& resetSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace

bool addResetStep(std::function<void()> step) {
    resetSteps().push_back(std::move(step));
    return true;
}

void initTestEnvironment() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir().path());
    // QSettings made from an organization and an application name uses NativeFormat whatever the
    // default format is, so the objects below depend on this line and not on the two before it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir().path());
    // Last, since it clears the settings: run before the redirection, it would empty the user's
    // own.
    resetState();
}

unsigned long long settingsFileIdentity() {
    QSettings s("Marovane", "ZEVA");
    struct stat st {};
    return ::stat(QFile::encodeName(s.fileName()).constData(), &st) == 0 ? st.st_ino : 0;
}

std::unique_ptr<QTemporaryDir> makeTempDir() {
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) qFatal("cannot make a temporary folder");
    return dir;
}

void resetState() {
    {
        QSettings s("Marovane", "ZEVA");
        s.clear();
        s.sync();
    }
    // The steps run in the order they were added, while the previous test's connection and context
    // values are still in place.
    for (const auto& step : resetSteps())
        step();
    auto& c = Ctx();
    c.dbConn.close();
    // Assigns only the ContextValues part of the context; the connection is closed separately
    // above.
    static_cast<ContextValues&>(c) = ContextValues{};
    Main();
    for (int w = 0; w < 6; ++w)
        c.weaponColor[w] = c.defaultWeaponColor[w];
}

void createAndOpen(const QString& path) {
    CreateChampionshipFile(path);
    if (!OpenChampionship(path)) qFatal("the new database did not open");
}

std::unique_ptr<QTemporaryDir> freshChampionship() {
    // Closes the previous test's database before a caller replaces, and so deletes, the folder
    // that holds it.
    resetState();
    auto dir = makeTempDir();
    createAndOpen(dir->filePath("ZEVA2025.mdb"));
    return dir;
}

std::unique_ptr<QTemporaryDir> drawnChampionship(int weapon, int schools) {
    auto dir = freshChampionship();
    seedDrawnWeapon(weapon, schools);
    return dir;
}

// Needs schools of at least 1, as it is a divisor. With 5 schools, fencer 7 gets school 2, group 2
// and subgroup 1.
void seedDrawnWeapon(int weapon, int schools) {
    auto& c = Ctx();
    db::Transaction t(c.dbConn);
    for (int f = 0; f < 24; ++f) {
        c.dbConn.exec("INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, HTMLName, AddlText, "
                      "ScoresheetText, \"Group\", Subgroup) VALUES (?, ?, ?, ?, ?, ?, '', '', ?, ?)",
                      {weapon, f, f % schools, QStringLiteral("Last%1").arg(f),
                       QStringLiteral("First%1").arg(f), QStringLiteral("Last%1, First%1").arg(f), f / 3,
                       f % 3});
    }
    t.commit();
}

QString storedFinalFour(int weapon) {
    QStringList rows;
    auto q = Ctx().dbConn.query(
        "SELECT Bout, TopFencer, BottomFencer, Winner, Score FROM FinalFour WHERE Weapon = ? ORDER BY Bout",
        {weapon});
    while (q.next())
        rows << QStringLiteral("%1:%2:%3:%4:%5")
                    .arg(q.integer(0))
                    .arg(q.integer(1))
                    .arg(q.integer(2))
                    .arg(q.integer(3))
                    .arg(q.text(4));
    return rows.join(' ');
}

db::Connection& conn() {
    return Ctx().dbConn;
}

int count(const QString& sql, const db::Params& p) {
    return conn().scalar(sql, p).toInt();
}

QString storedText(const QString& sql, const db::Params& p) {
    return Ctx().dbConn.scalar(sql, p).toString();
}

QString abbreviation(int team) {
    return storedText("SELECT Abbreviation FROM Teams WHERE Team = ?", {team});
}

// Both lists are indexed by strip set, so names needs four entries, and names2 four or none. Only
// rows already in StripNumbers change.
void nameStrips(int weapon, const QStringList& names, const QStringList& names2) {
    for (int s = 0; s < 4; ++s)
        Ctx().dbConn.exec(
            "UPDATE StripNumbers SET StripName = ?, StripName2 = ? WHERE Weapon = ? AND StripSet = ?",
            {names[s], names2.isEmpty() ? names[s] : names2[s], weapon, s});
}

// A column name cannot be a bound parameter, so it is pasted into the statement and must be a
// plain column of Roster.
void setFlag(int weapon, int fencer, const char* column, bool on) {
    Ctx().dbConn.exec(QStringLiteral("UPDATE Roster SET %1 = ? WHERE Weapon = ? AND FencerNumber = ?")
                          .arg(QLatin1String(column)),
                      {db::yesNo(on), weapon, fencer});
}

int resultRowCount(const QString& where) {
    return count("SELECT COUNT(*) FROM Results WHERE " + where);
}

void storeResult(int weapon, int fencer, int opponent, bool victory, int touches) {
    Ctx().dbConn.exec(
        "INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (?, ?, ?, ?, ?)",
        {weapon, fencer, opponent, db::yesNo(victory), touches});
}

// The touches are not compared with aWins, so a bout won at equal touches can be stored.
void storeBoutBetween(int weapon, int a, int b, bool aWins, int touchesA, int touchesB) {
    storeResult(weapon, a, b, aWins, touchesA);
    storeResult(weapon, b, a, !aWins, touchesB);
}

void storeBout(int weapon, int winner, int loser, int winnerTouches, int loserTouches) {
    auto& c = Ctx().dbConn;
    // Replaces a row that clashes on a unique key, where the plain INSERT of storeResult() would
    // fail.
    const char* sql = "INSERT OR REPLACE INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) "
                      "VALUES (?, ?, ?, ?, ?)";
    c.exec(sql, {weapon, winner, loser, db::yesNo(true), winnerTouches});
    c.exec(sql, {weapon, loser, winner, db::yesNo(false), loserTouches});
}

std::vector<std::pair<int, int>> scheduledPairs(int weapon, int round) {
    std::vector<std::pair<int, int>> pairs;
    // A's number below B's yields each pair once, lower first; the lower fencer may stand in
    // either scheduled group, hence both orders in the condition. DISTINCT drops pairs matched by
    // several schedule rows.
    auto q = Ctx().dbConn.query(
        "SELECT DISTINCT A.FencerNumber, B.FencerNumber FROM Schedule AS S INNER JOIN Roster AS A "
        "INNER JOIN Roster AS B ON B.Weapon = A.Weapon AND A.FencerNumber < B.FencerNumber "
        "WHERE A.Weapon = ? AND S.Round = ? AND ((A.\"Group\" = S.Group1 AND B.\"Group\" = S.Group2) "
        "OR (A.\"Group\" = S.Group2 AND B.\"Group\" = S.Group1)) ORDER BY 1, 2",
        {weapon, round});
    while (q.next())
        pairs.push_back({q.integer(0), q.integer(1)});
    return pairs;
}

void fenceRounds(int weapon, int lastRound) {
    db::Transaction t(Ctx().dbConn);
    for (int r = 0; r <= lastRound; ++r)
        for (auto [a, b] : scheduledPairs(weapon, r)) {
            // Fencers 2 and 5 in round 1 sum to 8, so 2 wins; in round 2 the sum is 9, so 5 wins.
            // The loser gets (2 * 7 + 5) % 5 = 4 touches both times, and the remainder keeps him
            // below the winner's 5.
            const bool upset = (a + b + r) % 3 == 0;
            storeBout(weapon, upset ? b : a, upset ? a : b, 5, (a * 7 + b) % 5);
        }
    t.commit();
}

namespace {
QString toolOutput(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    // Also false when the tool cannot be started. The exit code is not looked at, so a tool that
    // fails still returns whatever it printed.
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString pdfText(const QString& path, const QStringList& extra) {
    // The closing "-" sends the text to standard output, where toolOutput() reads it.
    return toolOutput("pdftotext", QStringList{"-layout"} + extra + QStringList{path, "-"});
}

QString pdfInfo(const QString& path) {
    return toolOutput("pdfinfo", {path});
}

int pdfPageCount(const QString& path) {
    // "Pages:" is six characters long, so "Pages:   3" leaves "   3", trimmed to 3. Empty output
    // has no such line and gives -1.
    for (const QString& line : pdfInfo(path).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace testing_support

// The awards ceremony script: the data read from the standings, the countdown with its ties, the
// team champions and co-champions, and the document read back from the file.
#include "TestSupport.h"
#include "core/publish/Awards.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

using namespace awards;

namespace {

// Names and schools are numbered by position, not by place, so an expected line shows which row it
// came from. With {"1", "2T", "2T"} the rows are Name1, Name2 and Name3, the last two both placed
// 2T.
standings::IndividualStandings weaponRows(const QStringList& places) {
    standings::IndividualStandings s;
    for (int i = 0; i < places.size(); ++i) {
        standings::IndividualRow r;
        r.place = places[i];
        r.name = QStringLiteral("Name%1").arg(i + 1);
        r.school = QStringLiteral("School%1").arg(i + 1);
        s.rows.push_back(r);
    }
    return s;
}

// Totals fall by one from 50, so the expected points follow from the position whatever the places
// say: row 1 has 50, row 2 has 49 and row 4 has 47, even where rows are tied.
standings::TeamTable teamRows(const QStringList& places) {
    standings::TeamTable t;
    for (int i = 0; i < places.size(); ++i) {
        standings::TeamRow r;
        r.place = places[i];
        // Rows below the first carry a second bracket, as in "Team2 (North) (1)", while row 1 is
        // plain "Team1 (North)". The expected scripts show only "(North)", so the last bracket has
        // to be dropped without touching the first one.
        r.school =
            QStringLiteral("Team%1").arg(i + 1) + (i ? QStringLiteral(" (North) (%1)").arg(i) : " (North)");
        r.total = QString::number(50 - i);
        t.rows.push_back(r);
    }
    return t;
}

// Ticks the given weapon numbers (0 to 5) and, if team is set, the first team box. An empty list
// ticks no weapon.
standings::PrintChoice choose(std::initializer_list<int> weapons, bool team) {
    standings::PrintChoice c;
    // The order fixes the weapon numbers used in the tests: 1 is Men's Foil, 3 is Women's Saber, 5
    // is the women's épée. The script and the question take their wording from these captions.
    c.weaponCaptions = {"Men's Saber",   "Men's Foil",   "Men's Ep\u00E9e",
                        "Women's Saber", "Women's Foil", "Women's Ep\u00E9e"};
    for (int w : weapons)
        c.weapons[w] = true;
    c.teams[0] = team;
    return c;
}

// Blank paragraphs are kept as empty strings, so a test that compares the whole script has to
// remove them first.
QStringList texts(const std::vector<ScriptParagraph>& ps) {
    QStringList out;
    for (const auto& p : ps)
        out << p.text();
    return out;
}

// The lines that begin "In " of a script, in order.
QStringList placeLines(const QStringList& script) {
    // The prefix leaves out the heading ("First, ...") and the champion line ("And your ...").
    // Team lines such as "In fourth place, with 47 points" would match as well, so this suits
    // scripts without the team part.
    QStringList out;
    for (const QString& l : script)
        if (l.startsWith("In ")) out << l;
    return out;
}

// Follows each team's name in the expected lines, including both names of co-champions.
const QString Coach = ", coached by ________________";

} // namespace

// The standings reach BuildAnnouncementData through two callbacks, one called with a weapon number
// and one for the teams, so the tests supply rows directly and need no championship file. Most
// then turn the data into paragraphs with AwardsScript and compare the texts; the last writes the
// document to a temporary folder and parses it.
class tst_awards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }

    // Only 1 to 8 have a word. The neighbours 0 and 9, and the negative number, must give an empty
    // string rather than read outside a word list.
    void ordinalWord_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("word");
        const char* words[] = {"",      "first", "second",  "third",  "fourth",
                               "fifth", "sixth", "seventh", "eighth", ""};
        // The table has ten entries, so n must stay within 0 to 9; -1 therefore gets its own row
        // below.
        for (int n = 0; n <= 9; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n << QString(words[n]);
        QTest::newRow("-1") << -1 << QString();
    }
    void ordinalWord() {
        QFETCH(int, n);
        QFETCH(QString, word);
        QCOMPARE(OrdinalWord(n), word);
    }

    // Rows are announced from the eighth, or the last one if there are fewer, up to row 2. Row 1
    // is the champion and has a line of its own, checked in the test body.
    void countdown_data() {
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QStringList>("lines");
        // The ninth row must not appear. Rows 7 and 8 share 7T and rows 5 and 6 share 5T, so both
        // members of each pair are announced with the shared place, the lower row first.
        QTest::newRow("ties at the last places and at fifth")
            << QStringList{"1", "2", "3", "4", "5T", "5T", "7T", "7T", "9"}
            << QStringList{"In a tie for seventh place, from School8, Name8",
                           "In a tie for seventh place, from School7, Name7",
                           "In a tie for fifth place, from School6, Name6",
                           "In a tie for fifth place, from School5, Name5",
                           "In fourth place, from School4, Name4",
                           "In third place, from School3, Name3",
                           "In second place, from School2, Name2"};
        // Row 4 is announced as third, not fourth: the word comes from the place "3T" and not from
        // the position.
        QTest::newRow("third shared in a final four")
            << QStringList{"1", "2", "3T", "3T", "5", "6", "7", "8"}
            << QStringList{"In eighth place, from School8, Name8",
                           "In seventh place, from School7, Name7",
                           "In sixth place, from School6, Name6",
                           "In fifth place, from School5, Name5",
                           "In a tie for third place, from School4, Name4",
                           "In a tie for third place, from School3, Name3",
                           "In second place, from School2, Name2"};
        // Fewer finishers than places: the countdown starts at the last row filled.
        QTest::newRow("fewer rows than places")
            << QStringList{"1", "2", "3"}
            << QStringList{"In third place, from School3, Name3", "In second place, from School2, Name2"};
        // An undecided final four: every place still has its word, from the row's own number.
        QTest::newRow("gold bout not fenced")
            << QStringList{"Final2", "Final2", "3T", "3T", "5"}
            << QStringList{"In fifth place, from School5, Name5",
                           "In a tie for third place, from School4, Name4",
                           "In a tie for third place, from School3, Name3",
                           "In a tie for second place, from School2, Name2"};
        // "Final4" gives no usable number, so the word falls back to the row: rows 4, 3 and 2
        // become fourth, third and second. They still count as tied because their places are the
        // same text. Row 5 has a number of its own and no tie.
        QTest::newRow("semifinals not fenced")
            << QStringList{"Final4", "Final4", "Final4", "Final4", "5"}
            << QStringList{"In fifth place, from School5, Name5",
                           "In a tie for fourth place, from School4, Name4",
                           "In a tie for third place, from School3, Name3",
                           "In a tie for second place, from School2, Name2"};
        // A workbook may place its eighth row lower than eighth.
        QTest::newRow("a place past eighth")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "12"}
            << QStringList{
                   "In a tie for 12th place, from School8, Name8", "In seventh place, from School7, Name7",
                   "In sixth place, from School6, Name6",          "In fifth place, from School5, Name5",
                   "In fourth place, from School4, Name4",         "In third place, from School3, Name3",
                   "In second place, from School2, Name2"};
        // Row 4 shares its place with the row above and there is no row 5, so the tie has to be
        // recognised without a following row to compare with.
        QTest::newRow("the last filled row tied with nobody after it")
            << QStringList{"1", "2", "3T", "3T"}
            << QStringList{"In a tie for third place, from School4, Name4",
                           "In a tie for third place, from School3, Name3",
                           "In second place, from School2, Name2"};
    }
    void countdown() {
        QFETCH(QStringList, places);
        QFETCH(QStringList, lines);
        // One weapon and no team box, so the "In " lines found below can only be those of Men's
        // Foil.
        const auto choice = choose({1}, false);
        const auto data = BuildAnnouncementData(
            choice, [&](int) { return weaponRows(places); }, [] { return standings::TeamTable{}; });
        const QStringList script = texts(AwardsScript(data, choice, "2025"));
        QCOMPARE(placeLines(script), lines);
        // An empty ordinal would leave two blanks before "place", or "for place" in a tie, so both
        // patterns are searched for. The message prints the offending line.
        for (const QString& line : placeLines(script))
            QVERIFY2(!line.contains("  place") && !line.contains("for place"), qPrintable(line));
        // The heading shows the caption in capitals, the champion line as it is written. Name1 is
        // expected as champion in every data row, also where the gold bout is not fenced: the
        // script always names row 1, which is why ScriptQuestion asks first.
        QVERIFY(script.contains("First, the top eight finishers in the MEN'S FOIL:"));
        QVERIFY(script.contains("And your 2025 ZEVA champion in the Men's Foil, from School1, Name1"));
    }

    // A place that is a number decides the word and the row is ignored; otherwise the row number
    // is used. "3" in row 4 gives third, but "Final2" in row 2 gives second.
    void placeWord_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("word");
        QTest::newRow("number") << "5" << 6 << "fifth";
        // The place has no "T" here because BuildAnnouncementData has already removed it, as
        // eachBuildStartsEmpty checks with "1T".
        QTest::newRow("tie mark removed") << "3" << 4 << "third";
        QTest::newRow("undecided gold") << "Final2" << 2 << "second";
        QTest::newRow("undecided final four") << "Final4" << 4 << "fourth";
        QTest::newRow("empty workbook place") << "" << 7 << "seventh";
        // From nine on the word is digits with a suffix. Row 8 is passed each time, so a result of
        // "eighth" would show that the row was used instead of the place.
        QTest::newRow("ninth") << "9" << 8 << "9th";
        // Numbers ending in 11, 12 or 13 take "th", also above a hundred, while 21 and 22 follow
        // their last digit. A rule that looked at the last digit alone would give "11st" and
        // "113rd".
        QTest::newRow("eleventh") << "11" << 8 << "11th";
        QTest::newRow("twenty-first") << "21" << 8 << "21st";
        QTest::newRow("twenty-second") << "22" << 8 << "22nd";
        QTest::newRow("hundred and thirteenth") << "113" << 8 << "113th";
    }
    void placeWord() {
        QFETCH(QString, place);
        QFETCH(int, row);
        QFETCH(QString, word);
        QCOMPARE(PlaceWord(place, row), word);
    }

    // The weapons whose final four is not decided, among those ticked.
    void undecidedWeapons() {
        // The four rows are the same in each case, so only the two flags can change the outcome.
        auto with = [](bool finalists, bool inProgress) {
            standings::IndividualStandings s = weaponRows({"1", "2", "3", "4"});
            s.hasFinalFour = finalists;
            s.finalFour.finalFourInProgress = inProgress;
            return s;
        };
        const auto choice = choose({0, 1, 2, 4}, false);
        const auto data = BuildAnnouncementData(
            choice,
            [&](int w) {
                switch (w) {
                case 0:
                    return with(true, false); // decided
                case 1:
                    return with(true, true); // a bout still to fence
                case 2:
                    return with(false, true); // no finalists yet
                default:
                    return with(true, true); // not ticked (3, 5) or in progress (4)
                }
            },
            [] { return standings::TeamTable{}; });
        // Weapon 3 would also be undecided by its flags but is not ticked, so its absence shows
        // that only ticked weapons are listed. The numbers are the plain weapon numbers, in
        // ascending order.
        QCOMPARE(data.undecidedWeapons, (std::vector<int>{1, 2, 4}));
        QVERIFY(!FinalFourUndecided(with(true, false)));
        QVERIFY(FinalFourUndecided(with(true, true)));
        // Missing finalists are enough on their own: even with no bout in progress the final four
        // counts as undecided. Only finalists present and nothing in progress counts as decided.
        QVERIFY(FinalFourUndecided(with(false, false)));
    }

    // A ticked weapon without fencers has no section of empty names and is not counted undecided.
    void weaponWithoutFencers() {
        const auto choice = choose({0, 1, 3}, false);
        const auto data = BuildAnnouncementData(
            choice,
            [](int w) {
                // A default-made standings object has no rows and its final four is not decided
                // either, so without the check for fencers weapon 0 would be listed among the
                // undecided ones.
                if (w == 0) return standings::IndividualStandings{}; // no fencers
                standings::IndividualStandings s = weaponRows({"1", "2", "3"});
                s.hasFinalFour = true;
                s.finalFour.finalFourInProgress = w == 3;
                return s;
            },
            [] { return standings::TeamTable{}; });
        // Weapon 0 is left out for lack of fencers and weapon 1 is decided, which leaves weapon 3.
        QCOMPARE(data.undecidedWeapons, std::vector<int>{3});
        const QStringList script = texts(AwardsScript(data, choice, "2025"));
        // The blank in front is needed: "WOMEN'S SABER" contains "MEN'S SABER", and the women's
        // saber does belong in this script.
        QVERIFY(!script.join('\n').contains(" MEN'S SABER"));
        QVERIFY(!script.join('\n').contains(" Men's Saber"));
        // A line built from a row without school and name would read "from , ".
        QVERIFY2(!script.join('\n').contains("from , "), qPrintable(script.join('\n')));
        // "First," belongs to the first weapon that has a section, not to the first one ticked:
        // with weapon 0 left out it moves to weapon 1, and weapon 3 gets the plain heading.
        QVERIFY(script.contains("First, the top eight finishers in the MEN'S FOIL:"));
        QVERIFY(script.contains("The top eight finishers in the WOMEN'S SABER:"));
        // One champion line for each of the two weapons with fencers. The undecided weapon 3 has
        // one too, since being undecided does not remove a section.
        QCOMPARE(script.filter("ZEVA champion in the").size(), 2);
    }

    // The question before the script: the weapons whose final four is not decided, and apart from them
    // those without fencers; nothing to ask when every ticked weapon has its champion.
    void scriptQuestion_data() {
        QTest::addColumn<std::vector<int>>("undecided");
        QTest::addColumn<std::vector<int>>("withoutFencers");
        QTest::addColumn<QString>("question");
        const QString ask = "\n\nDo you want to create the script anyway?";
        // An empty text means that there is nothing to ask.
        QTest::newRow("all decided") << std::vector<int>{} << std::vector<int>{} << QString();
        QTest::newRow("undecided")
            << std::vector<int>{0, 4} << std::vector<int>{}
            << "The final four is not decided in Men's Saber, Women's Foil: the script "
               "would name a champion who has not won the gold bout." +
                   ask;
        QTest::newRow("without fencers")
            << std::vector<int>{} << std::vector<int>{5}
            << "Women's Ep\u00E9e has no fencers: the script would leave it out." + ask;
        // With more than one weapon the wording turns plural: "have" for "has" and "them" for
        // "it".
        QTest::newRow("two without fencers")
            << std::vector<int>{} << std::vector<int>{2, 5}
            << "Men's Ep\u00E9e, Women's Ep\u00E9e have no fencers: the script would leave them out." + ask;
        // Both reasons are joined into one question, and the closing sentence then speaks of "the
        // weapon without fencers" instead of "it".
        QTest::newRow("both")
            << std::vector<int>{0} << std::vector<int>{5}
            << "The final four is not decided in Men's Saber, and Women's Ep\u00E9e has no "
               "fencers: the script would name a champion who has not won the gold bout and "
               "leave out the weapon without fencers." +
                   ask;
    }
    void scriptQuestion() {
        QFETCH(std::vector<int>, undecided);
        QFETCH(std::vector<int>, withoutFencers);
        QFETCH(QString, question);
        // The two lists are filled directly, so the wording is checked apart from the rules that
        // decide which weapon goes into which list.
        AwardsData data;
        data.undecidedWeapons = undecided;
        data.weaponsWithoutFencers = withoutFencers;
        QCOMPARE(ScriptQuestion(data, choose({0, 1, 2, 3, 4, 5}, false)), question);
    }

    // Each build starts empty: a weapon with fewer rows than the last build holds only its own.
    void eachBuildStartsEmpty() {
        const auto choice = choose({0}, true);
        auto first = BuildAnnouncementData(
            choice,
            [](int) {
                return weaponRows({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
            },
            [] {
                return teamRows({"1", "2", "3", "4", "5"});
            });
        // Weapon 0 is stored at index 1, and rows are counted from 1 as well. Nine fencers are cut
        // to eight and five teams to four, the numbers the script announces.
        QCOMPARE(first.fencerRows[1], 8);
        QCOMPARE(first.teamRows, 4);
        QCOMPARE(first.awardFencers[1][8].name, "Name8");
        auto second = BuildAnnouncementData(
            choice,
            [](int) {
                return weaponRows({"1T", "1T"});
            },
            [] { return teamRows({"1"}); });
        QCOMPARE(second.fencerRows[1], 2);
        // The tie mark is gone from the stored place: "1T" becomes "1".
        QCOMPARE(second.awardFencers[1][1].place, "1");
        // The first build had Name3 in this slot, so a value kept from it would show here. The
        // same goes for Team2 in the next check.
        QVERIFY(second.awardFencers[1][3].name.isEmpty());
        QVERIFY(second.awardTeams[2].school.isEmpty());
        // Row 1 keeps its name whole; the rows below lose their magic number.
        QCOMPARE(first.awardTeams[1].school, "Team1 (North)");
        // The raw name was "Team2 (North) (1)": only the last bracket is removed.
        QCOMPARE(first.awardTeams[2].school, "Team2 (North)");
        // For a team the name field holds the total as text, here 50 - 1 for the second row.
        QCOMPARE(first.awardTeams[2].name, "49");
    }

    // Teams are announced from row 4, or the last one if there are fewer, up to the row below the
    // champions, each with its points. The champion line and the congratulation come after them.
    void teams_data() {
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("champions, teams tied for second")
            << QStringList{"1", "2T", "2T", "4"}
            << QStringList{"In fourth place, with 47 points, Team4 (North)" + Coach,
                           "In a tie for second place, with 48 points, Team3 (North)" + Coach,
                           "In a tie for second place, with 49 points, Team2 (North)" + Coach,
                           "And your 2025 Corvellian Men's and Women's Fencing Champions, with 50 points, "
                           "Team1 (North)" +
                               Coach,
                           "Congratulations to Team1 (North) and all the participants at the 2025 ZEVA "
                           "championships!"};
        // Two rows at 1T end the countdown at row 3. Both schools share one champion line, which
        // states the points once and names the lower row first; the congratulation keeps that
        // order.
        QTest::newRow("co-champions")
            << QStringList{"1T", "1T", "3", "4"}
            << QStringList{
                   "In fourth place, with 47 points, Team4 (North)" + Coach,
                   "In third place, with 48 points, Team3 (North)" + Coach,
                   "And your 2025 Corvellian Men's and Women's Fencing Co-champions, with 50 points, "
                   "Team2 (North)" +
                       Coach + ", and Team1 (North)" + Coach,
                   "Congratulations to Team2 (North) and Team1 (North) and all the participants at the "
                   "2025 ZEVA championships!"};
        QTest::newRow("two schools only")
            << QStringList{"1", "2"}
            << QStringList{"In second place, with 49 points, Team2 (North)" + Coach,
                           "And your 2025 Corvellian Men's and Women's Fencing "
                           "Champions, with 50 points, Team1 (North)" +
                               Coach,
                           "Congratulations to Team1 (North) and all the "
                           "participants at the 2025 ZEVA championships!"};
    }
    // Only the team box: the title, the opening, the congratulation to all, then the team awards.
    void teams() {
        QFETCH(QStringList, places);
        QFETCH(QStringList, expected);
        // With no weapon ticked the reader for individual standings must not be called at all. If
        // it were, the exception would fail the test.
        const auto choice = choose({}, true);
        const auto data = BuildAnnouncementData(
            choice, [](int) -> standings::IndividualStandings { throw std::logic_error("no weapon ticked"); },
            [&] { return teamRows(places); });
        const auto paragraphs = AwardsScript(data, choice, "2025");
        QStringList script = texts(paragraphs);
        // Spacing paragraphs are dropped, so the comparison covers the wording and its order but
        // not the blank lines.
        script.removeAll(QString());
        const QStringList head = {
            "AWARDS CEREMONY SCRIPT",
            "At this time, we would like to recognize the top eight finishers in each weapon at the 2025 "
            "Corvellian Fencing Championships.",
            "Congratulations to all participants.", "TEAM TROPHY PRESENTATION",
            "Now, we would like to introduce the top four team finishers at the Corvellian Men's and Women's "
            "Fencing Championships and present them with their trophies."};
        const QString closing = "Ladies and Gentlemen, this concludes the 2025 Corvellian Men's and Women's "
                                "Fencing Championships.  On "
                                "behalf of the ZEVA Men's and Women's Fencing Committee and [host "
                                "institution], we thank you for your "
                                "attendance and support of ZEVA Championships.";
        // The whole list is compared, so an extra, missing or misplaced paragraph fails as well as
        // a changed one.
        QCOMPARE(script, head + expected + QStringList{closing});
    }

    void noTeamPartWithoutTheTeamBox() {
        const auto choice = choose({}, false);
        // No readers are given, so the build has to finish without calling either of them when
        // nothing is ticked.
        const auto data = BuildAnnouncementData(choice, {}, {});
        QStringList script = texts(AwardsScript(data, choice, "2025"));
        script.removeAll(QString());
        // Without the team box the script ends at the congratulation to all: the trophy part and
        // the closing thanks are both absent.
        QCOMPARE(script,
                 QStringList({"AWARDS CEREMONY SCRIPT",
                              "At this time, we would like to recognize the top eight finishers in each "
                              "weapon at the 2025 Corvellian Fencing Championships.",
                              "Congratulations to all participants."}));
    }

    // The document read back: margins, 12 pt, the centred bold title, the bold weapon name, the
    // countdown kept with what follows, the champion line not, blanks kept.
    void documentReadBack() {
        auto dir = testing_support::makeTempDir();
        // Weapon 2 brings an accented caption, which must survive both the change to capitals and
        // the file's encoding. Weapon 3 adds a second heading, the one without "First,".
        const auto choice = choose({2, 3}, true);
        const auto data = BuildAnnouncementData(
            choice,
            [](int) {
                return weaponRows({"1", "2", "3"});
            },
            [] {
                return teamRows({"1", "2"});
            });
        // The script goes beside the championship file: the extension is dropped and " Awards
        // Script.fodt" added to the base name.
        const QString path = AwardsScriptPath(dir->filePath("ZEVA2025.mdb"));
        QCOMPARE(path, dir->filePath("ZEVA2025 Awards Script.fodt"));
        QUrl opened;
        DocumentOpener() = [&](const QUrl& url) {
            opened = url;
            return true;
        };
        const Outcome<> written = WriteAwardsScript(data, choice, "2025", path);
        QVERIFY2(written.ok(), qPrintable(written.reason()));
        QCOMPARE(opened, QUrl::fromLocalFile(path));
        // Writing counts as failed when the document cannot be opened, and the reason has to say
        // so. The file is still on disk and is read below.
        DocumentOpener() = [](const QUrl&) { return false; };
        const Outcome<> notOpened = WriteAwardsScript(data, choice, "2025", path);
        QVERIFY(!notOpened);
        QVERIFY(notOpened.reason().contains("could not be opened"));
        // Clears the replacement, so that it does not stay in force after this test.
        DocumentOpener() = {};

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&f);
        struct Para {
            QString style, text, boldText;
        };
        QList<Para> paras;
        QMap<QString, QMap<QString, QString>> styles; // name -> attribute -> value
        QString currentStyle, marginLeft, marginRight;
        bool inBold = false;
        // A single pass is enough because the style definitions stand before the text in the
        // document. A span that came before its style would be read as not bold.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto a = x.attributes();
                // The property elements do not name their style, so the last style opened is
                // remembered and they are filed under it.
                if (x.qualifiedName() == QLatin1String("style:style"))
                    currentStyle = a.value("style:name").toString();
                if (x.qualifiedName() == QLatin1String("style:paragraph-properties") ||
                    x.qualifiedName() == QLatin1String("style:text-properties"))
                    for (const auto& attr : a)
                        styles[currentStyle][attr.qualifiedName().toString()] = attr.value().toString();
                if (x.qualifiedName() == QLatin1String("style:page-layout-properties")) {
                    marginLeft = a.value("fo:margin-left").toString();
                    marginRight = a.value("fo:margin-right").toString();
                }
                if (x.qualifiedName() == QLatin1String("text:p"))
                    paras.append({a.value("text:style-name").toString(), QString(), QString()});
                if (x.qualifiedName() == QLatin1String("text:span"))
                    inBold = styles[a.value("text:style-name").toString()]["fo:font-weight"] == "bold";
                // OpenDocument collapses runs of blanks, so further blanks are written as a text:s
                // element with a count in text:c, or one blank if that is missing. Without this
                // step the double blank in the closing paragraph would be lost.
                if (x.qualifiedName() == QLatin1String("text:s")) {
                    const int n = a.hasAttribute("text:c") ? a.value("text:c").toInt() : 1;
                    paras.last().text += QString(n, ' ');
                }
            } else if (x.isEndElement() && x.qualifiedName() == QLatin1String("text:span")) {
                inBold = false;
            } else if (x.isCharacters() && !paras.isEmpty()) {
                // Characters before the first paragraph are skipped. Those between two paragraphs
                // would be added to the earlier one, so the exact matches below rely on a document
                // without line breaks there.
                paras.last().text += x.text();
                if (inBold) paras.last().boldText += x.text();
            }
        }
        // The loop also ends on a parse error, so this check has to come before the paragraphs are
        // trusted to be complete.
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        QCOMPARE(marginLeft, "0.75in");
        QCOMPARE(marginRight, "0.75in");
        auto style = [&](const Para& p, const QString& attr) { return styles[p.style][attr]; };
        // The text must match in full. If nothing matches, the result has no style, and looking up
        // an attribute gives an empty string, which fails the comparisons with "center", "always"
        // or "auto".
        auto find = [&](const QString& text) {
            for (const Para& p : paras)
                if (p.text == text) return p;
            return Para{};
        };
        for (const Para& p : paras)
            QCOMPARE(style(p, "fo:font-size"), "12pt");
        const Para title = find("AWARDS CEREMONY SCRIPT");
        // This comes before the bold check on purpose: for a title that was not found both texts
        // would be empty and equal.
        QCOMPARE(style(title, "fo:text-align"), "center");
        QCOMPARE(title.boldText, title.text);
        const Para opening =
            find("At this time, we would like to recognize the top eight finishers in each weapon at "
                 "the 2025 Corvellian Fencing Championships.");
        QCOMPARE(style(opening, "fo:text-align"), "start");
        QCOMPARE(style(opening, "fo:keep-with-next"), "auto");
        // The bold part is the weapon name alone, without the words before it or the colon after
        // it. The small é of the caption has become a capital.
        const Para heading = find("First, the top eight finishers in the MEN'S EP\u00C9E:");
        QCOMPARE(heading.boldText, "MEN'S EP\u00C9E");
        QCOMPARE(style(heading, "fo:keep-with-next"), "always");
        QVERIFY(!find("The top eight finishers in the WOMEN'S SABER:").style.isEmpty());
        // Headings and countdown lines stay on the page of the paragraph after them, so the chain
        // runs on to the champion line. That line has "auto", which allows a page break between
        // one weapon and the next.
        QCOMPARE(style(find("In third place, from School3, Name3"), "fo:keep-with-next"), "always");
        QCOMPARE(style(find("And your 2025 ZEVA champion in the Men's Ep\u00E9e, from School1, Name1"),
                       "fo:keep-with-next"),
                 "auto");
        const Para team = find("TEAM TROPHY PRESENTATION");
        QCOMPARE(team.boldText, team.text);
        QCOMPARE(style(team, "fo:keep-with-next"), "always");
        // The closing text is the last paragraph, and the two blanks after the full stop have
        // survived the writing and the reading.
        QVERIFY(paras.last().text.contains("Championships.  On behalf"));
    }
};

// The guiless form runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_awards)
#include "tst_awards.moc"

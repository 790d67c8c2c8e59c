// The pool scoresheet's data: fencer order and exchange, bout list, order label, excluded members,
// header, footer and reference per weapon and pool.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/Code128.h"
#include "core/printing/PoolScoresheet.h"
#include "core/setup/BoutOrder.h"

#include <QTest>

using namespace testing_support;

namespace {
// Bundles the four texts that a sheet's header, footer and reference draw on. The year is read
// from the context at the moment of the call, so a test has to set up its championship first. The
// fixed English locale keeps day and month names the same on a machine with other regional
// settings.
PoolSheetTexts texts(const QDate& day = QDate(2025, 3, 14)) {
    return {Ctx().championshipYear, "Men's Saber", ScoresheetDate(day, false, QLocale(QLocale::English)),
            "Notice"};
}
// Joins the names row by row with a bar, since the names themselves hold spaces. An unfilled row
// would show as nothing between two bars, so a shifted row can't pass for a right one.
QString names(const PoolScoresheet& s) {
    QStringList l;
    for (const PoolSheetFencer& f : s.fencers)
        l << f.name;
    return l.join('|');
}
// Keeps the bouts in list order, so comparing the result checks the sequence and the left and
// right sides, not just the pairs: "3-1" differs from "1-3".
QString bouts(const PoolScoresheet& s) {
    QStringList l;
    for (const PoolSheetBout& b : s.bouts)
        l << b.label;
    return l.join(' ');
}
void setTeam(int weapon, int fencer, int team) {
    Ctx().dbConn.exec("UPDATE Roster SET Team=? WHERE Weapon=? AND FencerNumber=?", {team, weapon, fencer});
}
// The database stores true as -1 here, the same value the stored victories use.
void exclude(int weapon, int fencer) {
    Ctx().dbConn.exec("UPDATE Roster SET Excluded=-1 WHERE Weapon=? AND FencerNumber=?", {weapon, fencer});
}
// Each of the two lists holds the 15 pairs of six sheet numbers once. Sheet numbers 3 and 6 meet
// in the twelfth bout here, but already in the third one of the special list.
const QString StandardBouts = "1-2 4-5 2-3 5-6 3-1 6-4 2-5 1-4 5-3 1-6 4-2 3-6 5-1 3-4 6-2";
const QString SpecialBouts = "1-4 2-5 3-6 5-1 4-2 3-1 6-2 5-3 6-4 1-2 3-4 5-6 2-3 1-6 4-5";
} // namespace

// The tests that read sheets each create a championship of their own and keep its directory in a
// local variable until they end, so none depends on rows another one wrote. The order table,
// header, footer and date tests pass no connection and compare the results of the functions
// directly.
class TestPoolScoresheet : public QObject {
    Q_OBJECT
private slots:
    // QtTest recognises this name and runs it once, before the first test.
    void initTestCase() { initTestEnvironment(); }
    void ordersMatchTheStoredBoutOrders();
    void fencerOrder_data();
    void fencerOrder();
    void allPoolsInStripsetOrder();
    void excludedMember();
    void noDrawNoSheet();
    void headerAndFooter();
    void reference_data();
    void reference();
    void dateKeepsItsYear();
};

void TestPoolScoresheet::ordersMatchTheStoredBoutOrders() {
    // Read with the printed sheet numbers, the standard list gives every place its opponents in the
    // standard bout order; the special list, with sheet numbers 2 and 4 exchanged, the teammate order.
    const auto opponents = [](const std::array<std::pair<int, int>, 15>& order, int p) {
        std::vector<int> o;
        // A place stands either left or right in a bout, so both sides are looked at. Going by
        // StandardBouts, place 1 yields 2, 3, 4, 6, 5.
        for (const auto& [l, r] : order) {
            if (l == p) o.push_back(r);
            if (r == p) o.push_back(l);
        }
        return o;
    };
    // This mapping is its own inverse, so the same function turns a place into its sheet number
    // and a sheet number back into its place.
    const auto swap24 = [](int p) { return p == 2 ? 4 : p == 4 ? 2 : p; };
    for (int p = 1; p <= 6; ++p) {
        // A table row holds the five opponents of one place. The first index chooses the order, 0
        // for standard and 1 for special; the second is the place counted from 0.
        const std::vector<int> standard(PoolBoutTable[0][p - 1], PoolBoutTable[0][p - 1] + 5);
        QCOMPARE(opponents(PoolStandardOrder(), p), standard);
        std::vector<int> special;
        // Place 2 has sheet number 4, which by SpecialBouts meets 1, 2, 6, 3, 5. Mapped back to
        // places this gives 1, 4, 6, 3, 5, the row expected for place 2.
        for (int o : opponents(PoolSpecialOrder(), swap24(p)))
            special.push_back(swap24(o));
        QCOMPARE(special, std::vector<int>(PoolBoutTable[1][p - 1], PoolBoutTable[1][p - 1] + 5));
    }
}

// QFETCH finds a column by name and type, so a renamed column here has to be renamed in
// fencerOrder as well.
void TestPoolScoresheet::fencerOrder_data() {
    QTest::addColumn<bool>("storedSpecial");
    QTest::addColumn<bool>("thirdsTeammates");
    QTest::addColumn<bool>("thirdsExcluded");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("bouts");
    const QString plain = "First0 Last0|First1 Last1|First2 Last2|First3 Last3|First4 Last4|First5 Last5";
    // The exchange touches the second and fourth row only: First1 and First3 trade places while
    // the thirds, First2 and First5, stay where they are.
    const QString exchanged = "First0 Last0|First3 Last3|First2 Last2|First1 Last1|First4 Last4|First5 Last5";
    QTest::newRow("standard") << false << false << false << "Standard" << plain << StandardBouts;
    QTest::newRow("teammates") << false << true << false << "Teammate" << exchanged << SpecialBouts;
    QTest::newRow("stored special") << true << false << false << "Special" << exchanged << SpecialBouts;
    // Where teammates and a stored special order coincide, the label names the teammates. The
    // exchange is done once, so the names don't swap back.
    QTest::newRow("stored special, teammates")
        << true << true << false << "Teammate" << exchanged << SpecialBouts;
    const QString noThirds = "First0 Last0|First1 Last1|EXCLUDED|First3 Last3|First4 Last4|EXCLUDED";
    const QString noThirdsExchanged = "First0 Last0|First3 Last3|EXCLUDED|First1 Last1|First4 Last4|EXCLUDED";
    // Excluding a fencer replaces the name in its row but removes no row and no bout; all 15 bouts
    // stay listed.
    QTest::newRow("thirds excluded") << false << false << true << "Standard" << noThirds << StandardBouts;
    // With both thirds excluded, a stored special order is labelled "Teammate" here, while without
    // exclusions it is labelled "Special".
    QTest::newRow("thirds excluded, stored special")
        << true << false << true << "Teammate" << noThirdsExchanged << SpecialBouts;
}

void TestPoolScoresheet::fencerOrder() {
    QFETCH(bool, storedSpecial);
    QFETCH(bool, thirdsTeammates);
    QFETCH(bool, thirdsExcluded);
    QFETCH(QString, label);
    QFETCH(QString, names);
    QFETCH(QString, bouts);
    auto dir = freshChampionship();
    seedDrawnWeapon(0);
    // Only the first of the four entries varies, as this test reads pool 0 alone. The order is
    // stored before the team or exclusion changes below, so these act on the reading and not on
    // the stored order.
    BuildBoutOrder(0, {storedSpecial ? TeammateSiblingOrder : StandardOrder, StandardOrder, StandardOrder,
                       StandardOrder});
    if (thirdsTeammates) setTeam(0, 5, 2);
    if (thirdsExcluded) {
        exclude(0, 2);
        exclude(0, 5);
    }
    const auto sheets = ReadPoolScoresheets(Ctx().dbConn, 0, 0, texts());
    QCOMPARE(sheets.size(), size_t(1));
    const PoolScoresheet& s = sheets.front();
    // This flag tells what was stored, not what was printed: in the "teammates" row it is false
    // although the fencers are exchanged.
    QCOMPARE(s.SpecialOrder, storedSpecial);
    QCOMPARE(s.orderLabel, label);
    // The fetched locals hide the helper functions of the same name, hence the leading colons.
    QCOMPARE(::names(s), names);
    QCOMPARE(::bouts(s), bouts);
    QCOMPARE(s.exchanged, bouts == SpecialBouts);
    // Each bout names the fencers of its sheet numbers as the short names show them.
    for (const PoolSheetBout& b : s.bouts) {
        // Sheet numbers count from 1 and the array from 0.
        QCOMPARE(b.leftName, s.shortNames[size_t(b.left - 1)]);
        QCOMPARE(b.rightName, s.shortNames[size_t(b.right - 1)]);
    }
    QCOMPARE(s.shortNames[0], QString("Last0, F"));
    QCOMPARE(s.shortNames[1], s.exchanged ? QString("Last3, F") : QString("Last1, F"));
}

void TestPoolScoresheet::allPoolsInStripsetOrder() {
    auto dir = freshChampionship();
    seedDrawnWeapon(1);
    BuildBoutOrder(1);
    // Without a pool number the reader returns the sheets of all four pools, in ascending order.
    const auto sheets = ReadPoolScoresheets(Ctx().dbConn, 1, std::nullopt, texts());
    QCOMPARE(sheets.size(), size_t(4));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(sheets[size_t(i)].stripset, i);
        // Strip numbers run on across weapons: weapon 1 starts with Strip 5 for its first pool and
        // ends with Strip 8.
        QCOMPARE(sheets[size_t(i)].stripText, QStringLiteral("Strip %1").arg(4 + i + 1));
    }
    // Pool 4 pairs group H as its first group with group G.
    QCOMPARE(
        names(sheets[3]),
        QString("First21 Last21|First22 Last22|First23 Last23|First18 Last18|First19 Last19|First20 Last20"));
    // The third pool holds fencers 12 to 17, so its fourth row is fencer 15.
    QCOMPARE(sheets[2].fencers[3].fencerNumber, 15);
    // A fencer taken out of the draw leaves his row blank.
    Ctx().dbConn.exec("UPDATE Roster SET \"Group\"=99, Subgroup=99 WHERE Weapon=1 AND FencerNumber=4");
    // Fencer 4 had the fifth row of pool 0. The sheet is still made, and the row reads -1 with
    // empty names rather than the next fencer moving up.
    const auto again = ReadPoolScoresheets(Ctx().dbConn, 1, 0, texts());
    QCOMPARE(again.size(), size_t(1));
    QCOMPARE(again[0].fencers[4].fencerNumber, -1);
    QVERIFY(again[0].fencers[4].name.isEmpty());
    QVERIFY(again[0].shortNames[4].isEmpty());
}

void TestPoolScoresheet::excludedMember() {
    auto dir = freshChampionship();
    seedDrawnWeapon(0);
    BuildBoutOrder(0);
    // Pool 1 holds fencers 6 to 11, so fencer 9 has index 3 and sheet number 4.
    exclude(0, 9);
    const auto sheets = ReadPoolScoresheets(Ctx().dbConn, 0, 1, texts());
    QCOMPARE(sheets.size(), size_t(1));
    const PoolScoresheet& s = sheets.front();
    QCOMPARE(s.fencers[3].name, QString("EXCLUDED"));
    QVERIFY(s.fencers[3].excluded);
    QVERIFY(s.fencers[3].school.isEmpty());
    QVERIFY(!s.fencers[2].school.isEmpty());
    // Sheet number 4 stands on the left in 4-5 and 4-2 and on the right in 6-4, 1-4 and 3-4. Both
    // sides must be counted to reach its five bouts.
    int named = 0;
    for (const PoolSheetBout& b : s.bouts) {
        if (b.left == 4 && b.leftName == "EXCLUDED") ++named;
        if (b.right == 4 && b.rightName == "EXCLUDED") ++named;
    }
    QCOMPARE(named, 5);
}

void TestPoolScoresheet::noDrawNoSheet() {
    auto dir = freshChampionship();
    // No sheet comes from an empty roster, nor, below, from a roster in which every fencer is out
    // of the draw. One missing fencer, by contrast, only blanks a row.
    QVERIFY(ReadPoolScoresheets(Ctx().dbConn, 0, std::nullopt, texts()).empty());
    seedDrawnWeapon(0);
    Ctx().dbConn.exec("UPDATE Roster SET \"Group\"=99, Subgroup=99 WHERE Weapon=0");
    QVERIFY(ReadPoolScoresheets(Ctx().dbConn, 0, std::nullopt, texts()).empty());
}

void TestPoolScoresheet::headerAndFooter() {
    // The slashes in title, strip and notice are there on purpose: a slash opens a format code in
    // these strings, so one meant as text has to be doubled.
    PoolSheetTexts t{"2025", "Men's Saber/Foil",
                     ScoresheetDate(QDate(2025, 3, 14), true, QLocale(QLocale::English)), "(c) A/B"};
    // Padding counts the text before slashes are doubled: the strip field is 5 + 9 + 12 = 26 wide,
    // like the pool field with 5 + 15 + 6. The date is a day later than the one given because of
    // the true passed to ScoresheetDate.
    QCOMPARE(PoolSheetHeader(t, 2, "Strip 1/2"),
             QString("/c/fb1/fz\"24\"2025 ZEVA Championships/n/c/fz\"48\"Men's Saber//Foil/n/n"
                     "/fn\"Courier New\"/fz\"12\"Date:/fb0     /fu1  Saturday, March 15, 2025"
                     "/fu0/n/n/fb1Pool:/fb0     /fu1     Round 1, Pool 3      /fu0"
                     "/n/n/fb1Strip:/fb0    /fu1     Strip 1//2" +
                     QString(12, ' ') + "/fu0/n/n/fb1Referees:/fb0 /fu1                          /fu0/n"));
    const QString footer = PoolSheetFooter(t, 2, 1);
    QString bc = RefNumBarcodeText(0, 2, 1);
    // The barcode text is escaped like the other texts, as its characters may include a slash too.
    bc.replace("/", "//");
    QCOMPARE(footer,
             "/n/r/fn\"Code128bWin\"/fz\"22\"" + bc +
                 "/fb0/n/n/fn\"Times New Roman\"/fz\"10\"Referee Signature  /fu1" + QString(80, ' ') +
                 "/fu0/fn\"Courier New\"/fz\"11\"/rRef #2025-132"
                 "/n/n/c/fz\"18\"/fi1/fb1ZEVA Fencing Championship Scoring System/n/fz\"14\"/c(c) A//B");
}

void TestPoolScoresheet::reference_data() {
    QTest::addColumn<int>("weapon");
    QTest::addColumn<int>("stripset");
    QTest::addColumn<QString>("ref");
    QTest::newRow("weapon 1 pool 1") << 0 << 0 << "Ref #2025-111";
    QTest::newRow("weapon 3 pool 2") << 2 << 1 << "Ref #2025-132";
    // The three digits are a leading 1, then weapon and pool counted from 1: weapon 5 and pool 3
    // give 1, 6, 4.
    QTest::newRow("weapon 6 pool 4") << 5 << 3 << "Ref #2025-164";
}

void TestPoolScoresheet::reference() {
    QFETCH(int, weapon);
    QFETCH(int, stripset);
    QFETCH(QString, ref);
    auto dir = freshChampionship();
    // The expected references spell out 2025, so a test championship of another year shows up here
    // first.
    QCOMPARE(Ctx().championshipYear, QString("2025"));
    // No bout order is stored in this test; a sheet can be read from the draw alone.
    seedDrawnWeapon(weapon);
    const auto sheets = ReadPoolScoresheets(Ctx().dbConn, weapon, stripset, texts());
    QCOMPARE(sheets.size(), size_t(1));
    QCOMPARE(sheets[0].refText, ref);
    // Cutting five characters removes "Ref #" and leaves, for example, "2025-111". The line break
    // after it proves that nothing follows the number.
    QVERIFY(sheets[0].footer.contains("/rRef #" + ref.mid(5) + "/n"));
    QCOMPARE(sheets[0].barcode, RefNumSymbols(0, weapon, stripset));
    QVERIFY(sheets[0].header.contains(QStringLiteral("Round 1, Pool %1").arg(stripset + 1)));
}

void TestPoolScoresheet::dateKeepsItsYear() {
    // "Wednesday, September 24, 2025" is 29 characters: the field takes the short form instead.
    const SheetDate d = ScoresheetDate(QDate(2025, 9, 23), true, QLocale(QLocale::English));
    QCOMPARE(d.longText, QString("Wednesday, September 24, 2025"));
    // The date field is 24 characters wide: the short form has 17 and gets 7 blanks. The long form
    // of May 2 below has 19, fits, and gets 5.
    QCOMPARE(PoolSheetDateField(d), QString("Wed, Sep 24, 2025       "));
    QCOMPARE(PoolSheetDateField(ScoresheetDate(QDate(2025, 5, 2), false, QLocale(QLocale::English))),
             QString("Friday, May 2, 2025     "));
    // If no form fits, the numeric one is returned anyway, so the field is never left without a
    // date.
    QCOMPARE(FittingDate(d, [](const QString&) { return false; }), d.numericText);
    QVERIFY(d.numericText.contains("24"));
}

QTEST_GUILESS_MAIN(TestPoolScoresheet)
#include "tst_pool_scoresheet.moc"

/*
 * Checks the rules that turn what is typed into a score box into the text it keeps. CheckDualScore
 * sorts the input into valid, cleared or invalid and gives the normal text and the winning side.
 * ScoreSetsUnsaved compares that result with the text the box had on focus, and TouchesFromBoxText
 * reads the touches back out of the normal text.
 */
#include "TestSupport.h"
#include "core/entry/DualScores.h"

#include <QTest>

// Lets Qt Test carry the enum as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(ScoreCheck)

class tst_dual_scores : public QObject {
    Q_OBJECT
private slots:
    // The stored and leftWins columns count only for valid input; in the other rows they are
    // fillers that syntax does not compare.
    void syntax_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ScoreCheck>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("leftWins");
        const auto ok = ScoreCheck::Valid;
        const auto bad = ScoreCheck::Invalid;
        const auto clear = ScoreCheck::Cleared;
        QTest::newRow("5-3") << "5-3" << ok << "5-3" << true;
        QTest::newRow("53") << "53" << ok << "5-3" << true;
        QTest::newRow("5 3") << "5 3" << ok << "5-3" << true;
        QTest::newRow("5 - 3") << "5 - 3" << ok << "5-3" << true;
        QTest::newRow("blanks around") << "  5 - 3  " << ok << "5-3" << true;
        QTest::newRow("2-5") << "2-5" << ok << "2-5" << false;
        // A V stands for the winner at equal touches, so V3 is kept as 3-3 with the left side
        // winning. The V is not in the text, and leftWins is the only record of who won.
        QTest::newRow("V3") << "V3" << ok << "3-3" << true;
        QTest::newRow("v-3") << "v-3" << ok << "3-3" << true;
        QTest::newRow("v3") << "v3" << ok << "3-3" << true;
        QTest::newRow("4V") << "4V" << ok << "4-4" << false;
        QTest::newRow("5v") << "5v" << ok << "5-5" << false;
        // Even 0-0 can be won when a V names the winner; typed as plain digits it is refused
        // further down, as is 55.
        QTest::newRow("V0") << "V0" << ok << "0-0" << true;
        QTest::newRow("0-1") << "0-1" << ok << "0-1" << false;
        QTest::newRow("empty") << "" << clear << "" << false;
        QTest::newRow("only blanks") << "   " << clear << "" << false;
        QTest::newRow("only hyphens") << "--" << clear << "" << false;
        QTest::newRow("blanks and hyphens") << " - - " << clear << "" << false;
        QTest::newRow("55") << "55" << bad << "" << false;
        QTest::newRow("0-0") << "0-0" << bad << "" << false;
        QTest::newRow("VV") << "VV" << bad << "" << false;
        QTest::newRow("vV") << "vV" << bad << "" << false;
        QTest::newRow("6-2") << "6-2" << bad << "" << false;
        QTest::newRow("A3") << "A3" << bad << "" << false;
        QTest::newRow("5") << "5" << bad << "" << false;
        QTest::newRow("V alone") << "V" << bad << "" << false;
        QTest::newRow("10-5") << "10-5" << bad << "" << false;
        QTest::newRow("5-3-1") << "5-3-1" << bad << "" << false;
        QTest::newRow("123") << "123" << bad << "" << false;
        // Only the space counts as a blank. A tab is refused even when it stands alone, where
        // spaces would clear the box.
        QTest::newRow("tab") << "5\t3" << bad << "" << false;
        QTest::newRow("tab alone") << "\t" << bad << "" << false;
        // Upper-casing this letter gives the two letters SS, so a check that upper-cases first
        // must not be misled by the changed length.
        QTest::newRow("sharp s") << QString::fromUtf8("ß5") << bad << "" << false;
        QTest::newRow("plus sign") << "+5" << bad << "" << false;
        // Unicode counts these as digits too, and QChar::isDigit accepts them, so the check has to
        // compare with the plain characters 0 to 5.
        QTest::newRow("fullwidth digits") << QString::fromUtf8("５３") << bad << "" << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٥٣") << bad << "" << false;
    }
    void syntax() {
        QFETCH(QString, typed);
        QFETCH(ScoreCheck, kind);
        QFETCH(QString, stored);
        QFETCH(bool, leftWins);
        const DualScore s = CheckDualScore(typed);
        QCOMPARE(s.kind, kind);
        if (kind == ScoreCheck::Valid) {
            QCOMPARE(s.text, stored);
            QCOMPARE(s.leftWins, leftWins);
        }
    }

    void unsavedFlag_data() {
        QTest::addColumn<QString>("onFocus");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sets");
        QTest::newRow("5 3 over 5-3") << "5-3"
                                      << "5 3" << false;
        QTest::newRow("53 over 5-3") << "5-3"
                                     << "53" << false;
        // The text stays 3-3, but it cannot tell whether the same side won before, so a V always
        // counts as a change.
        QTest::newRow("V3 over 3-3") << "3-3"
                                     << "V3" << true;
        QTest::newRow("3V over 3-3") << "3-3"
                                     << "3V" << true;
        QTest::newRow("53 over empty") << ""
                                       << "53" << true;
        QTest::newRow("35 over 5-3") << "5-3"
                                     << "35" << true;
        QTest::newRow("cleared") << "4-2"
                                 << "" << true;
        // A refused score changes nothing that could be saved, so it leaves the flag alone.
        QTest::newRow("refused") << "4-2"
                                 << "55" << false;
    }
    void unsavedFlag() {
        QFETCH(QString, onFocus);
        QFETCH(QString, typed);
        QFETCH(bool, sets);
        // The typed text goes through the check first, so the comparison is between normal forms:
        // 53 becomes 5-3 and equals the text on focus.
        QCOMPARE(ScoreSetsUnsaved(onFocus, CheckDualScore(typed)), sets);
    }

    void touchesOfSavedText() {
        QCOMPARE(TouchesFromBoxText("5-3").left, 5);
        QCOMPARE(TouchesFromBoxText("5-3").right, 3);
        // An empty box gives 0 and 0 rather than an error, so a cleared bout can be read like any
        // other.
        QCOMPARE(TouchesFromBoxText("").left, 0);
        QCOMPARE(TouchesFromBoxText("").right, 0);
    }
};

QTEST_GUILESS_MAIN(tst_dual_scores)
#include "tst_dual_scores.moc"

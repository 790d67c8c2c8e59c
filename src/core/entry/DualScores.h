// The score syntax of a dual bout: two different characters, a touch count 0 to 5 or "V" each.
#pragma once

#include <QString>

enum class ScoreCheck { Valid, Cleared, Invalid };

struct DualScore {
    ScoreCheck kind = ScoreCheck::Invalid;
    QString typed;         // the two reduced characters joined by "-", before a "V" is replaced
    QString text;          // the normal form: left touches, "-", right touches; empty when cleared
    bool leftWins = false; // which winner mark a valid score shows
};

// Outer blanks cut, inner blanks and hyphens removed, letters in capitals.
QString ReduceScoreText(const QString& text);

// Checks a typed box text and gives its normal form and winner.
DualScore CheckDualScore(const QString& text);

// Whether leaving a box with this result marks the window as changed, given the box's text when it
// got the focus: retyping the same score in another spelling is no change.
bool ScoreSetsUnsaved(const QString& textOnFocus, const DualScore& score);

// The touches a saved box stands for: the first and the last character of its text, 0 when empty.
struct BoutTouches {
    int left = 0;
    int right = 0;
};
BoutTouches TouchesFromBoxText(const QString& text);

/*
 * Parses what is typed into a dual score box and turns it into touches and a winner.
 * CheckDualScore works on the reduced text, ScoreSetsUnsaved compares its typed form with the
 * earlier box text, and TouchesFromBoxText reads the normal form back for saving.
 */
#include "core/entry/DualScores.h"

namespace {
bool allowed(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('5')) || c == QLatin1Char('V');
}

// Anything but a digit counts as 0, so a box text of just "-" gives no touches on either side.
int digitValue(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}
} // namespace

QString ReduceScoreText(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    QString reduced;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('-')) continue;
        // One character at a time, so a letter never turns into two ("ß" stays itself).
        reduced += c.toUpper();
    }
    return reduced;
}

DualScore CheckDualScore(const QString& text) {
    DualScore s;
    const QString r = ReduceScoreText(text);
    if (r.isEmpty()) {
        s.kind = ScoreCheck::Cleared;
        return s;
    }
    // Leaves the kind at Invalid. Equal characters fail because they name no winner, which also
    // rules out "VV".
    if (r.size() != 2 || r[0] == r[1] || !allowed(r[0]) || !allowed(r[1])) return s;
    s.kind = ScoreCheck::Valid;
    s.typed = QString(r[0]) + QLatin1Char('-') + r[1];
    QChar left = r[0];
    QChar right = r[1];
    // A "V" wins at the opponent's touches: "V3" becomes typed "V-3", text "3-3" and a left win,
    // so only the mark tells the winner.
    if (left == QLatin1Char('V')) {
        left = right;
        s.leftWins = true;
    } else if (right == QLatin1Char('V')) {
        right = left;
        s.leftWins = false;
    } else {
        s.leftWins = left > right;
    }
    s.text = QString(left) + QLatin1Char('-') + right;
    return s;
}

bool ScoreSetsUnsaved(const QString& textOnFocus, const DualScore& score) {
    switch (score.kind) {
    case ScoreCheck::Valid:
        // Typing "53" over "5-3" is no change, but "V3" over a shown "3-3" is one, since "V-3"
        // differs from it.
        return textOnFocus != score.typed;
    case ScoreCheck::Cleared:
        return true;
    case ScoreCheck::Invalid:
        break;
    }
    return false;
}

BoutTouches TouchesFromBoxText(const QString& text) {
    // front() and back() must not be called on an empty string.
    if (text.isEmpty()) return {};
    return {digitValue(text.front()), digitValue(text.back())};
}

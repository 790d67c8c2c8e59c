/*
 * Packs a scoresheet's zero-based round, weapon and strip set into one number, and reads such a
 * number back from loosely typed text. DecodeRefNum checks nothing, so a number has to pass
 * ValidRefNum before its three indices can be used.
 */
#include "core/entry/RefNum.h"

#include <cmath>
#include <limits>

int ScoresheetRef(int round, int weapon, int stripset) {
    // Round 0, weapon 2 and strip set 3 give 100 + 30 + 4 = 134. Weapon and strip set have one
    // digit each, so an index above 8 would carry into the next digit.
    return (round + 1) * 100 + (weapon + 1) * 10 + stripset + 1;
}

std::optional<qint64> ReadRefNumText(const QString& text) {
    // Blanks are ignored anywhere; reading stops at the first character that cannot continue a number.
    QString compact;
    for (QChar ch : text)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t')) compact += ch;
    qsizetype i = 0;
    QString number;
    if (i < compact.size() && (compact[i] == QLatin1Char('-') || compact[i] == QLatin1Char('+')))
        number += compact[i++];
    bool digits = false;
    while (i < compact.size() && compact[i].unicode() < 128 && compact[i].isDigit()) {
        number += compact[i++];
        digits = true;
    }
    if (i < compact.size() && compact[i] == QLatin1Char('.')) {
        number += compact[i++];
        while (i < compact.size() && compact[i].unicode() < 128 && compact[i].isDigit()) {
            number += compact[i++];
            digits = true;
        }
    }
    // Text without a digit, such as empty or "-", gives 0 and not nullopt; ValidRefNum then
    // refuses it as round 0.
    if (!digits) return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    // 134.5 becomes 134, 135.5 becomes 136.
    const double rounded = std::nearbyint(value); // the default rounding mode: half to even
    if (rounded < double(std::numeric_limits<qint32>::min()) ||
        rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(rounded);
}

bool ValidRefNum(qint64 n, int maxRound, int maxStripset) {
    const qint64 round = n / 100;
    const qint64 strip = n % 10;
    const qint64 weapon = (n / 10) % 10;
    return round >= 1 && round <= maxRound + 1 && strip >= 1 && strip <= maxStripset + 1 && weapon >= 1 &&
           weapon <= 6;
}

DecodedRef DecodeRefNum(int n) {
    return {n / 100 - 1, (n / 10) % 10 - 1, n % 10 - 1};
}

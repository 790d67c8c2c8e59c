// Scoresheet reference numbers: three digits (round + 1)(weapon + 1)(strip set + 1).
#pragma once

#include <QString>
#include <optional>

// The number shown after "Ref #".
int ScoresheetRef(int round, int weapon, int stripset);

// The typed or scanned text read the lenient way: blanks ignored, the leading number rounded
// half to even; nullopt when it is no 32-bit whole number.
std::optional<qint64> ReadRefNumText(const QString& text);

// The validity rule of the Go To chooser for the open championship's limits.
bool ValidRefNum(qint64 n, int maxRound, int maxStripset);

struct DecodedRef {
    int round;
    int weapon;
    int stripset;
};
DecodedRef DecodeRefNum(int n);

// The draw of a weapon's 24 fencers into the eight groups of three.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// A source of random numbers from 0 up to but excluding 1.
using RandomSource = std::function<double()>;

// A repeatable source for tests and benchmarks.
RandomSource SeededRandom(quint32 seed);
// A new source drawn from the system's entropy: every draw differs.
RandomSource SystemRandom();

// The draw. teams[i] is the school code of roster row i (24 rows). The fencers of a school with
// several entrants come first, school by school in random order, and fill spots 1 and 2 of groups A
// to H; the rest fill spot 3 of groups H down to A. Returns, for each slot 0 to 23, the roster row
// placed there; empty when a row has no school (code below 0) or there are not 24 rows.
std::optional<std::array<int, 24>> DrawGroups(const std::vector<int>& teams, const RandomSource& random);

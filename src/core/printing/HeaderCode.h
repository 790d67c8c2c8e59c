// The print-header language of grid printouts: a slash starts a code, everything else prints as is.
//   /n  new line          /l /c /r  the text that follows on the line is left, centred, right-aligned
//   /fn"name"  font       /fz"size" size in points
//   /fb1 /fb0  bold       /fi1 /fi0 italic        /fu1 /fu0 underline
//   //  one slash
// Fonts carry over across line ends until a later code changes them.
#pragma once

#include "core/printing/PageModel.h"

#include <QString>
#include <array>
#include <vector>

namespace print {

struct HeaderRun {
    QString text;
    FontSpec font;
    friend bool operator==(const HeaderRun&, const HeaderRun&) = default;
};

struct HeaderLine {
    // The left, centred and right-aligned parts of the line; each a sequence of runs.
    std::array<std::vector<HeaderRun>, 3> parts;
    // The font in force at the line's end: an empty line is as high as this font.
    FontSpec endFont;
};

// Splits header code into lines of aligned runs, starting with `start` as the font.
std::vector<HeaderLine> parseHeaderCode(const QString& code, const FontSpec& start);

// A value pasted into header code (a weapon, strip or school name) prints as typed.
QString escapeHeaderText(const QString& value);

} // namespace print

// Workstation settings: the last database opened, each weapon's background colour, the weapons the
// result export covers and the switch of the automatic export. They are kept in
// QSettings("Marovane", "ZEVA") under the value names and in the forms (text or 32-bit number)
// earlier versions stored, so the settings of a machine that used one of them read back the same.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

struct ContextValues;

namespace settings {

// How a value is stored.
enum class Stored { Text, Number };

struct Setting {
    const char* name;
    Stored stored;
    const char* missing; // what a missing or unreadable value reads as, in its stored form
};

// Every value the workstation keeps. Values read back as text, whatever they were written as, so each
// reader below converts and checks, and falls back to the default.
inline constexpr std::array<Setting, 9> table{{
    {"Database", Stored::Text, ""},        // the championship file opened last; none: nothing opens
    {"Color1", Stored::Number, "0"},       // weapon 0's colour 0xBBGGRR, 0 for its built-in colour
    {"Color2", Stored::Number, "0"},       // weapon 1
    {"Color3", Stored::Number, "0"},       // weapon 2
    {"Color4", Stored::Number, "0"},       // weapon 3
    {"Color5", Stored::Number, "0"},       // weapon 4
    {"Color6", Stored::Number, "0"},       // weapon 5
    {"GenderDownload", Stored::Text, "0"}, // the export's weapons: "0" all, "1" men's, "2" women's
    {"AutoDownload", Stored::Text, "0"},   // the automatic export after a save: "1" on, "0" off
}};

// The path of the championship file opened last, empty when none is stored.
QString database();
void setDatabase(const QString& path);

// The background colour of weapon w (0 to 5), 0xBBGGRR. A missing value, a stored 0 and anything that is
// not a colour (not a number, above 0xFFFFFF, negative) give the weapon's built-in colour.
qint32 color(int w);
// Stores the colour, or 0 when it is the weapon's built-in colour. A weapon outside 0 to 5, or a value
// that is not a colour, writes nothing.
void setColor(int w, qint32 bgr);

// The weapons the export covers: 0 all, 1 the men's, 2 the women's. The stored text is rounded (halves to
// the even number); anything else, or a missing value, gives 0.
int genderDownload();
void setGenderDownload(int scope); // only 0 to 2 are stored

// The automatic export: on exactly when the stored text has the numeric value 1.
bool autoDownload();
void setAutoDownload(bool on);

// The start-up reading of every setting into the context: the database path, the six colours, the
// export scope and the automatic export.
void readInto(ContextValues& c);

} // namespace settings

// The record editors of schools, regions and referees: one record at a time by a small whole-number key.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace recordeditor {

// How one editor numbers its records.
struct KeyRules {
    int firstKey;      // the key First leads to
    int highestOffset; // the highest key is MaxRecord plus this (0, or -1 where MaxRecord is the next free
                       // key)
    int addLimit;      // "Add New" only while MaxRecord is below this; 0 means no limit
    bool addOnBlank;   // "Add New" also while a blank record is shown
};

// The schools, regions and referees editors.
constexpr KeyRules SchoolKeys{0, 0, 0, false};
constexpr KeyRules RegionKeys{1, 0, 14, true};
constexpr KeyRules RefereeKeys{0, -1, 99, true};

struct Buttons {
    bool first = false, prev = false, next = false, last = false, add = false, del = false;
    bool operator==(const Buttons&) const = default;
};

// CurRecord and MaxRecord of one open editor, and the moves between keys.
class Cursor {
public:
    // storedMax: the highest key in the table when the window opened, absent when the table is empty;
    // an empty table opens on the blank first key as its highest.
    Cursor(KeyRules rules, std::optional<int> storedMax);

    int current() const { return m_current; }
    int maxRecord() const { return m_max; }
    int highest() const { return m_max + m_rules.highestOffset; }

    void toFirst() { m_current = m_rules.firstKey; }
    void toPrev() { --m_current; }
    void toNext() { ++m_current; }
    void toLast() { m_current = highest(); }
    void addNew();
    // After the row of the current key was deleted: the highest key moves down to the one below.
    void deleted();

    // The enabled moves for the record shown. Prev and Next never leave the keys that can exist.
    Buttons buttons(bool rowExists, bool deletable) const;

private:
    KeyRules m_rules;
    int m_max;
    int m_current;
};

enum class SaveChoice { Proceed, Save, Stay };

// Steps 1 to 3 of the save step: nothing changed proceeds, not asking saves; otherwise ask decides
// (the operator's Yes saves, No proceeds, Cancel stays).
SaveChoice AskToSave(bool changed, bool askFirst, const std::function<SaveChoice()>& ask);

// The required boxes in the window's order, as text and message: the message of the first whose text
// is empty after trimming (a name of blanks is no name), nothing when every one is given.
std::optional<QString> MissingRequiredText(const std::vector<std::pair<QString, QString>>& textsAndMessages);

} // namespace recordeditor

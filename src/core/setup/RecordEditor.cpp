/*
 * Works out the key an editor shows, the moves it offers and the outcome of its save step, without
 * touching a table. The moves to the previous and next key check no bounds; buttons() tells when
 * they are allowed.
 */
#include "core/setup/RecordEditor.h"

#include <algorithm>

namespace recordeditor {

// Without a stored maximum, m_max is chosen so that highest() equals the first key: for referees 0
// + 1 = 1, and 1 - 1 = 0.
Cursor::Cursor(KeyRules rules, std::optional<int> storedMax)
    : m_rules(rules),
      m_max(storedMax ? *storedMax - rules.highestOffset : rules.firstKey - rules.highestOffset),
      m_current(rules.firstKey) {}

void Cursor::addNew() {
    ++m_max;
    m_current = highest();
}

void Cursor::deleted() {
    if (m_current != highest()) return;
    // Keys are never negative: deleting the only record leaves the blank key 0.
    m_max = std::max(m_max - 1, -m_rules.highestOffset);
    m_current = highest();
}

Buttons Cursor::buttons(bool rowExists, bool deletable) const {
    Buttons b;
    b.first = m_current != m_rules.firstKey;
    b.prev = m_current > m_rules.firstKey;
    b.next = m_current < highest();
    b.last = m_current != highest();
    const bool underLimit = m_rules.addLimit == 0 || m_max < m_rules.addLimit;
    // Where addOnBlank is false, a blank record at the maximum blocks adding another.
    b.add = underLimit && (m_rules.addOnBlank || rowExists || m_current != m_max);
    b.del = rowExists && deletable;
    return b;
}

SaveChoice AskToSave(bool changed, bool askFirst, const std::function<SaveChoice()>& ask) {
    if (!changed) return SaveChoice::Proceed;
    if (!askFirst) return SaveChoice::Save;
    return ask();
}

std::optional<QString> MissingRequiredText(const std::vector<std::pair<QString, QString>>& textsAndMessages) {
    for (const auto& [text, message] : textsAndMessages)
        if (text.trimmed().isEmpty()) return message;
    return std::nullopt;
}

} // namespace recordeditor

/*
 * Turns the strip names in StripNumbers into one text per box and back. ReadBoxes joins each row's
 * two names with BoxText; FirstOverlongBox and SaveBoxes take them apart again with SplitBoxText,
 * so lengths are judged on the same trimmed names that would be stored. The checks and the save
 * run over weapons 0 to 5 and strip sets 0 to 3, and a box missing from the map counts as empty
 * text.
 */
#include "core/setup/StripNames.h"

#include "core/app/InputRefused.h"
#include "core/setup/PlainText.h"

namespace stripnames {

QString BoxText(const NamePair& n) {
    if (n.second == n.first) return n.first;
    return n.first + " (" + n.second + ")";
}

NamePair SplitBoxText(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0 || close < open) {
        const QString whole = text.trimmed();
        return {whole, whole};
    }
    // "Red (Blue)" has its parentheses at 4 and 9: the first 4 characters trim to "Red", and the 9
    // - 4 - 1 = 4 characters from position 5 give "Blue".
    return {text.left(open).trimmed(), text.mid(open + 1, close - open - 1).trimmed()};
}

std::map<int, QString> ReadBoxes(db::Connection& c) {
    std::map<int, QString> boxes;
    auto q = c.query("SELECT Weapon, StripSet, StripName, StripName2 FROM StripNumbers");
    while (q.next())
        boxes[BoxIndex(q.integer(0), q.integer(1))] = BoxText({q.text(2), q.text(3)});
    return boxes;
}

namespace {
QString boxOf(const std::map<int, QString>& boxes, int index) {
    const auto it = boxes.find(index);
    return it == boxes.end() ? QString() : it->second;
}
} // namespace

int FirstOverlongBox(const std::map<int, QString>& boxes) {
    for (int w = 0; w <= 5; ++w)
        for (int s = 0; s <= 3; ++s) {
            const NamePair n = SplitBoxText(boxOf(boxes, BoxIndex(w, s)));
            if (n.first.size() > NameLimit || n.second.size() > NameLimit) return BoxIndex(w, s);
        }
    return -1;
}

int FirstBoxWithControlCharacter(const std::map<int, QString>& boxes) {
    for (int w = 0; w <= 5; ++w)
        for (int s = 0; s <= 3; ++s)
            if (HasControlCharacter(boxOf(boxes, BoxIndex(w, s)))) return BoxIndex(w, s);
    return -1;
}

void SaveBoxes(db::Connection& c, const std::map<int, QString>& boxes) {
    // Checked before the transaction starts, so refused input leaves the table untouched. Lengths
    // are not checked here.
    if (FirstBoxWithControlCharacter(boxes) >= 0) throw InputRefused(ControlCharacterMessage("A strip name"));
    db::Transaction t(c);
    auto update =
        c.prepare("UPDATE StripNumbers SET StripName = ?, StripName2 = ? WHERE Weapon = ? AND StripSet = ?");
    for (int w = 0; w <= 5; ++w)
        for (int s = 0; s <= 3; ++s) {
            const NamePair n = SplitBoxText(boxOf(boxes, BoxIndex(w, s)));
            update.reset();
            update.bindAll({n.first, n.second, w, s});
            update.exec();
        }
    t.commit();
}

} // namespace stripnames

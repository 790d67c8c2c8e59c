#pragma once

#include <map>

// The index of the first set button of an indexed group of option buttons, -1 when none is set.
// The index is the button's own index in the group, not its position.
template <class Button> short GetSelectedOption(const std::map<int, Button*>& group) {
    for (const auto& [index, button] : group) {
        if (!button) return -1;
        if (button->isChecked()) return short(index);
    }
    return -1;
}

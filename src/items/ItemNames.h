// The four items' names as the player reads them: their IDs in the language table.
#pragma once

#include <string>

namespace game {

// In item order: undo, swap, bomb, Pandora box; "item_name_0" ... "item_name_3".
inline std::string itemNameID(int index) {
    return "item_name_" + std::to_string(index);
}

} // namespace game

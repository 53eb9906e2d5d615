/*
 * Picks a tile picture by clamped index: with 17 entries, 20 gives entry 16 and -1 gives entry 0.
 */
#include "board/IconControl.h"

#include <algorithm>

namespace game {

const mt::Picture* IconControl::GetSprite(int _index) const {
    if (Icon_arr.empty()) return nullptr;
    int last = static_cast<int>(Icon_arr.size()) - 1;
    return Icon_arr[static_cast<size_t>(std::clamp(_index, 0, last))];
}

} // namespace game

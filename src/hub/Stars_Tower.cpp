#include "hub/Stars_Tower.h"

#include "platform/GameObject.h"

#include <algorithm>

namespace game {

void Stars_Tower::Star_clean() {
    for (auto* look : Stars_Style_arr)
        mt::setShown(look, false);
}

void Stars_Tower::ShowStars(int _value) {
    Star_clean();
    if (Stars_Style_arr.empty()) return;
    // A rating pushed past three by a test button still shows a badge, the fullest one.
    int last = static_cast<int>(Stars_Style_arr.size()) - 1;
    mt::setShown(Stars_Style_arr[static_cast<size_t>(std::clamp(_value, 0, last))], true);
}

} // namespace game

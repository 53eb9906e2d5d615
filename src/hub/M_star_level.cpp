#include "hub/M_star_level.h"

#include "platform/GameObject.h"

namespace game {

void M_star_level::Clean() {
    for (auto* obj : Star_level_arr)
        mt::setShown(obj, false);
}

void M_star_level::setStarLevel(int _vaule) {
    Clean();
    float v = static_cast<float>(_vaule);
    // The first band that holds the level wins, so overlapping bands resolve in list order.
    for (size_t i = 0; i < Range_arr.size() && i < Star_level_arr.size(); ++i) {
        if (v < Range_arr[i].x || v > Range_arr[i].y) continue;
        mt::setShown(Star_level_arr[i], true);
        return;
    }
}

} // namespace game

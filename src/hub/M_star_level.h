// The rank badge of the monster card: one picture per band of upgrade levels.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <vector>

namespace mt {
class GameObject;
}

namespace game {

class M_star_level : public mt::Component<M_star_level> {
  public:
    std::vector<mt::GameObject*> Star_level_arr;
    // Band i covers the levels x to y, both included, and shows Star_level_arr[i].
    std::vector<mt::Vec2> Range_arr;

    void Clean();
    void setStarLevel(int _vaule);
};

} // namespace game

// The level map of the hub: which points are passed, current or closed, where the hero and
// the view stand, which clouds clear, and where a point's press leads.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "stage/StageData.h"

#include <cstdint>
#include <vector>

namespace mt {
class GameObject;
class TextLabel;
struct Picture;
} // namespace mt

namespace game {

class level_cloud;
class level_point;

class Level_all_control : public mt::Component<Level_all_control> {
  public:
    // The hero stands this far above the current point; on the upright map, where the next
    // point is above, beside it.
    static constexpr mt::Vec3 kHeroOffset{0, 0.83f, 0};
    static constexpr mt::Vec3 kUprightHeroOffset{0.95f, 0.3f, 0};
    // The final stage opens through the star total; below it the map says what it takes.
    Campaign campaign;
    int32_t level_pass = 0;
    mt::GameObject* Skyind = nullptr;
    const mt::Picture* Big_circle = nullptr;
    std::vector<level_point*> points;
    std::vector<level_cloud*> clouds_arr;
    mt::GameObject* herowalk = nullptr;
    mt::Vec3 heroOffset = kHeroOffset;
    mt::GameObject* MapView = nullptr;
    std::vector<mt::Vec3> localView;
    float cur_story = 0;
    // The locked gate at the final point and its line on the stars it needs.
    mt::GameObject* Final_lock = nullptr;
    mt::TextLabel* Final_need = nullptr;

    void awake() override;
    void level_init();
    void cloud_init();
    void goPlay(int _index);
    void testadd_pass_level(int _value);

  private:
    void showFinalLock();
};

} // namespace game

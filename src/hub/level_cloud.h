// A cloud over an unexplored part of the level map; it fades away as the frontier reaches it.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class Sprite;
}

namespace game {

class level_cloud : public mt::Component<level_cloud> {
  public:
    static constexpr float kFadeSeconds = 3;
    static constexpr float kSwell = 1.1f;

    mt::Sprite* cloud_image = nullptr;

    void open();
    void close();
    void fade_out();
};

} // namespace game

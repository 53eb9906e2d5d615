// One point of the level map: a ring that starts its stage, passed, current or closed.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

namespace mt {
class Sprite;
struct Picture;
} // namespace mt

namespace game {

class level_cloud;

class level_point : public mt::Component<level_point> {
  public:
    mt::Sprite* circle = nullptr;
    const mt::Picture* small_circle = nullptr;
    const mt::Picture* big_circle = nullptr;
    int32_t pass_point = 0;
    level_cloud* cloud = nullptr;
    bool IsStory = false;
    int32_t StoryIndex = 0;

    void open();
    void close();
    void now_circle();
    void pass_circle();
};

} // namespace game

// One egg of the splash: it hops up and back down, and the last one stays up.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <vector>

namespace mt {
class Sprite;
struct Picture;
} // namespace mt

namespace game {

class logo_egg : public mt::Component<logo_egg> {
  public:
    static constexpr float kHeight = 13, kDelay = 0.75f;

    mt::Sprite* img = nullptr;
    std::vector<const mt::Picture*> egg_img;
    mt::Vec3 startpos, endpos;
    float timer = 0;
    float speed = 5;
    bool isdown = false;
    bool isend = false;

    void up();
    void down();
    void end_up();
    void setEgg(int _index);
    void update(float dt) override;

  private:
    mt::Task Delayup();
    void rise();
};

} // namespace game

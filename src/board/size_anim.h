// The scale pop of a merged tile's picture: 110 % back to 100 % in an eighth of a second.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace game {

class size_anim : public mt::Component<size_anim> {
  public:
    float timer = 0;
    float speed = 1;
    mt::Vec3 start_size{1.1f, 1.1f, 1};
    mt::Vec3 end_size{1, 1, 1};

    void start() override;
    void update(float dt) override;
    void sizeaction();
};

} // namespace game

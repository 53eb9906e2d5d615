// The task panel's coin glow: two ray layers turning at their own speeds.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
}

namespace game {

class task_coin_effect : public mt::Component<task_coin_effect> {
  public:
    float speed_0 = 0; // degrees a frame
    float speed_1 = 0;
    mt::GameObject* coin_effect_0 = nullptr;
    mt::GameObject* coin_effect_1 = nullptr;

    void update(float) override;

    void remap(const mt::CloneMap& map) override;
};

} // namespace game

// A pool of one effect (the merge burst, and each other effect a screen plays): reuses finished
// ones, copies the template when all are playing.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace mt {
class GameObject;
}

namespace game {

class PoolBoxEffect : public mt::Component<PoolBoxEffect> {
  public:
    mt::GameObject* Box_effect = nullptr;
    std::vector<mt::GameObject*> BoxEffect_Pool;

    mt::GameObject* Box_pool();
};

} // namespace game

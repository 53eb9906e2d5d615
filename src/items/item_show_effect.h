// Turns the decoration rings behind the item pictures, a fixed angle every frame.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
}

namespace game {

class item_show_effect : public mt::Component<item_show_effect> {
  public:
    float Aspeed_0 = 0;
    float Aspeed_1 = 0;
    mt::GameObject* A_effect_0 = nullptr;
    mt::GameObject* A_effect_1 = nullptr;
    mt::GameObject* B_effect_0 = nullptr;
    mt::GameObject* B_effect_1 = nullptr;
    mt::GameObject* C_effect_0 = nullptr;
    mt::GameObject* C_effect_1 = nullptr;
    mt::GameObject* D_effect_0 = nullptr;
    mt::GameObject* D_effect_1 = nullptr;

    void update(float dt) override;
};

} // namespace game

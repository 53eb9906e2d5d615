// The town's health bar: an image filled from the left by the share of health left.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class Sprite;
}

namespace game {

class HP_control : public mt::Component<HP_control> {
  public:
    mt::Sprite* HPbar = nullptr;

    void updateHPbar(float value);
};

} // namespace game

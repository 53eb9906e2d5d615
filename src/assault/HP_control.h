// The town's health bar: an image filled from the left by the share of health left, and the
// health written on it.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

class HP_control : public mt::Component<HP_control> {
  public:
    mt::Sprite* HPbar = nullptr;
    mt::TextLabel* HP_text = nullptr;

    void updateHPbar(float value);
    // Whole points, rounded up so that a sliver of health never reads as none.
    void updateHPtext(float nowHP, float MaxHP);
};

} // namespace game

// The town's health bar: an image filled from the left by the share of health left, and the
// health written on it. A blow leaves the health it took as a pale chunk on the bar, which
// drains away after a moment, while the bar gives a small jolt.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace mt {
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

class HP_control : public mt::Component<HP_control> {
  public:
    // How long a chunk stays whole, and how fast it then drains (bar widths a second).
    static constexpr float kChunkHold = 0.35f, kChunkDrain = 1.2f;
    // The jolt of a blow: its length and how much larger the bar grows at its start.
    static constexpr float kJoltTime = 0.2f, kJolt = 0.12f;

    mt::Sprite* HPbar = nullptr;
    mt::Sprite* HPchunk = nullptr;
    mt::TextLabel* HP_text = nullptr;

    void awake() override;
    void update(float dt) override;
    void updateHPbar(float value);
    // Whole points, rounded up so that a sliver of health never reads as none.
    void updateHPtext(float nowHP, float MaxHP);

  private:
    mt::Vec3 scale_{1, 1, 1};
    float hold_ = 0, jolt_ = 0;
};

} // namespace game

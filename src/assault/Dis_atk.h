// Throws a damage number off the town for every strike.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <cstdint>

namespace mt {
class GameObject;
}

namespace game {

class PoolDisAtk;
class Town_dis_text;

class Dis_atk : public mt::Component<Dis_atk> {
  public:
    static constexpr mt::Vec3 kNumberStart{0.24f, 1.11f, 0};
    // How far a number's start, landing and jump height stray, either way, so that numbers
    // thrown together are read one by one. Across, each throw lies the golden ratio's part of
    // the spread on from the last one, give or take the jitter, so no run of throws bunches.
    static constexpr mt::Vec3 kStartSpread{0.9f, 0.45f, 0};
    static constexpr mt::Vec3 kLandingSpread{1.5f, 0.4f, 0};
    static constexpr float kHeightSpread = 0.25f;
    static constexpr float kThrowStep = 0.618f;
    static constexpr float kThrowJitter = 0.08f;

    Town_dis_text* Atk_txt = nullptr;
    Town_dis_text* New_text = nullptr;
    mt::GameObject* TwonParent = nullptr;
    PoolDisAtk* m_dis = nullptr;
    int32_t LimitGameMode = 0;
    // Where across the spread the last number went, 0 to 1.
    float Last_throw = 0.5f;

    void awake() override;
    void Display_Mattack(int value);

  private:
    // Where across the spread the next number goes, -1 to 1.
    float nextAcross();
};

} // namespace game

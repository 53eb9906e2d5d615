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

    Town_dis_text* Atk_txt = nullptr;
    Town_dis_text* New_text = nullptr;
    mt::GameObject* TwonParent = nullptr;
    PoolDisAtk* m_dis = nullptr;
    int32_t LimitGameMode = 0;

    void awake() override;
    void Display_Mattack(int value);
};

} // namespace game

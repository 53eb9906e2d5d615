// The enemy town: its health, its bar, the shake and damage number of every strike, its fall.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace game {

class Dis_atk;
class GameControl;
class HP_control;
class PassControl;
class Town_effect;

class tower_control : public mt::Component<tower_control> {
  public:
    // Where the town rests, a road's length above the board; every strike puts it back here
    // before it shakes.
    static constexpr mt::Vec3 kRestPosition{0.71f, 2.14f, -0.29f};

    // A shake's length, and its strength for the lightest blow and for a blow of a quarter of
    // the town's health or more.
    static constexpr float kShakeTime = 0.25f;
    static constexpr float kShakeLight = 0.15f, kShakeHeavy = 0.36f;

    float MaxHP = 100;
    float nowHP = 0;
    HP_control* town_HP = nullptr;
    GameControl* local_2048 = nullptr;
    Dis_atk* DisATK = nullptr;
    PassControl* Pass = nullptr;
    Town_effect* Effect = nullptr; // the flash of a strike and the crumble of the fall

    void awake() override;
    void Town_hurt(int value);
    // Shakes the town from its resting position, the harder the heavier the blow (0 to 1).
    void shake(float weight);
    void DisplayHP();
    // The health a stage taken up from the save left; a town that would have fallen falls.
    void Restore(double health);
};

} // namespace game

// Throws a damage number off the town for every strike, each where it overlaps no number still
// in the air.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mt {
class GameObject;
class Sprite;
} // namespace mt

namespace game {

class PoolDisAtk;
class Town_dis_text;
class tower_control;

class Dis_atk : public mt::Component<Dis_atk> {
  public:
    // Where numbers start on the town, the ones tried first first: over the walls in two rows,
    // then beside the towers. A number takes the first place that leaves it clear of every
    // number in the air, or, with none clear, the place that overlaps least.
    static constexpr std::array<mt::Vec3, 10> kPlaces = {{{0.05f, 0.85f, 0},
                                                          {-1.0f, 0.9f, 0},
                                                          {1.1f, 0.9f, 0},
                                                          {-0.45f, 1.55f, 0},
                                                          {0.6f, 1.55f, 0},
                                                          {-1.35f, 1.6f, 0},
                                                          {1.6f, 1.55f, 0},
                                                          {-2.05f, 0.85f, 0},
                                                          {1.75f, 0.25f, 0},
                                                          {0.05f, 0.25f, 0}}};
    // How far a start strays from its place, either way, so the numbers never look laid out.
    static constexpr mt::Vec3 kJitter{0.08f, 0.05f, 0};
    // A number's width for each character and its height, as shares of its label's font size,
    // and the gap kept between two numbers (world units).
    static constexpr float kGlyphWidth = 0.62f, kLineHeight = 1.0f, kGap = 0.06f;

    Town_dis_text* Atk_txt = nullptr;
    Town_dis_text* New_text = nullptr;
    mt::GameObject* TwonParent = nullptr;
    PoolDisAtk* m_dis = nullptr;
    int32_t LimitGameMode = 0;
    // The town the numbers fly off: a blow of a quarter of its health or more shows heavy.
    tower_control* Town = nullptr;
    // Pictures drawn over the numbers (the stage's figures, the purse, the health bar): like the
    // view's edges, a number keeps clear of them all the way it rises while it is read.
    std::vector<const mt::Sprite*> Keep_clear;

    void awake() override;
    void Display_Mattack(int value);
    // The half width and half height a number of `characters` takes at `size`.
    mt::Vec2 halfExtent(int characters, float size) const;

  private:
    // How far a number of that half extent at `at` keeps from the nearest number in the air, the
    // view's edges and the pictures to keep clear of (negative when it overlaps one).
    float clearance(mt::Vec3 at, mt::Vec2 half) const;
    float clearOfScreen(mt::Vec3 at, mt::Vec2 half) const;
    mt::Vec3 placeFor(mt::Vec2 half) const;
};

} // namespace game

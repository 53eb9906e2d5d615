// How the town takes its blows: a red flash and a spark where the blow lands at every strike
// and, at its fall, a crumble that leaves its ruins standing.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <vector>

namespace mt {
class Animator;
class GameObject;
class Sprite;
struct Picture;
} // namespace mt

namespace game {

class PoolBoxEffect;

class Town_effect : public mt::Component<Town_effect> {
  public:
    static constexpr mt::Color kFlash{1, 0.45f, 0.4f, 1};
    static constexpr float kFlashTime = 0.2f;
    // Where on the town the sparks fly, from its object, and how far either way they stray:
    // along the gate's wall, where the lanes end.
    static constexpr mt::Vec3 kSparkAt{0, 0.55f, 0};
    static constexpr mt::Vec3 kSparkSpread{0.45f, 0.15f, 0};

    mt::Sprite* Town_image = nullptr;
    const mt::Picture* Fallen_image = nullptr;
    // Plays the crumble on the town's picture; switched off until the fall.
    mt::Animator* Fall_anim = nullptr;
    // The dust, stones and ring that burst out as the walls come down; each plays itself when
    // shown, and hides at its end.
    std::vector<mt::GameObject*> Dust;
    // How many sparks fly at the fall.
    static constexpr int kFallSparks = 5;
    // The sparks of the blows, each playing itself out when handed out.
    PoolBoxEffect* Sparks = nullptr;

    void flash();
    void fall();
    // The moment in the crumble when the walls give: the ruins and the dust.
    void collapse();

  private:
    void spark();
    bool fallen_ = false;
};

} // namespace game

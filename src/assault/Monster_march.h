// A summoned monster's way to the town: it flies up out of the tile that sent it to the foot of
// the road, then marches up the road to the gate, in a lane and at a pace of its own drawn anew
// at every summon, so monsters sent out together are seen as several.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace mt {
class Animator;
}

namespace game {

class PoolMonster;

class Monster_march : public mt::Component<Monster_march> {
  public:
    // Each lane lies this share of the road's width on from the last one (the golden ratio's
    // part keeps any run of lanes spread), give or take the jitter.
    static constexpr float kLaneStep = 0.618f;
    static constexpr float kLaneJitter = 0.08f;
    // How far a march may end ahead of its line or behind it, either way, in world units.
    static constexpr float kStagger = 0.18f;
    // How much a pace may stray from the clip's own, either way.
    static constexpr float kPaceJitter = 0.04f;
    // How much of its lane a march keeps at the road's foot, where the road is wider.
    static constexpr float kFootLane = 0.6f;

    mt::Vec3 Start;              // where the kind sets off when no tile sends it
    mt::Vec3 Foot;               // the foot of the road, at the board's top edge
    mt::Vec3 Gate;               // where every march ends, before its lane
    float Arrival = 0.6f;        // clip seconds from setting off to standing at the gate
    float Spread = 0;            // half the road's width: the farthest a lane lies from Gate
    float Lateral = 0;           // this march's lane, from -Spread to Spread
    float Ahead = 0;             // how far up or down from Gate it ends, within kStagger
    float Pace = 1;              // this march's speed against the clip's
    mt::Vec3 From;               // where this march set off
    PoolMonster* Pool = nullptr; // remembers the last lane; looked up at creation

    void awake() override;
    void onEnable() override;
    void update(float dt) override;
    // Sets this march off from a tile's place instead of the kind's start.
    void leave(mt::Vec3 from);
    // Where the march stands `t` clip seconds after setting off.
    mt::Vec3 at(float t) const;

  private:
    mt::Animator* body_ = nullptr;
};

} // namespace game

// A summoned monster's own line up the road: a lane across it and a pace of its own, drawn anew
// at every summon, so monsters sent out together are seen as several.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace game {

class PoolMonster;

class Monster_march : public mt::Component<Monster_march> {
  public:
    // Each lane lies this share of the road's width on from the last one (the golden ratio's
    // part keeps any run of lanes spread), give or take the jitter.
    static constexpr float kLaneStep = 0.618f;
    static constexpr float kLaneJitter = 0.08f;
    // How far a march may run ahead of its line or behind it, either way, in world units.
    static constexpr float kStagger = 0.18f;
    // How much a pace may stray from the clip's own, either way.
    static constexpr float kPaceJitter = 0.04f;

    mt::Vec3 Start;              // where the kind leaves the board
    float Spread = 0;            // half the road's width: the farthest a lane lies from Start
    float Lateral = 0;           // this march's lane, from -Spread to Spread
    float Ahead = 0;             // how far up the road from Start it sets off, within kStagger
    float Pace = 1;              // this march's speed against the clip's
    PoolMonster* Pool = nullptr; // remembers the last lane; looked up at creation

    void awake() override;
    void onEnable() override;
};

} // namespace game

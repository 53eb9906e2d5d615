#include "assault/Monster_march.h"

#include "assault/PoolMonster.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

namespace game {

void Monster_march::awake() {
    Pool = world().findObjectOfType<PoolMonster>();
}

void Monster_march::onEnable() {
    // A copy back from the pool starts from the kind's own place, never from its last lane.
    mt::Random& random = world().random();
    float last = Pool ? Pool->Last_lane : 0.5f;
    float share = last + kLaneStep + random.spread(kLaneJitter);
    share -= std::floor(share);
    if (Pool) Pool->Last_lane = share;
    Lateral = Spread * (share * 2 - 1);
    Ahead = random.spread(kStagger);
    Pace = 1 + random.spread(kPaceJitter);
    gameObject().localPosition = Start + mt::Vec3{Lateral, Ahead, 0};
    if (auto* anim = gameObject().getInChildren<mt::Animator>()) anim->speed = Pace;
}

} // namespace game

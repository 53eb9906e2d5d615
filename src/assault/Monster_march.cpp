#include "assault/Monster_march.h"

#include "assault/PoolMonster.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

namespace game {

namespace {

float distance(mt::Vec3 a, mt::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void Monster_march::awake() {
    Pool = world().findObjectOfType<PoolMonster>();
    body_ = gameObject().getInChildren<mt::Animator>();
}

void Monster_march::onEnable() {
    mt::Random& random = world().effectRandom();
    float last = Pool ? Pool->Last_lane : 0.5f;
    float share = last + kLaneStep + random.spread(kLaneJitter);
    share -= std::floor(share);
    if (Pool) Pool->Last_lane = share;
    Lateral = Spread * (share * 2 - 1);
    Ahead = random.spread(kStagger);
    Pace = 1 + random.spread(kPaceJitter);
    // A copy back from the pool sets off from the kind's own place, never from its last tile.
    leave(Start);
    if (body_) body_->speed = Pace;
}

void Monster_march::leave(mt::Vec3 from) {
    From = {from.x, from.y, 0};
    gameObject().localPosition = From;
}

void Monster_march::update(float) {
    if (body_) gameObject().localPosition = at(body_->time());
}

mt::Vec3 Monster_march::at(float t) const {
    float u = Arrival > 0 ? mt::clamp01(t / Arrival) : 1;
    mt::Vec3 foot = Foot + mt::Vec3{Lateral * kFootLane, 0, 0};
    mt::Vec3 end = Gate + mt::Vec3{Lateral, Ahead, 0};
    // Up out of the tile, across to the road's foot, up the road: at one pace along the way,
    // setting off and arriving gently.
    mt::Vec3 bend{From.x, foot.y, 0};
    float flight = distance(From, bend) + distance(bend, foot), road = distance(foot, end);
    float along = u * u * (3 - 2 * u) * (flight + road);
    if (along >= flight) return road > 0 ? mt::lerp(foot, end, (along - flight) / road) : end;
    // The curve through the point below the foot turns the climb into the road.
    float f = along / flight;
    return From * ((1 - f) * (1 - f)) + bend * (2 * f * (1 - f)) + foot * (f * f);
}

} // namespace game

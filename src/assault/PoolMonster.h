// The monster pool of a play screen: summons reuse resting copies of a kind or copy its template.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace game {

class Monster_attack;
class tower_control;

class PoolMonster : public mt::Component<PoolMonster> {
  public:
    std::vector<Monster_attack*> Monster_list; // the sixteen kinds, by monster id
    std::vector<Monster_attack*> Monster_Pool;
    // Where across the road the last summon marched, 0 to 1: the next one keeps away from it.
    float Last_lane = 0.5f;

    Monster_attack* getobj(int id);
    // Summoned monsters that have not struck yet, and what their blows add up to.
    int strikesOnTheirWay() const;
    int damageOnTheirWay() const;
};

// The town's health once every blow on its way has landed; 0 without a town.
double townAfterStrikes(const tower_control* town, const PoolMonster* monsters);

} // namespace game

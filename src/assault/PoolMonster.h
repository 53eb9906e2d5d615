// The monster pool of a play screen: summons reuse resting copies of a kind or copy its template.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace game {

class Monster_attack;

class PoolMonster : public mt::Component<PoolMonster> {
  public:
    std::vector<Monster_attack*> Monster_list; // the sixteen kinds, by monster id
    std::vector<Monster_attack*> Monster_Pool;

    Monster_attack* getobj(int id);
};

} // namespace game

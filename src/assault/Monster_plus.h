// On a part of a monster's animated body: lets the body's animation reach the monster.
#pragma once

#include "platform/Behaviour.h"

namespace game {

class Monster_attack;

class Monster_plus : public mt::Component<Monster_plus> {
  public:
    Monster_attack* MA = nullptr;

    void M_attack_plus();
    void M_close_plus();
    void remap(const mt::CloneMap& map) override { mt::remapRef(MA, map); }
};

} // namespace game

// The pool of damage numbers: reuses faded ones, copies the template when all are in the air.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace game {

class Dis_atk;
class Town_dis_text;

class PoolDisAtk : public mt::Component<PoolDisAtk> {
  public:
    Dis_atk* Dis = nullptr;
    std::vector<Town_dis_text*> DisAtk_Pool;

    void awake() override;
    Town_dis_text* getDisAtk();
};

} // namespace game

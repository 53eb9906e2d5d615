/*
 * Hands out monsters by kind, growing the pool only when no copy of that kind rests, and adds up
 * the blows still to land.
 */
#include "assault/PoolMonster.h"

#include "assault/Monster_attack.h"
#include "assault/tower_control.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

Monster_attack* PoolMonster::getobj(int id) {
    Monster_attack* chosen = nullptr;
    for (auto* m : Monster_Pool)
        if (!m->gameObject().activeSelf() && m->id == id) {
            chosen = m;
            break;
        }
    if (!chosen) {
        // With no resting copy, an id outside the templates gives null, which callers must expect.
        if (id < 0 || id >= static_cast<int>(Monster_list.size())) return nullptr;
        chosen = world()
                     .instantiate(Monster_list[static_cast<size_t>(id)]->gameObject())
                     .get<Monster_attack>();
        Monster_Pool.push_back(chosen);
    }
    // Activation starts the march from its beginning.
    chosen->gameObject().setActive(true);
    return chosen;
}

int PoolMonster::strikesOnTheirWay() const {
    int n = 0;
    for (const auto* m : Monster_Pool)
        if (m->gameObject().activeInHierarchy() && !m->Struck) ++n;
    return n;
}

int PoolMonster::damageOnTheirWay() const {
    int sum = 0;
    for (const auto* m : Monster_Pool)
        if (m->gameObject().activeInHierarchy() && !m->Struck) sum += m->atk;
    return sum;
}

// Goes below zero when the blows exceed the health: 50 left with two blows of 41 coming gives -32.
// Without a pool nothing is subtracted.
double townAfterStrikes(const tower_control* town, const PoolMonster* monsters) {
    if (!town) return 0;
    return static_cast<double>(town->nowHP) - (monsters ? monsters->damageOnTheirWay() : 0);
}

} // namespace game

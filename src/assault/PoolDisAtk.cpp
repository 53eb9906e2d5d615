/*
 * Hands out damage numbers from a pool that grows on demand. A number is returned active, which
 * keeps it from being picked again until something deactivates it.
 */
#include "assault/PoolDisAtk.h"

#include "assault/Dis_atk.h"
#include "assault/Town_dis_text.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

void PoolDisAtk::awake() {
    Dis = world().findObjectOfType<Dis_atk>();
}

Town_dis_text* PoolDisAtk::getDisAtk() {
    Town_dis_text* chosen = nullptr;
    for (auto* t : DisAtk_Pool)
        if (!t->gameObject().activeSelf()) {
            chosen = t;
            break;
        }
    if (!chosen) {
        // Without a template there is nothing to copy, and Dis_atk then skips the number.
        if (!Dis || !Dis->Atk_txt) return nullptr;
        chosen = world().instantiate(Dis->Atk_txt->gameObject()).get<Town_dis_text>();
        DisAtk_Pool.push_back(chosen);
    }
    chosen->gameObject().setActive(true);
    return chosen;
}

} // namespace game

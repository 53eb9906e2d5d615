/*
 * Lends out merge effects, already switched on; an inactive object counts as free.
 */
#include "board/PoolBoxEffect.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

mt::GameObject* PoolBoxEffect::Box_pool() {
    mt::GameObject* chosen = nullptr;
    for (auto* fx : BoxEffect_Pool)
        if (!fx->activeSelf()) {
            chosen = fx;
            break;
        }
    if (!chosen) {
        // Box_effect must be set by the time no pooled effect is free.
        chosen = &world().instantiate(*Box_effect);
        BoxEffect_Pool.push_back(chosen);
    }
    chosen->setActive(true);
    return chosen;
}

} // namespace game

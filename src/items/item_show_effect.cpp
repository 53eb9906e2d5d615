/*
 * Adds Aspeed_0 to one set of rings and Aspeed_1 to the other per frame, whatever the frame's
 * length.
 */
#include "items/item_show_effect.h"

#include "platform/GameObject.h"

namespace game {

void item_show_effect::update(float) {
    for (auto* o : {A_effect_0, B_effect_0, C_effect_0, D_effect_0})
        if (o) o->localRotation += Aspeed_0;
    for (auto* o : {A_effect_1, B_effect_1, C_effect_1, D_effect_1})
        if (o) o->localRotation += Aspeed_1;
}

} // namespace game

/*
 * Deactivating the effect's object is what lets Box_pool choose it again.
 */
#include "board/box_effect_plus.h"

#include "platform/GameObject.h"

namespace game {

void box_effect_plus::Box_effect_close() {
    gameObject().setActive(false);
}

} // namespace game

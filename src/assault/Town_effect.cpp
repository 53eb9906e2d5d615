#include "assault/Town_effect.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace game {

void Town_effect::flash() {
    if (!Town_image) return;
    // Every flash ends at the untinted picture, so overlapping ones never leave a tint behind.
    Town_image->color = kFlash;
    world().tweens().colorTo(Town_image->gameObject(), Town_image->color, {1, 1, 1, 1}, kFlashTime);
}

void Town_effect::fall() {
    if (fallen_ || !Fall_anim) return;
    fallen_ = true;
    Fall_anim->enabled = true;
    Fall_anim->play("Town_fall");
}

void Town_effect::collapse() {
    if (Town_image && Fallen_image) Town_image->setPicture(Fallen_image);
    for (auto* puff : Dust)
        mt::setShown(puff, true);
}

} // namespace game

/*
 * Plays the town's reactions: a tint and a spark for a strike, and a fall in two steps, where fall
 * only starts the clip and collapse swaps the picture and throws up the dust and sparks.
 */
#include "assault/Town_effect.h"

#include "board/PoolBoxEffect.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace game {

void Town_effect::flash() {
    spark();
    if (!Town_image) return;
    // Every flash ends at the untinted picture, so overlapping ones never leave a tint behind.
    Town_image->color = kFlash;
    world().tweens().colorTo(Town_image->gameObject(), Town_image->color, {1, 1, 1, 1}, kFlashTime);
}

void Town_effect::spark() {
    if (!Sparks) return;
    mt::GameObject* s = Sparks->Box_pool();
    mt::Random& r = world().effectRandom();
    mt::Vec3 stray{r.spread(kSparkSpread.x), r.spread(kSparkSpread.y), 0};
    mt::Vec3 at = gameObject().worldPosition() + kSparkAt + stray;
    // The depth is set to 0 whatever the town's own z is.
    s->setWorldPosition({at.x, at.y, 0});
    s->localRotation = r.spread(45);
}

void Town_effect::fall() {
    // The flag is set only once there is an animator to play, and later calls cannot start the
    // clip over.
    if (fallen_ || !Fall_anim) return;
    fallen_ = true;
    Fall_anim->enabled = true;
    Fall_anim->play("Town_fall");
}

void Town_effect::collapse() {
    if (Town_image && Fallen_image) Town_image->setPicture(Fallen_image);
    for (auto* puff : Dust)
        mt::setShown(puff, true);
    for (int i = 0; i < kFallSparks; ++i)
        spark();
}

} // namespace game

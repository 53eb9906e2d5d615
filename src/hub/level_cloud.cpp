#include "hub/level_cloud.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace game {

void level_cloud::open() {
    gameObject().setActive(true);
}

void level_cloud::close() {
    gameObject().setActive(false);
}

void level_cloud::fade_out() {
    if (!cloud_image) return;
    // A cloud on its way out no longer hides the points beneath it from the finger.
    cloud_image->blocksPointer = false;
    // Only its alpha fades, and the whole picture at once: fading its colour to black as well
    // turned the white cloud a murky grey on its way out. It swells a little as it thins.
    mt::GameObject& obj = cloud_image->gameObject();
    mt::Color clear = cloud_image->color;
    clear.a = 0;
    mt::TweenManager& tweens = world().tweens();
    tweens.scaleTo(obj, obj.localScale * kSwell, kFadeSeconds);
    tweens.colorTo(obj, cloud_image->color, clear, kFadeSeconds).onComplete([this] { close(); });
}

} // namespace game

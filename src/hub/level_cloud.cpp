#include "hub/level_cloud.h"

#include "platform/GameObject.h"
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
    world()
        .tweens()
        .colorTo(cloud_image->gameObject(), cloud_image->color, {0, 0, 0, 0}, kFadeSeconds)
        .onComplete([this] { close(); });
}

} // namespace game

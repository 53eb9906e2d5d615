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
    world()
        .tweens()
        .colorTo(cloud_image->gameObject(), cloud_image->color, {0, 0, 0, 0}, kFadeSeconds)
        .onComplete([this] { close(); });
}

} // namespace game

/*
 * sizeaction rewinds the timer and enables the component; update then eases the scale to end_size
 * and disables it once the timer reaches 1.
 */
#include "board/size_anim.h"

#include "platform/GameObject.h"

namespace game {

void size_anim::start() {
    speed = 8;
}

void size_anim::sizeaction() {
    timer = 0;
    gameObject().localScale = start_size;
    enabled = true;
}

void size_anim::update(float dt) {
    timer += dt * speed;
    gameObject().localScale = mt::lerp(start_size, end_size, mt::clamp01(timer));
    if (timer >= 1) enabled = false;
}

} // namespace game

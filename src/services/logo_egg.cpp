/*
 * Moves an egg by interpolating between two points, with one update serving the rise, the fall and
 * the final rise. The flags isdown and isend decide what follows when the timer reaches 1.
 */
#include "services/logo_egg.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace game {

void logo_egg::rise() {
    float x = gameObject().localPosition.x;
    startpos = {x, 0, 0};
    endpos = {x, kHeight, 0};
    timer = 0;
}

void logo_egg::up() {
    isdown = false;
    rise();
    enabled = true;
}

void logo_egg::down() {
    isdown = true;
    float x = gameObject().localPosition.x;
    startpos = {x, kHeight, 0};
    endpos = {x, 0, 0};
    timer = 0;
}

void logo_egg::update(float dt) {
    timer += dt * speed;
    gameObject().localPosition = mt::lerp(startpos, endpos, mt::clamp01(timer));
    if (timer < 1) return;
    if (isdown) {
        isdown = false;
        enabled = false;
        return;
    }
    // For the final rise down is skipped, so the next update finds isdown set and switches off at
    // the top.
    isdown = true;
    if (!isend) down();
}

void logo_egg::end_up() {
    startTask(Delayup());
}

mt::Task logo_egg::Delayup() {
    // At speed 5 a hop takes about 0.4 seconds, so it is over before this wait of 0.75 ends.
    co_await wait(kDelay);
    isdown = false;
    isend = true;
    rise();
    enabled = true;
}

void logo_egg::setEgg(int _index) {
    if (img && _index >= 0 && _index < static_cast<int>(egg_img.size()))
        img->setPicture(egg_img[static_cast<size_t>(_index)]);
}

} // namespace game

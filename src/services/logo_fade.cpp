/*
 * Blends a colour over time: fadeOut and fadeIn set the two ends and restart the timer, and update
 * applies the blend until the timer reaches 1.
 */
#include "services/logo_fade.h"

#include "platform/Widgets.h"

namespace game {

void logo_fade::fadeOut() {
    startcolor = {1, 1, 1, 1};
    endcolor = {1, 1, 1, 0};
    timer = 0;
    enabled = true;
}

void logo_fade::fadeIn() {
    startcolor = {1, 1, 1, 0};
    endcolor = {1, 1, 1, 1};
    timer = 0;
    enabled = true;
}

void logo_fade::update(float dt) {
    // The colour is set before the timer moves on.
    show(mt::lerp(startcolor, endcolor, mt::clamp01(timer)));
    // At speed 2 a fade lasts about half a second.
    timer += dt * speed;
    if (timer >= 1) enabled = false;
}

void logo_fade::show(mt::Color c) {
    if (img) img->color = c;
    if (words) words->color = c;
}

} // namespace game

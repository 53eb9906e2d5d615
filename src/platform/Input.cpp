/*
 * Gathers the input of one frame and converts between screen pixels and world units. Clearing a
 * frame leaves the held state and the positions, which outlast it.
 */
#include "platform/Input.h"

#include <algorithm>
#include <iterator>

namespace mt {

void Input::beginFrame() {
    down_ = up_ = false;
    wheel_ = 0;
    std::fill(std::begin(keys_), std::end(keys_), false);
}

void Input::pointerDown(Vec2 screen) {
    down_ = held_ = true;
    downPos_ = position_ = screen;
}

void Input::pointerUp(Vec2 screen) {
    up_ = true;
    held_ = false;
    upPos_ = position_ = screen;
}

void Camera::fitDesignFrame() {
    // Written as negated tests so that NaN is caught too.
    if (!(screenSize.x > 0) || !(screenSize.y > 0) || !(baseHeight > 0)) {
        orthographicSize = baseSize;
        return;
    }
    float r = screenSize.y / screenSize.x;
    float s = baseSize * ((baseWidth * r) / baseHeight);
    // A 768x1024 screen gives r = 1.333 and a size of about 8.89; a 1920x1080 one gives 3.75,
    // raised to the base of 5.
    orthographicSize = std::max(s, baseSize);
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    float ppu = pixelsPerUnit();
    // Screen y grows downwards and world y upwards, hence the swapped subtraction.
    return {(screen.x - screenSize.x / 2) / ppu, (screenSize.y / 2 - screen.y) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    float ppu = pixelsPerUnit();
    return {world.x * ppu + screenSize.x / 2, screenSize.y / 2 - world.y * ppu};
}

} // namespace mt

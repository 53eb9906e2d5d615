/*
 * Keeps one frame's pointer and key state, and converts between screen pixels, with y down, and
 * world units, with y up, around the middle of the safe area.
 */
#include "platform/Input.h"

#include <algorithm>
#include <iterator>

namespace mt {

void Input::beginFrame() {
    // `held_` stays, because a press can outlast the frame.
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

Vec2 Camera::safeSize() const {
    // Insets that leave no room are ignored rather than trusted.
    const Vec2 s{screenSize.x - safeArea.left - safeArea.right,
                 screenSize.y - safeArea.top - safeArea.bottom};
    return s.x > 0 && s.y > 0 ? s : screenSize;
}

Vec2 Camera::safeHalfExtent() const {
    const Vec2 s = safeSize();
    return {s.y > 0 ? orthographicSize * s.x / s.y : orthographicSize, orthographicSize};
}

void Camera::fitDesignFrame() {
    const Vec2 safe = safeSize();
    // Written as negations so that NaN also ends in the base size.
    if (!(safe.x > 0) || !(safe.y > 0) || !(baseHeight > 0)) {
        orthographicSize = baseSize;
        return;
    }
    float r = safe.y / safe.x;
    // On a 768x1024 screen with the default frame `r` is 1.333 and `s` 5 * 1365.3 / 768 = 8.89; on
    // a screen wider than the frame `s` drops below `baseSize`, which then wins.
    float s = baseSize * ((baseWidth * r) / baseHeight);
    orthographicSize = std::max(s, baseSize);
}

namespace {

// The middle of the safe area, in the screen's pixels.
Vec2 safeCentre(const Camera& c) {
    const Vec2 s = c.safeSize();
    if (s == c.screenSize) return {c.screenSize.x / 2, c.screenSize.y / 2};
    return {c.safeArea.left + s.x / 2, c.safeArea.top + s.y / 2};
}

} // namespace

Vec3 Camera::screenToWorld(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    const Vec2 c = safeCentre(*this);
    return {(screen.x - c.x) / ppu, (c.y - screen.y) / ppu, 0};
}

// Undoes screenToWorld; z is ignored.
Vec2 Camera::worldToScreen(Vec3 world) const {
    const float ppu = pixelsPerUnit();
    const Vec2 c = safeCentre(*this);
    return {world.x * ppu + c.x, c.y - world.y * ppu};
}

} // namespace mt

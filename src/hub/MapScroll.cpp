/*
 * Moves MapView along one axis from the pointer, the wheel and leftover speed. Each update first
 * drops drag and speed if a panel covers the map; a drag then takes the frame for itself, and
 * otherwise wheel and inertia apply. Moves go through scrollBy, which needs minX no greater than
 * maxX.
 */
#include "hub/MapScroll.h"

#include "platform/GameObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace game {

bool MapScroll::covered() const {
    return std::any_of(panels.begin(), panels.end(),
                       [](const mt::GameObject* p) { return p && p->activeInHierarchy(); });
}

void MapScroll::scrollBy(float dx) {
    if (!MapView) return;
    float& at = along(MapView->localPosition);
    at = std::clamp(at + dx, minX, maxX);
    if (at == minX || at == maxX) velocity_ = 0;
}

void MapScroll::update(float dt) {
    if (!MapView) return;
    mt::Input& in = world().input();
    mt::Camera& cam = world().camera();
    if (covered()) {
        dragging_ = false;
        velocity_ = 0;
        return;
    }
    mt::Vec3 touched = cam.screenToWorld(in.position());
    float pointer = along(touched);
    if (in.pointerDownThisFrame()) {
        dragging_ = true;
        velocity_ = 0;
        grabPointer_ = lastPointer_ = pointer;
        grabView_ = along(MapView->localPosition);
    }
    if (dragging_) {
        // The target counts from the grab: view -3 grabbed at pointer 2 stands at 0 when the
        // pointer reaches 5. scrollBy takes a difference, hence the subtraction.
        scrollBy(grabView_ + (pointer - grabPointer_) - along(MapView->localPosition));
        if (dt > 0) velocity_ = velocity_ * 0.5f + (pointer - lastPointer_) / dt * 0.5f;
        lastPointer_ = pointer;
        if (!in.pointerHeld()) dragging_ = false;
        return;
    }
    // The wheel turned away shows what lies further on: to the right, or above.
    float wheel = vertical ? -in.wheel() : in.wheel();
    // One notch adds speed 1.6 * 5 = 8, which decaying at rate 5 travels about 8 / 5 = 1.6 units.
    if (wheel != 0) velocity_ += wheel * kWheelStep * kFriction;
    if (std::abs(velocity_) < kRestSpeed) {
        velocity_ = 0;
        return;
    }
    scrollBy(velocity_ * dt);
    velocity_ *= std::exp(-kFriction * dt);
}

} // namespace game

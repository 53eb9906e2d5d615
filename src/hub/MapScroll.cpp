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
    float x = std::clamp(MapView->localPosition.x + dx, minX, maxX);
    if (x == minX || x == maxX) velocity_ = 0;
    MapView->localPosition.x = x;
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
    float pointer = cam.screenToWorld(in.position()).x;
    if (in.pointerDownThisFrame()) {
        dragging_ = true;
        velocity_ = 0;
        grabPointer_ = lastPointer_ = pointer;
        grabView_ = MapView->localPosition.x;
    }
    if (dragging_) {
        scrollBy(grabView_ + (pointer - grabPointer_) - MapView->localPosition.x);
        if (dt > 0) velocity_ = velocity_ * 0.5f + (pointer - lastPointer_) / dt * 0.5f;
        lastPointer_ = pointer;
        if (!in.pointerHeld()) dragging_ = false;
        return;
    }
    if (in.wheel() != 0) velocity_ += in.wheel() * kWheelStep * kFriction;
    if (std::abs(velocity_) < kRestSpeed) {
        velocity_ = 0;
        return;
    }
    scrollBy(velocity_ * dt);
    velocity_ *= std::exp(-kFriction * dt);
}

} // namespace game

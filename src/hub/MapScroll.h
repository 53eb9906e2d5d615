// Scrolls the level map under a dragging finger or the mouse wheel, with a little inertia,
// within the map's ends: sideways, or up and down on a tall map.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <vector>

namespace mt {
class GameObject;
}

namespace game {

class MapScroll : public mt::Component<MapScroll> {
  public:
    static constexpr float kWheelStep = 1.6f; // world units a notch
    static constexpr float kFriction = 5.0f;  // inertia dies off as exp(-friction * t)
    static constexpr float kRestSpeed = 0.05f;

    mt::GameObject* MapView = nullptr;
    // Up and down rather than sideways.
    bool vertical = false;
    // The view's position along the axis (x, or y when vertical) at the map's two ends.
    float minX = 0, maxX = 0;
    // While any of these is up, the map lies under a panel and does not move.
    std::vector<mt::GameObject*> panels;

    void update(float dt) override;
    // Moves the view by dx, kept within the ends.
    void scrollBy(float dx);

  private:
    bool covered() const;
    float& along(mt::Vec3& v) const { return vertical ? v.y : v.x; }

    bool dragging_ = false;
    float grabPointer_ = 0, grabView_ = 0, lastPointer_ = 0, velocity_ = 0;
};

} // namespace game

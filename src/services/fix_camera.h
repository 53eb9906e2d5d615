// Fits the screen's camera once, as the screen is built, so the design frame stays whole.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class Camera;
}

namespace game {

class fix_camera : public mt::Component<fix_camera> {
  public:
    float baseWidth = 1024;
    float baseHeight = 768;
    float baseOrthographicSize = 5;
    mt::Camera* camera = nullptr;

    void awake() override;
    // Fits the camera now: a layout that measures the visible area while it is being built
    // sees the frame it will have.
    void apply();
};

} // namespace game

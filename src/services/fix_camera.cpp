#include "services/fix_camera.h"

#include "platform/Input.h"

namespace game {

void fix_camera::awake() {
    enabled = false;
    apply();
}

void fix_camera::apply() {
    if (!camera) return;
    // The window keeps this frame when it is resized later, too.
    camera->baseWidth = baseWidth;
    camera->baseHeight = baseHeight;
    camera->baseSize = baseOrthographicSize;
    camera->fitDesignFrame();
}

} // namespace game

/*
 * Flips the panel's own active flag per key press, and does nothing without a panel.
 */
#include "hub/DevPanel.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

void DevPanel::update(float) {
    if (!panel || !world().input().keyPressed(mt::Key::DevPanel)) return;
    panel->setActive(!panel->activeSelf());
}

} // namespace game

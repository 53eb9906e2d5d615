/*
 * Asks the world to vibrate unless the stored switch reads exactly 1.
 */
#include "services/Haptics.h"

#include "platform/Store.h"
#include "platform/World.h"

namespace game {

void buzz(mt::World& w, int milliseconds) {
    if (w.store().getInt(kVibrationOff) == 1) return;
    w.vibrate(milliseconds);
}

} // namespace game

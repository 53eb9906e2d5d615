// A short buzz of the phone on a merge and on a town's fall, unless the player turned it off.
#pragma once

namespace mt {
class World;
}

namespace game {

// The store key of the switch: 1 once the player turns the buzz off.
constexpr const char* kVibrationOff = "Vibration_off";
constexpr int kMergeBuzzMs = 15, kFallBuzzMs = 60;

void buzz(mt::World& w, int milliseconds);

} // namespace game

// The roulette's prize weights, read from assets/data/roulette.json.
#pragma once

#include "items/RandomObject.h"

#include <string>
#include <vector>

namespace game {

// One entry a prize, in prize order (coins, undo, swap, bomb, Pandora box).
// Throws mt::DataError naming the file, the position and the record when it is malformed.
std::vector<RandomObject> loadRoulette(const std::string& path);

} // namespace game

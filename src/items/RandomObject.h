// One prize entry of a weighted draw: its place in the list and its weight.
#pragma once

#include <cstdint>

namespace game {

struct RandomObject {
    int32_t Index = 0;  // set by the draw to the entry's position in its list
    int32_t Weight = 0; // a relative preference, not a probability
};

} // namespace game

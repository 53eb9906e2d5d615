// The weighted draw: every entry gets a score window shifted up by its weight; highest wins.
#pragma once

#include "items/RandomObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

class RandomHelper {
  public:
    // Four bytes of the system's strong source, read as a little-endian signed integer.
    static int32_t GetRandomSeed();
    // `count` entries in weighted random order; the list itself when it is no longer than
    // `count` (or `count` is below 1); nothing when there is no list.
    static std::optional<std::vector<RandomObject>> GetRandomList(std::vector<RandomObject>* list,
                                                                  int count);
    // The same draw from a given seed, for repeatable runs.
    static std::optional<std::vector<RandomObject>> GetRandomList(std::vector<RandomObject>* list,
                                                                  int count, int32_t seed);
};

} // namespace game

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
    // How far every score window reaches: each entry scores its weight plus 1 to this, the
    // list's weights each counted one more.
    static int64_t ScoreWindow(const std::vector<RandomObject>& list);
    // The `count` entries of the highest scores, highest first; a tie goes to the earlier entry.
    static std::vector<RandomObject> Highest(const std::vector<RandomObject>& list,
                                             const std::vector<int64_t>& scores, int count);
};

} // namespace game

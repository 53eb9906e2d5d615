// Counts, ratings and progress kept in the progress store, read and changed so that no stored
// value (an old or edited save) can wrap them round or count for more than it may.
#pragma once

#include "platform/Store.h"
#include "services/ProgressKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace game {

// A count stops at the ends of its range instead of wrapping round to the other sign.
inline int32_t saturated(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Adds `delta` to the stored count under `key`, stopping at the ends of its range.
inline int32_t addToCount(mt::Store& store, const std::string& key, int64_t delta) {
    int32_t next = saturated(int64_t(store.getInt(key)) + delta);
    store.setInt(key, next);
    return next;
}

constexpr int32_t kMostStars = 3;

// The rating of rated stage `level` as it counts: a stored value outside 0..3 counts as the
// nearest of them.
inline int32_t storedRating(const mt::Store& store, int level) {
    return std::clamp<int32_t>(store.getInt(key("Stars_", level)), 0, kMostStars);
}

// The ratings of the `ratedStages` rated stages added up.
inline int32_t starTotal(const mt::Store& store, int ratedStages) {
    int32_t sum = 0;
    for (int n = 0; n < ratedStages; ++n)
        sum += storedRating(store, n);
    return sum;
}

// A stored float as it counts: a value past either end of lo..hi as that end, and a NaN (no
// number at all) as `lo`, the first-run side. Safe to turn into an integer of that range.
inline float storedFloat(const mt::Store& store, const std::string& key, float lo, float hi) {
    float v = store.getFloat(key);
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

// "Story_schedule" after the final stage.
constexpr float kStoryFinished = 8;

// The story progress, 0 to 8 in half steps.
inline float storySchedule(const mt::Store& store) {
    return storedFloat(store, "Story_schedule", 0, kStoryFinished);
}

constexpr int32_t kTopLevel = 100;

// The upgrade level of monster kind `kind` as it counts: a stored value outside 0..100 counts
// as the nearer end, which also keeps the attack and price formulas within 32 bits.
inline int32_t storedLevel(const mt::Store& store, int kind) {
    return std::clamp<int32_t>(store.getInt(key("Monster", kind, "_level")), 0, kTopLevel);
}

} // namespace game

/*
 * Draws entries by weight: an entry's score is its weight plus a random number from one range
 * shared by the whole list, and the highest scores are returned. The form without a seed takes a
 * fresh one and hands over to the seeded form.
 */
#include "items/RandomHelper.h"

#include "platform/Random.h"

#include <algorithm>
#include <random>

namespace game {

int32_t RandomHelper::GetRandomSeed() {
    return static_cast<int32_t>(mt::Random::strongBytes());
}

std::optional<std::vector<RandomObject>>
RandomHelper::GetRandomList(std::vector<RandomObject>* list, int count) {
    return GetRandomList(list, count, GetRandomSeed());
}

std::optional<std::vector<RandomObject>>
RandomHelper::GetRandomList(std::vector<RandomObject>* list, int count, int32_t seed) {
    if (!list) return std::nullopt;
    // The copy returned here keeps the list's order and the Index values it already has.
    if (count < 1 || static_cast<int>(list->size()) <= count) return *list;
    int64_t total = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        (*list)[i].Index = static_cast<int32_t>(i);
        total += (*list)[i].Weight + 1;
    }
    std::mt19937 gen(static_cast<uint32_t>(seed));
    // Weights 3 and 0 make a total of 5 and draws of 0 to 4, so the scores run from 4 to 8 and
    // from 1 to 5: the lighter entry can still win.
    std::uniform_int_distribution<int64_t> draw(0, total - 1);
    struct Scored {
        RandomObject entry;
        int64_t score;
    };
    std::vector<Scored> scored;
    scored.reserve(list->size());
    for (const RandomObject& e : *list)
        scored.push_back({e, e.Weight + draw(gen) + 1});
    // Stable: equal scores keep list order, so ties go to the earlier entry.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<RandomObject> out;
    for (int i = 0; i < count; ++i)
        out.push_back(scored[static_cast<size_t>(i)].entry);
    return out;
}

} // namespace game

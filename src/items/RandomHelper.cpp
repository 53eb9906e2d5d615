/*
 * Draws a weighted sample without repeats: an entry's score is its weight plus a random amount,
 * and the entries with the highest scores are copied out. The overload without a seed fetches one
 * and passes it to the seeded overload, which takes its random range from ScoreWindow and its pick
 * from Highest.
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
    // This early return leaves Index unwritten and keeps the list's own order.
    if (count < 1 || static_cast<int>(list->size()) <= count) return *list;
    for (size_t i = 0; i < list->size(); ++i)
        (*list)[i].Index = static_cast<int32_t>(i);
    std::mt19937 gen(static_cast<uint32_t>(seed));
    // Weights 0 and 3 give a window of 1 + 4 = 5, so scores run 1 to 5 and 4 to 8, and the lighter
    // entry can still win. The window must be at least 1, which weights of zero or more ensure.
    std::uniform_int_distribution<int64_t> draw(1, ScoreWindow(*list));
    std::vector<int64_t> scores;
    scores.reserve(list->size());
    for (const RandomObject& e : *list)
        scores.push_back(e.Weight + draw(gen));
    return Highest(*list, scores, count);
}

int64_t RandomHelper::ScoreWindow(const std::vector<RandomObject>& list) {
    int64_t total = 0;
    for (const RandomObject& e : list)
        total += e.Weight + 1;
    return total;
}

std::vector<RandomObject> RandomHelper::Highest(const std::vector<RandomObject>& list,
                                                const std::vector<int64_t>& scores, int count) {
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable: equal scores keep list order, so ties go to the earlier entry.
    std::stable_sort(order.begin(), order.end(),
                     [&scores](size_t a, size_t b) { return scores[a] > scores[b]; });
    std::vector<RandomObject> out;
    for (int i = 0; i < count && static_cast<size_t>(i) < order.size(); ++i)
        out.push_back(list[order[static_cast<size_t>(i)]]);
    return out;
}

} // namespace game

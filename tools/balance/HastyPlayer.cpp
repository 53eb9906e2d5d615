#include "HastyPlayer.h"

#include <vector>

namespace balance {

namespace {

// Down, left, right, up: the corner habit of a player who swipes without looking ahead.
constexpr int kHastyOrder[4] = {1, 2, 0, 3};
constexpr double kHastyWhim = 0.3;

} // namespace

int hastyMove(const game::autoplayer::Board& b, const game::autoplayer::Rules& r,
              std::mt19937& rng) {
    std::vector<int> changing;
    for (int d : kHastyOrder) {
        game::autoplayer::Board next = b;
        if (game::autoplayer::play(next, d, r).changed) changing.push_back(d);
    }
    if (changing.empty()) return -1;
    if (std::uniform_real_distribution<double>(0, 1)(rng) < kHastyWhim)
        return changing[std::uniform_int_distribution<size_t>(0, changing.size() - 1)(rng)];
    return changing.front();
}

} // namespace balance

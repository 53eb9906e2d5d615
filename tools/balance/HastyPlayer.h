// The hasty player: a favourite direction order and some randomness, never looking ahead.
#pragma once

#include "app/Autoplayer.h"

#include <random>

namespace balance {

// The hasty player's swipe (a direction code), or -1 when no swipe changes the board. Capped
// merges count as changes: this player does not heed the cap.
int hastyMove(const game::autoplayer::Board& b, const game::autoplayer::Rules& r,
              std::mt19937& rng);

} // namespace balance

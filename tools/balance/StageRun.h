// One play of the stage that stands on a harness's screen, swiped by the careful or the hasty
// player through the game's own input, until the stage is decided.
#pragma once

#include "stage/StageData.h"

#include <cstdint>
#include <vector>

namespace balance {

class Harness;

enum class Swiper { Careful, Hasty };
const char* swiperName(Swiper s);

enum class Outcome { Win, Steps, Locked, Cap };
const char* outcomeName(Outcome o);

struct StageResult {
    Outcome outcome = Outcome::Steps;
    int left = 0;   // steps left at the victory
    int rating = 0; // the star badge the win page shows (rated stages)
    int top = 0;    // largest tile at the end
    int moves = 0;
    int drift = 0;                 // moves after which the game's board was not the copy's
    std::vector<int> landed, tops; // curve runs: after each move
};

// Frames after each swipe, and at most after the last one: monsters on their way still strike,
// and the win page comes 1.2 s after the town falls.
constexpr int kFramesPerMove = 12;
constexpr int kFramesAtEnd = 240;
constexpr int kMoveLimit = 2000;

// Plays the stage out. `seed` draws the hasty player's whims. With `curve` moves, the town does
// not fall, the budget does not run out and no target ends the stage: the result holds the
// damage landed and the largest tile after each of those moves. A card that tells of a new thing
// is closed as a player closes it.
StageResult playStage(Harness& g, const game::StageRecord& stage, Swiper swiper, uint32_t seed,
                      int curve = 0);

} // namespace balance

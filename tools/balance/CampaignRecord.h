// What one campaign left behind: every play of a stage, the purse and the monsters' levels on
// each first arrival at a stage, and when the final point opened. Kept as text between the
// process that played it and the one that adds the campaigns up.
#pragma once

#include "assault/MonsterKinds.h"

#include <array>
#include <string>
#include <vector>

namespace balance {

struct PlayRecord {
    int stage = 0;      // the map point
    bool first = false; // the stage's first play in this campaign
    bool won = false;
    int outcome = 0; // an Outcome
    int rating = 0;  // the stars this play earned (rated stages)
    int moves = 0;   // swipes that changed the board
    int coins = 0;   // the purse after the result page less the purse before the stage
};

// On the first arrival at a stage, after the hub visit before it.
struct Arrival {
    int stage = 0;
    int coins = 0;
    int stars = 0;
    std::array<int, game::kMonsterKinds> levels{};
};

struct CampaignRecord {
    std::vector<PlayRecord> plays;
    std::vector<Arrival> arrivals;
    bool finalOpened = false;
    int playsAtOpen = 0;   // plays made when the final point opened
    int replaysAtOpen = 0; // of them, replays of a stage already played
    int stageAtOpen = -1;  // the stage whose victory opened it
    bool finalWon = false;
    int replays = 0;
    int endStars = 0;
    int endCoins = 0;
    std::vector<int> endRatings; // by rated stage
    std::array<int, game::kMonsterKinds> endLevels{};
};

std::string toText(const CampaignRecord& r);
// Throws when the text is not one toText made.
CampaignRecord campaignFromText(const std::string& text);

} // namespace balance

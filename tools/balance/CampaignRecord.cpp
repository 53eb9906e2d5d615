/*
 * Turns a campaign's record into a single line of JSON and back.
 */
#include "CampaignRecord.h"

#include <nlohmann/json.hpp>

namespace balance {

// The field names are the JSON keys. A field missing from its list is lost between the processes,
// and a listed key missing from the text makes reading throw.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlayRecord, stage, first, won, outcome, rating, moves, coins)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Arrival, stage, coins, stars, levels)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CampaignRecord, plays, arrivals, finalOpened, playsAtOpen,
                                   replaysAtOpen, stageAtOpen, finalWon, replays, endStars,
                                   endCoins, endRatings, endLevels)

std::string toText(const CampaignRecord& r) {
    return nlohmann::json(r).dump();
}

CampaignRecord campaignFromText(const std::string& text) {
    return nlohmann::json::parse(text).get<CampaignRecord>();
}

} // namespace balance

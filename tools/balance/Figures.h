// The figures of a model's campaigns, per stage and across the campaign, as the report and the
// goals read them.
#pragma once

#include "CampaignSample.h"

#include "assault/MonsterKinds.h"
#include "stage/StageData.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace balance {

struct StageFigures {
    int stage = 0;
    bool rated = false;
    int reached = 0; // campaigns that played it
    int plays = 0, wins = 0, firstWins = 0;
    int lostSteps = 0, lostLocked = 0, lostCap = 0;
    double firstWin = 0, win = 0; // percent
    double starsFirst = 0;        // mean stars of the first plays
    double starsBest = 0;         // mean of the best rating at the campaign's end
    double threeFirst = 0;        // percent of first plays with three stars
    double movesShare = 0;        // median share of the budget a won play used, percent
    double coins = 0;             // median coins a play earned, the result page's included
    double replays = 0;           // mean replays a campaign made of it
    // On the first arrival (medians): the purse, the star total, the levels bought.
    double arrivalCoins = 0, arrivalStars = 0, arrivalLevels = 0;
    std::array<double, game::kMonsterKinds> arrivalKindLevels{};
};

struct ModelFigures {
    const PlayerModel* model = nullptr;
    int campaigns = 0;
    std::vector<StageFigures> stages; // by map point
    double finalOpened = 0;           // percent of campaigns
    // Medians over the campaigns; one that never opened the final point counts as endless.
    double replaysPerRatedAtOpen = 0;
    double playsAtOpen = 0;
    double stageAtOpen = 0;
    double finalWon = 0; // percent
    double endStars = 0, endCoins = 0, endLevels = 0;
    double replays = 0; // median replays of a whole campaign
};

ModelFigures figuresOf(const ModelCampaigns& mc, const std::vector<game::StageRecord>& numbered);

// Every figure a band guards, by a name that says what it is ("typical.stage3.firstWin").
std::vector<std::pair<std::string, double>> namedFigures(const std::vector<ModelFigures>& all);

} // namespace balance

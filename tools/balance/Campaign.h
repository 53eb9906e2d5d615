// One campaign of a player model: the stages in map order from a fresh store, through the real
// hub, stories and result pages, a lost stage played again, until the final stage is won or
// the replays run out. The store carries coins, stars, upgrades, unlocks and tasks as the game
// does.
#pragma once

#include "CampaignRecord.h"
#include "Harness.h"
#include "PlayerModel.h"
#include "StageRun.h"

#include "stage/StageData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace balance {

class Campaign {
  public:
    // `stages` are the numbered stages by map point, the last the final one.
    Campaign(const std::string& assets, const std::vector<game::StageRecord>& stages,
             const PlayerModel& model, uint32_t seed);
    // Throws std::runtime_error when the game does not lead where a player expects.
    CampaignRecord play(int replayLimit);

  private:
    int passLevel();
    // The stage to play next: the lost one again, else the first open stage not yet won in map
    // order, else the rated stage with the fewest stars while the final point waits for them;
    // -1 once the final stage is won.
    int nextStage(int lost);
    void visitHub();
    void arrive(int stage);
    // From the hub to the stage's board, through the story told before it.
    void enter(int stage);
    // The result page's button, the story told after it, and the hub again.
    void leave(int stage, const StageResult& r);
    void readStory();
    void expectScreen(const std::string& name);
    void finish();

    Harness g_;
    const std::vector<game::StageRecord>& stages_;
    const PlayerModel& model_;
    uint32_t seed_;
    CampaignRecord rec_;
    std::vector<int> plays_;
    std::vector<bool> won_;
};

} // namespace balance

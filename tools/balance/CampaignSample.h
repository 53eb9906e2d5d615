// Several campaigns of each player model, each in a process of its own, seeded and repeatable:
// campaign c of every model starts from seed + c.
#pragma once

#include "CampaignRecord.h"
#include "PlayerModel.h"

#include "stage/StageData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace balance {

struct CampaignSampleOptions {
    std::string assets;
    std::vector<const PlayerModel*> models;
    int campaigns = 1;
    int replayLimit = 100;
    uint32_t seed = 1;
    int jobs = 1;
};

struct ModelCampaigns {
    const PlayerModel* model = nullptr;
    std::vector<CampaignRecord> campaigns;
};

// The numbered stages of `stages`, by map point.
std::vector<game::StageRecord> numberedStages(const std::vector<game::StageRecord>& stages);

// Plays the sample; a campaign that fails is named on standard error and left out.
std::vector<ModelCampaigns> runCampaigns(const CampaignSampleOptions& o,
                                         const std::vector<game::StageRecord>& numbered);

} // namespace balance

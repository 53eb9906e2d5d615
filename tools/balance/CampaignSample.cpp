/*
 * Spreads the campaigns of all models over processes as one flat list of tasks, then gathers the
 * answers by model. Records cross the process boundary as text, made by toText and read by
 * campaignFromText.
 */
#include "CampaignSample.h"

#include "Campaign.h"
#include "Processes.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace balance {

// Campaign uses a place in this list as the map point, hence the sort and the removal of the
// Play_limit stages.
std::vector<game::StageRecord> numberedStages(const std::vector<game::StageRecord>& stages) {
    std::vector<game::StageRecord> out;
    for (const auto& s : stages)
        if (s.Screen != "Play_limit") out.push_back(s);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.Point < b.Point; });
    return out;
}

std::vector<ModelCampaigns> runCampaigns(const CampaignSampleOptions& o,
                                         const std::vector<game::StageRecord>& numbered) {
    const size_t per = static_cast<size_t>(o.campaigns);
    auto answers = runInProcesses(o.models.size() * per, o.jobs, [&](size_t i) {
        // With 20 campaigns a model, task 47 is model 47 / 20 = 2 and campaign 47 % 20 = 7, played
        // from seed + 7.
        const PlayerModel& model = *o.models[i / per];
        const uint32_t seed = o.seed + static_cast<uint32_t>(i % per);
        try {
            return toText(Campaign(o.assets, numbered, model, seed).play(o.replayLimit));
        } catch (const std::exception& e) {
            throw std::runtime_error(model.name + " campaign from seed " + std::to_string(seed) +
                                     ": " + e.what());
        }
    });
    std::vector<ModelCampaigns> out;
    for (size_t m = 0; m < o.models.size(); ++m) {
        ModelCampaigns mc{o.models[m], {}};
        for (size_t c = 0; c < per; ++c) {
            const auto& a = answers[m * per + c];
            // A missing answer shortens the model's list, so its figures are taken over the
            // campaigns that finished.
            if (a)
                mc.campaigns.push_back(campaignFromText(*a));
            else
                std::fprintf(stderr, "%s campaign from seed %u failed: left out\n",
                             o.models[m]->name.c_str(), o.seed + static_cast<uint32_t>(c));
        }
        out.push_back(std::move(mc));
    }
    return out;
}

} // namespace balance

// The goals the campaigns are designed to, each computed from the figures and marked met or
// missed: for the typical player, the hasty one who never upgrades, and the careful one.
#pragma once

#include "Figures.h"

#include <string>
#include <vector>

namespace balance {

struct Goal {
    std::string model; // whose figures it reads
    std::string want;  // what the goal asks
    std::string shows; // what the sample shows
    bool met = false;
};

// `storyStages` are the stages of the map's story points, in map order. A model missing from
// `all` leaves its goals out.
std::vector<Goal> evaluateGoals(const std::vector<ModelFigures>& all,
                                const std::vector<int>& storyStages);

} // namespace balance

// The stage sample: every stage played many times from a fresh store by the careful and the
// hasty player at a given star total, with win rates, steps to spare and why games were lost;
// or, as a curve, the damage landed move by move.
#pragma once

#include "StageRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace balance {

struct StageSampleOptions {
    std::string assets;
    std::string only; // one stage's screen, or every numbered stage
    std::optional<int> stars;
    std::vector<Swiper> players;
    int games = 200;
    uint32_t seed = 1;
    int jobs = 1;
    bool trace = false;
    int curve = 0; // moves of a curve run, else 0
};

constexpr int kCurveStep = 5, kCurvePoints = 40;

// Plays the sample and prints its table; returns the process's exit status.
int runStageSample(const StageSampleOptions& o, const std::vector<game::StageRecord>& stages);

} // namespace balance

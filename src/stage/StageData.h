// The stages, as the play-screen layouts read them from assets/data/stages.json.
#pragma once

#include "stage/LevelData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct StageRecord {
    std::string Screen;     // "Play_<n>" or "Play_limit"
    int32_t Point = 0;      // the level point that opens the stage
    bool IsStory = false;   // rated: stars and the story go on after it
    int32_t Level = 0;      // the rated stage's number, 0 to 8
    int32_t Cur_Story = 0;  // the story section that follows
    int32_t Cur_target = 0; // the step budget (or the endless count's start)
    int32_t onestar_target = 0, twostar_target = 0, threestar_target = 0;
    float MaxHP = 100; // the town's health
    bool IsTarget = false;
    int32_t targetvalue = 0;
    int32_t next_open_level_point = 0;
    bool Tutorial = false;
    std::vector<LevelData> Level_Arr;
};

// The most stages, and so map points, a campaign may have.
constexpr int32_t kMostPoints = 100;

// Reads and checks the stage file, which holds "Play_0" ... "Play_<n>", one a point of the map,
// and "Play_limit"; throws mt::DataError naming the file, the position and the record, or the
// screen that is missing.
std::vector<StageRecord> loadStages(const std::string& path);

// The campaign as the data lays it out: one map point a numbered stage, the last of them the
// final point, which the star total opens; the rated stages, whose stars add up to that total;
// and the total the final point waits for (the hub's).
struct Campaign {
    int32_t points = 0, ratedStages = 0, finalStars = 0;
    int32_t finalPoint() const { return points - 1; }
};
Campaign campaignOf(const std::vector<StageRecord>& stages, int32_t finalStars);

// A hash of everything the stage's record lays out: a stage edited since gives another.
uint64_t stageFingerprint(const StageRecord& stage);

// The ID of the stage's title in the language table: "stage_title_<Point>", or
// "stage_title_limit" for the endless mode.
std::string stageTitleID(const StageRecord& stage);

} // namespace game

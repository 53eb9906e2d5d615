// The hub's data, as the "Main" layout reads it from assets/data/hub.json: the level map's
// points and clouds, the sixteen monster kinds, the twelve tasks and the rank bands; and from
// hub_upright.json the map's points and clouds laid out for an upright window.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

struct StageRecord;

// The level map's width in world units: three panels of the design frame's width.
constexpr float kMapPanelWidth = 13.34f;
constexpr float kMapWidth = 3 * kMapPanelWidth;
// The same map for an upright window: three panels stacked, from y 0 at the bottom.
constexpr float kUprightMapPanelHeight = 10, kUprightMapHalfWidth = 4.3f;
constexpr float kUprightMapHeight = 3 * kUprightMapPanelHeight;

struct HubPoint {
    float x = 0, y = 0;     // on the map, in world units
    bool IsStory = false;   // a story section is told before its stage
    int32_t StoryIndex = 0; // that section, 1 to 7
    int32_t cloud = -1;     // the cloud that clears when the point becomes current, or -1
};

struct HubCloud {
    float x = 0, y = 0, scale = 1;
    std::string picture;
};

// A kind's name and card text are "kind_name_<id>" and "kind_info_<id>" in the language table.
struct HubKind {
    int32_t M_Stars = 0; // the star total that makes the kind ready
};

// A task's words are "task_info_<n>" in the language table, with its target in their {0}.
struct HubTask {
    int32_t type = 0;
    int32_t target = 1;
    bool IsReset = false;
    int32_t TaskCoins = 0;
};

// A band's name is "rank_<n>" in the language table.
struct HubRank {
    int32_t from = 0, to = 0; // upgrade levels, inclusive
};

// Where the points and clouds stand on the upright map; each cloud keeps its picture.
struct HubUprightMap {
    std::vector<mt::Vec2> points;
    std::vector<HubCloud> clouds;
};

struct HubData {
    std::vector<HubPoint> points; // by level point: point n opens "Play_<n>"
    std::vector<HubCloud> clouds; // by cloud number, 0 to 6
    std::vector<HubKind> kinds;   // by monster id
    std::vector<HubTask> tasks;   // by task number
    std::vector<HubRank> ranks;
    HubUprightMap upright;
    int32_t finalStars = 0; // the star total the final point waits for
};

// Reads and checks the hub file; throws mt::DataError naming the file, the position and the
// record. `hasPicture(name)` says whether the art holds a cloud's picture ("hub/cloud_a").
HubData loadHub(const std::string& path,
                const std::function<bool(const std::string& name)>& hasPicture);
// Reads the upright map's positions into hub.upright: one for each of the hub's points and
// clouds. Throws mt::DataError naming the file, the position and the record.
void loadUprightMap(const std::string& path, HubData& hub);
// The map against the stages: a point for every numbered stage, each story point's section
// the one its stage tells, every star total it waits for one the rated stages can give; throws
// mt::DataError naming the hub file and the point.
void checkHubAgainstStages(const std::string& path, const HubData& hub,
                           const std::vector<StageRecord>& stages);

} // namespace game

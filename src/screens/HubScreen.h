// The hub ("Main"): the level map, the stars, the monster page, the tasks, the shop, the sound
// panel, the first-play welcome and the new game, the endings and the story gallery, built
// from the hub and stage data.
#pragma once

#include <vector>

namespace mt {
class World;
}

namespace game {

struct HubData;
struct LanguageData;
struct SettingsData;
struct StageRecord;

// `storyPictures` is how many story pictures the gallery holds; `texts` is the language table;
// `settings` names the maker's page.
void buildHubScreen(mt::World& w, const HubData& hub, const std::vector<StageRecord>& stages,
                    int storyPictures, const std::vector<LanguageData>& texts,
                    const SettingsData& settings);

} // namespace game

// The play screens: a stage ("Play_<n>") or the endless mode ("Play_limit"), built from its record.
#pragma once

#include <vector>

namespace mt {
class World;
}

namespace game {

struct LanguageData;
struct RandomObject;
struct SettingsData;
struct StageRecord;
struct Campaign;

// `campaign` says which point is the final one and which stages' stars count; `texts` is the
// language table; `settings` names the maker's page.
void buildPlayScreen(mt::World& w, const StageRecord& stage, const Campaign& campaign,
                     const std::vector<RandomObject>& roulette,
                     const std::vector<LanguageData>& texts, const SettingsData& settings);

} // namespace game

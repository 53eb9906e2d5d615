// The play screens: a stage ("Play_<n>") or the endless mode ("Play_limit"), built from its record.
#pragma once

#include <vector>

namespace mt {
class World;
}

namespace game {

struct LanguageData;
struct RandomObject;
struct StageRecord;

// `texts` is the language table.
void buildPlayScreen(mt::World& w, const StageRecord& stage,
                     const std::vector<RandomObject>& roulette,
                     const std::vector<LanguageData>& texts);

} // namespace game

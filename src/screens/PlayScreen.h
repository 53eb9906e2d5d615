// The play screens: a stage ("Play_<n>") or the endless mode ("Play_limit"), built from its record.
#pragma once

namespace mt {
class World;
}

namespace game {

struct StageRecord;

void buildPlayScreen(mt::World& w, const StageRecord& stage);

} // namespace game

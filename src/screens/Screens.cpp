#include "screens/Screens.h"

#include "platform/World.h"
#include "screens/PlayScreen.h"
#include "stage/StageData.h"

namespace game {

void registerScreens(mt::World& w) {
    for (StageRecord& stage : loadStages(w.services().dataRoot + "/data/stages.json"))
        w.registerScreen(stage.Screen, [stage](mt::World& world) { buildPlayScreen(world, stage); });
}

const char* firstScreen() { return "Play_limit"; }

} // namespace game

#include "screens/Screens.h"

#include "items/RouletteData.h"
#include "platform/World.h"
#include "screens/PlayScreen.h"
#include "stage/StageData.h"

namespace game {

void registerScreens(mt::World& w) {
    const std::string data = w.services().dataRoot + "/data/";
    std::vector<RandomObject> roulette = loadRoulette(data + "roulette.json");
    for (StageRecord& stage : loadStages(data + "stages.json"))
        w.registerScreen(stage.Screen, [stage, roulette](mt::World& world) {
            buildPlayScreen(world, stage, roulette);
        });
}

void openNamedScreen(mt::World& w, const std::string& name) {
    if (name.starts_with("Play_")) w.store().setInt("Limit_game", name == "Play_limit" ? 1 : 0);
    w.loadScreen(name);
}

const char* firstScreen() {
    return "Play_0";
}

} // namespace game

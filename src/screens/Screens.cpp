#include "screens/Screens.h"

#include "hub/HubData.h"
#include "items/RouletteData.h"
#include "platform/World.h"
#include "screens/HubScreen.h"
#include "screens/PlayScreen.h"
#include "stage/StageData.h"

namespace game {

void registerScreens(mt::World& w) {
    const std::string data = w.services().dataRoot + "/data/";
    std::vector<RandomObject> roulette = loadRoulette(data + "roulette.json");
    std::vector<StageRecord> stages = loadStages(data + "stages.json");
    HubData hub = loadHub(data + "hub.json");
    checkHubAgainstStages(data + "hub.json", hub, stages);
    for (const StageRecord& stage : stages)
        w.registerScreen(stage.Screen, [stage, roulette](mt::World& world) {
            buildPlayScreen(world, stage, roulette);
        });
    w.registerScreen("Main",
                     [hub, stages](mt::World& world) { buildHubScreen(world, hub, stages); });
}

void openNamedScreen(mt::World& w, const std::string& name) {
    if (name.starts_with("Play_")) w.store().setInt("Limit_game", name == "Play_limit" ? 1 : 0);
    w.loadScreen(name);
}

const char* firstScreen() {
    return "Main";
}

} // namespace game

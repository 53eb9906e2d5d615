#include "screens/Screens.h"

#include "hub/HubData.h"
#include "items/RouletteData.h"
#include "platform/World.h"
#include "screens/HubScreen.h"
#include "screens/LogoScreen.h"
#include "screens/PlayScreen.h"
#include "screens/StoryScreen.h"
#include "screens/TitleScreen.h"
#include "stage/StageData.h"
#include "story/StoryDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace game {

namespace {

// The highest picture number the story shows: the gallery has a place for each up to it.
int storyPictures(const StoryScripts& story) {
    int most = 0;
    for (const auto* series : {&story.B, &story.A})
        for (const Chapter& c : *series)
            for (const StoryData& d : c.StoryData_List)
                most = std::max(most, std::atoi(d.Storyimgs.c_str()));
    return most;
}

} // namespace

void registerScreens(mt::World& w) {
    const std::string data = w.services().dataRoot + "/data/";
    const std::string art = w.services().dataRoot + "/art/";
    StoryScripts story = loadStory(data + "story", [art](const std::string& name) {
        return std::filesystem::exists(art + "story/" + name + ".svg");
    });
    std::vector<RandomObject> roulette = loadRoulette(data + "roulette.json");
    std::vector<StageRecord> stages = loadStages(data + "stages.json");
    HubData hub = loadHub(data + "hub.json");
    checkHubAgainstStages(data + "hub.json", hub, stages);
    for (const StageRecord& stage : stages)
        w.registerScreen(stage.Screen, [stage, roulette](mt::World& world) {
            buildPlayScreen(world, stage, roulette);
        });
    w.registerScreen("Main", [hub, stages, pictures = storyPictures(story)](mt::World& world) {
        buildHubScreen(world, hub, stages, pictures);
    });
    w.registerScreen("Story", [story](mt::World& world) { buildStoryScreen(world, story); });
    w.registerScreen("Title", [](mt::World& world) { buildTitleScreen(world); });
    w.registerScreen("Logo", [](mt::World& world) { buildLogoScreen(world); });
}

void openNamedScreen(mt::World& w, const std::string& name) {
    if (name.starts_with("Play_")) w.store().setInt("Limit_game", name == "Play_limit" ? 1 : 0);
    w.loadScreen(name);
}

const char* firstScreen() {
    return "Logo";
}

} // namespace game

#include "screens/Screens.h"

#include "hub/HubData.h"
#include "items/RouletteData.h"
#include "platform/DataFile.h"
#include "platform/Picture.h"
#include "platform/World.h"
#include "screens/HubScreen.h"
#include "screens/LogoScreen.h"
#include "screens/PlayScreen.h"
#include "screens/StoryScreen.h"
#include "screens/TitleScreen.h"
#include "services/LanguageData.h"
#include "stage/StageData.h"
#include "story/StoryDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace game {

namespace {

// The highest picture number the story shows: the gallery has a place for each up to it.
int storyPictures(const StoryLibrary& library) {
    int most = 0;
    for (const auto* story : {&library.tw, &library.cn, &library.en})
        for (const auto* series : {&story->B, &story->A})
            for (const Chapter& c : *series)
                for (const StoryData& d : c.StoryData_List)
                    most = std::max(most, std::atoi(d.Storyimgs.c_str()));
    return most;
}

} // namespace

void registerScreens(mt::World& w) {
    const std::string data = w.services().dataRoot + "/data/";
    const std::string root = w.services().dataRoot;
    const mt::PictureExists hasPicture = [root](const std::string& name) {
        return mt::artHasPicture(root, name);
    };
    // The table first: every screen's words come from it.
    auto texts = std::make_shared<const std::vector<LanguageData>>(
        loadLanguageTable(data + "language.json"));
    // Simplified Chinese is made from the traditional series at build time; English is written
    // beside it. Either takes any chapter it lacks from the traditional series.
    const std::string generated = w.services().generatedDataRoot;
    auto story = std::make_shared<const StoryLibrary>(loadStoryLibrary(
        data + "story", generated.empty() ? data + "story" : generated + "/story/cn",
        data + "story/en", hasPicture));
    std::vector<RandomObject> roulette = loadRoulette(data + "roulette.json");
    std::vector<StageRecord> stages = loadStages(data + "stages.json");
    HubData hub = loadHub(data + "hub.json", hasPicture);
    loadUprightMap(data + "hub_upright.json", hub);
    checkHubAgainstStages(data + "hub.json", hub, stages);
    for (const StageRecord& stage : stages)
        w.registerScreen(stage.Screen, [stage, roulette, texts](mt::World& world) {
            buildPlayScreen(world, stage, roulette, *texts);
        });
    w.registerScreen("Main",
                     [hub, stages, pictures = storyPictures(*story), texts](mt::World& world) {
                         buildHubScreen(world, hub, stages, pictures, *texts);
                     });
    w.registerScreen("Story",
                     [story, texts](mt::World& world) { buildStoryScreen(world, *story, *texts); });
    w.registerScreen("Title", [texts](mt::World& world) { buildTitleScreen(world, *texts); });
    w.registerScreen("Logo", [texts](mt::World& world) { buildLogoScreen(world, *texts); });
}

void openNamedScreen(mt::World& w, const std::string& name) {
    if (name.starts_with("Play_")) w.store().setInt("Limit_game", name == "Play_limit" ? 1 : 0);
    w.loadScreen(name);
}

const char* firstScreen() {
    return "Logo";
}

} // namespace game

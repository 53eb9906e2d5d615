/*
 * Loads the data the screens share and registers a builder with the world under each screen's
 * name. The files are read once into a single ScreenData, which the builders then hold as const
 * through a shared pointer, so it lives as long as any of them does. Opening a screen whose name
 * starts with "Play_" through openNamedScreen also writes the Limit_game flag to the store before
 * the load.
 */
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
#include "services/SettingsData.h"
#include "stage/StageData.h"
#include "story/StoryDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace game {

namespace {

// The highest picture number the story shows: the gallery has a place for each up to it.
int storyPictures(const StoryLibrary& library) {
    // Looks through both series in all three languages, since the highest number may stand in any
    // of them. Text that does not start with a number counts as 0 and so never raises the result.
    int most = 0;
    for (const auto* story : {&library.tw, &library.cn, &library.en})
        for (const auto* series : {&story->B, &story->A})
            for (const Chapter& c : *series)
                for (const StoryData& d : c.StoryData_List)
                    most = std::max(most, std::atoi(d.Storyimgs.c_str()));
    return most;
}

} // namespace

struct ScreenData {
    std::vector<LanguageData> texts;
    StoryLibrary story;
    int storyPictures = 0;
    std::vector<RandomObject> roulette;
    std::vector<StageRecord> stages;
    HubData hub;
    Campaign campaign;
    SettingsData settings;
};

std::shared_ptr<const ScreenData> loadScreenData(const mt::Services& services) {
    const std::string data = services.dataRoot + "/data/";
    auto d = std::make_shared<ScreenData>();
    const std::string root = services.dataRoot;
    const mt::PictureExists hasPicture = [root](const std::string& name) {
        return mt::artHasPicture(root, name);
    };
    // The table first: every screen's words come from it.
    d->texts = loadLanguageTable(data + "language.json");
    // Simplified Chinese is made from the traditional series at build time; English is written
    // beside it. Either takes any chapter it lacks from the traditional series.
    const std::string& generated = services.generatedDataRoot;
    // Without a generated data root the second series is read from the traditional folder itself.
    d->story = loadStoryLibrary(data + "story",
                                generated.empty() ? data + "story" : generated + "/story/cn",
                                data + "story/en", hasPicture);
    d->storyPictures = storyPictures(d->story);
    d->roulette = loadRoulette(data + "roulette.json");
    d->stages = loadStages(data + "stages.json");
    d->hub = loadHub(data + "hub.json", hasPicture);
    // Adds to the hub just loaded, so it has to follow loadHub; the check and the campaign below
    // need both hub and stages in place.
    loadUprightMap(data + "hub_upright.json", d->hub);
    checkHubAgainstStages(data + "hub.json", d->hub, d->stages);
    d->campaign = campaignOf(d->stages, d->hub.finalStars);
    d->settings = loadSettings(data + "settings.json", services.dataRoot);
    return d;
}

void registerScreens(mt::World& w, std::shared_ptr<const ScreenData> data) {
    // Each builder keeps a reference to its record inside the shared data. The captured pointer
    // keeps that vector alive, and as it is const it is not resized, so the reference stays valid.
    for (const StageRecord& stage : data->stages)
        w.registerScreen(stage.Screen, [data, &stage](mt::World& world) {
            buildPlayScreen(world, stage, data->campaign, data->roulette, data->texts,
                            data->settings);
        });
    w.registerScreen("Main", [data](mt::World& world) {
        buildHubScreen(world, data->hub, data->stages, data->storyPictures, data->texts,
                       data->settings);
    });
    w.registerScreen(
        "Story", [data](mt::World& world) { buildStoryScreen(world, data->story, data->texts); });
    w.registerScreen("Title", [data](mt::World& world) { buildTitleScreen(world, data->texts); });
    w.registerScreen("Logo", [data](mt::World& world) { buildLogoScreen(world, data->texts); });
}

void registerScreens(mt::World& w) {
    registerScreens(w, loadScreenData(w.services()));
}

void openNamedScreen(mt::World& w, const std::string& name) {
    // "Play_limit" stores 1 and any other "Play_" name 0, while a name such as "Main" leaves the
    // flag as it was.
    if (name.starts_with("Play_")) w.store().setInt("Limit_game", name == "Play_limit" ? 1 : 0);
    w.loadScreen(name);
}

const char* firstScreen() {
    // Has to be one of the names given to registerScreen above.
    return "Logo";
}

} // namespace game

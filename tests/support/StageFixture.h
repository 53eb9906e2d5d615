// Play screens built from a shipped stage record with the values a test chooses, so that tests
// do not depend on the budgets, thresholds and town health that the stage file tunes.
#pragma once

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "hub/HubData.h"
#include "items/RouletteData.h"
#include "platform/Picture.h"
#include "platform/World.h"
#include "screens/PlayScreen.h"
#include "services/LanguageData.h"
#include "services/SettingsData.h"
#include "stage/StageData.h"
#include "support/TestGame.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

inline std::string dataPath(const std::string& file) {
    return std::string(MONSTILE_ASSET_DIR) + "/data/" + file;
}
// Whether the shipped art holds the picture `name`, as the game's loaders ask.
inline bool shippedPicture(const std::string& name) {
    return mt::artHasPicture(MONSTILE_ASSET_DIR, name);
}
inline std::string stagesPath() {
    return dataPath("stages.json");
}

// The shipped language table, read once.
inline const std::vector<game::LanguageData>& languageTable() {
    static const std::vector<game::LanguageData> table =
        game::loadLanguageTable(dataPath("language.json"));
    return table;
}

// A defeat waits for the blows already on their way: every march has struck within this long.
constexpr float kStrikesLand = 1.0f;

// The shipped campaign: its points, its rated stages and the total the final point waits for.
inline game::Campaign shippedCampaign() {
    const game::HubData hub = game::loadHub(dataPath("hub.json"), shippedPicture);
    return game::campaignOf(game::loadStages(stagesPath()), hub.finalStars);
}

inline game::StageRecord shippedStage(const std::string& screen) {
    for (auto& s : game::loadStages(stagesPath()))
        if (s.Screen == screen) return s;
    throw std::runtime_error("no stage " + screen);
}

// Registers the record under its screen name (replacing the shipped layout) and opens it.
inline void openStage(TestGame& g, const game::StageRecord& stage) {
    auto roulette = game::loadRoulette(dataPath("roulette.json"));
    const game::Campaign campaign = shippedCampaign();
    g.world().registerScreen(stage.Screen, [stage, campaign, roulette](mt::World& w) {
        game::buildPlayScreen(w, stage, campaign, roulette, languageTable(), game::SettingsData{});
    });
    g.open(stage.Screen);
}

// Places values on the board as the script runner's `tiles` does: flags reset, visuals redrawn.
inline void setTiles(mt::World& w, const std::array<int, 16>& values) {
    auto* board = w.findObjectOfType<game::GameControl>();
    for (int i = 0; i < 16; ++i)
        board->Number_arr[i]->SetNum(values[i]);
    for (int i = 0; i < 16; ++i)
        board->NumberDisplay_arr[i]->ShowNum();
}

inline std::array<int, 16> tiles(mt::World& w) {
    auto* board = w.findObjectOfType<game::GameControl>();
    std::array<int, 16> out{};
    for (int i = 0; i < 16; ++i)
        out[i] = board->Number_arr[i]->Num;
    return out;
}

inline int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

inline bool shown(mt::World& w, const std::string& name) {
    mt::GameObject* obj = w.find(name);
    return obj && obj->activeInHierarchy();
}

} // namespace test

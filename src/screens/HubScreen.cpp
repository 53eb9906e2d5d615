#include "screens/HubScreen.h"

#include "assault/Monster_attack.h"
#include "hub/Button_Control.h"
#include "hub/HubData.h"
#include "hub/Level_all_control.h"
#include "hub/Main_level_control.h"
#include "hub/Star_control.h"
#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubMonsters.h"
#include "screens/HubParts.h"
#include "screens/HubTasks.h"
#include "screens/Portrait.h"
#include "screens/Rearranger.h"
#include "screens/Sideways.h"
#include "screens/Tasks.h"
#include "services/Coin_Control.h"
#include "stage/ReStart_Control.h"
#include "stage/ResumeOffer.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

using namespace hub;
using layout::button;
using layout::label;
using layout::pictureObject;

// The tasks that count items bought in the shop and monsters upgraded.
constexpr int kBuyTask = 3;
constexpr int kUpgradeTasks[] = {4, 5};

// The page asks the star total and the task list; an upgrade that raised a level counts.
void wireMonsterPage(Button_Control& page, Star_control& stars, Task_control& tasks) {
    page.StarControl = &stars;
    page.Task = &tasks;
    page.Task_6 = tasks.Data_list[6];
    page.Task_7 = tasks.Data_list[7];
    page.Task_8 = tasks.Data_list[8];
    Main_level_control* card = page.InfoDisplay;
    if (!card || !card->Level_button) return;
    auto before = std::make_shared<int>(0);
    auto& presses = card->Level_button->onClick;
    presses.insert(presses.begin(), [card, before] {
        *before = card->Monster_data ? card->Monster_data->level : 0;
    });
    presses.push_back([card, before, &tasks] {
        if (!card->Monster_data || card->Monster_data->level <= *before) return;
        for (int t : kUpgradeTasks)
            tasks.AddCurValue(t);
    });
}

Star_control& buildStarTotal(mt::World& w, const Campaign& campaign) {
    pictureObject(w, "Star_plate", "ui/hud_plate", {-4.9f, 4.3f, 0}, kHud);
    pictureObject(w, "Star_icon", "hub/star_icon", {-5.95f, 4.3f, 0}, kHud + 1);
    auto& value = label(w, "star_value", "0", {-4.6f, 4.28f, 0}, 0.42f, kHud + 1);
    value.outline = 0.1f;
    auto& stars = w.create("Star_control").add<Star_control>();
    stars.campaign = campaign;
    stars.star_value = &value;
    return stars;
}

// Above the panels' veils: buying, upgrading and collecting are seen to change the purse.
Coin_Control& buildPurse(mt::World& w) {
    auto& coins = w.create("Coins").add<Coin_Control>();
    pictureObject(w, "Coin_plate", "ui/hud_plate", {4.9f, 4.3f, 0}, kPurse);
    pictureObject(w, "Coin_icon", "ui/coin", {3.85f, 4.3f, 0}, kPurse + 1);
    auto& text = label(w, "Coin_text", "0", {5.2f, 4.28f, 0}, 0.42f, kPurse + 1);
    text.outline = 0.1f;
    coins.Coin_text = &text;
    return coins;
}

// A round button of the bottom bar with its caption below it.
mt::Button& barButton(mt::World& w, const std::string& name, const std::string& art,
                      const std::string& captionId, float x, mt::GameObject* opens) {
    auto& b = button(w, name, art, "", {x, -3.95f, 0}, kHud, [opens] {
        if (opens) opens->setActive(true);
    });
    b.gameObject().localScale = {0.85f, 0.85f, 1};
    auto& c = layout::words(w, name + "_caption", captionId, {x, -4.72f, 0}, 0.28f, kHud + 1);
    c.outline = 0.14f;
    return b;
}

} // namespace

void buildHubScreen(mt::World& w, const HubData& hub, const std::vector<StageRecord>& stages,
                    int storyPictures, const std::vector<LanguageData>& texts,
                    const SettingsData& settings) {
    layout::languageManager(w, texts);
    layout::screenServices(w);
    bool upright = layout::portrait(w);
    if (upright) fitHubForPortrait(w);
    // Only the title opens the endless mode; every point pressed here plays a story stage.
    w.store().setInt("Limit_game", 0);
    layout::skyAndGrass(w, kMap - 1, {0.3f, 0.55f, 0.3f, 1});
    // The total is recomputed first: the monster page tests its thresholds against it.
    Star_control& stars = buildStarTotal(w, campaignOf(stages, hub.finalStars));
    Coin_Control& coins = buildPurse(w);

    Task_control& tasks = buildTaskCounters(w, hub.tasks);
    buildMonsterPage(w, coins, hub.kinds, hub.ranks, kPanel);
    wireMonsterPage(*w.findObjectOfType<Button_Control>(), stars, tasks);
    mt::GameObject& taskPanel = buildTaskPanel(w, tasks, coins, hub.tasks, kPanel);
    Item_banner& notice = buildNotice(w);
    mt::GameObject& shop = buildShop(w, coins, notice, [&tasks] { tasks.AddCurValue(kBuyTask); });
    ReStart_Control& restart = buildWelcome(w);
    mt::GameObject& confirm = buildNewGameConfirm(w, restart);
    mt::GameObject& sound = buildSoundPanel(w, confirm, settings);
    Game_End_Control& endings = buildClosingSequences(w);
    buildEndingsPage(w, endings, notice);
    mt::GameObject& gallery = buildGallery(w, storyPictures);
    Level_all_control& map = buildMap(w, hub, stages, stars);
    buildDevPanel(w, map, stars, restart);

    // Counts made on this visit (upgrades, purchases) show as soon as the list opens.
    barButton(w, "Task_button", "hub/icon_tasks", "hub_tasks", -2.6f, &taskPanel)
        .onClick.push_back([&tasks] { tasks.Task_init(); });
    barButton(w, "Gallery_button", "gallery/icon_gallery", "hub_gallery", 0, &gallery);
    barButton(w, "Shop_button", "hub/icon_shop", "hub_shop", 2.6f, &shop);
    barButton(w, "Sound_button", "hub/icon_sound", "hub_settings", 5.2f, &sound);
    // A stage left in progress is offered before anything else.
    layout::resumeOfferPanel(w, kPanel + 60).open();
    if (upright) {
        arrangeHubForPortrait(w, storyPictures);
    } else if (sideways(w)) {
        arrangeHubForSideways(w, storyPictures);
    }
    // The map's points stand where the shape put them as it was built: a turn builds it again.
    Rearranger& turn = arrangeForShape(w, nullptr, {});
    turn.rebuild = true;
    turn.panels = {{"Monster_page", "Monster_icon"},    {"Task_panel", "Task_button"},
                   {"Gallery_panel", "Gallery_button"}, {"Shop_panel", "Shop_button"},
                   {"Sound_panel", "Sound_button"},     {"Ending_page", "Trophy_button"}};
}

} // namespace game

/*
 * Builds the hub's task panel in one pass and leaves it hidden. buildTaskPanel makes the backdrop,
 * the header and one page object per group, fills the pages with rows, then adds the tabs that
 * switch between them. While building a row it stores pointers to the row's widgets and to the
 * coin purse in the matching Task_data, and the collect button calls back into that same object.
 * The button actions hold references to the world and the tasks, so both must outlive the panel.
 */
#include "screens/HubTasks.h"

#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "hub/task_coin_effect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "services/AudioControl.h"
#include "services/Currency.h"
#include "services/UILanguage.h"

#include <algorithm>
#include <array>
#include <string>

namespace game {

namespace {

using namespace layout;

constexpr mt::Color kInk = layout::kPanelInk;
constexpr mt::Color kTabIdle{0.62f, 0.68f, 0.72f, 1};

// The panel is 11.8 by 8.2 units: a header, the tabs, and three rows below them.
constexpr float kTitleY = 3.45f;
constexpr float kTabY = 2.45f;
constexpr float kTabPitch = 2.1f;
// Indexed by a task's place within its group. If kTasksPerGroup grew without new values here, this
// would still compile, and the added rows would land on top of each other at 0.
constexpr std::array<float, kTasksPerGroup> kRowY = {0.75f, -0.8f, -2.35f};
// Inside a row (9.6 units wide), from left to right.
constexpr float kIconX = -4.05f;
constexpr float kInfoX = -3.4f;
// A bar 4.5 wide centred on -1.15 runs from -3.4 to 1.1, so its left end lines up with kInfoX and
// its right end stops short of the coin at 1.75.
constexpr float kBarX = -1.15f, kBarY = -0.22f;
constexpr mt::Vec2 kBarSize{4.5f, 0.3f};
constexpr float kCoinX = 1.75f;
constexpr float kButtonX = 3.85f;
// Degrees a frame: the two ray layers turn against each other.
constexpr float kRaySpeed0 = 1.2f, kRaySpeed1 = -0.8f;

// The arguments of one buildRow call. n counts from 0 across the groups, not within one: with
// three rows a page, task 4 goes to page 1 and takes the middle height, -0.8. The references are
// used during the build, so the Row itself may be a temporary.
struct Row {
    Task_data& task;
    const HubTask& spec;
    int n;
    int order;
};

mt::TextLabel& rowLabel(mt::World& w, const std::string& name, const std::string& text,
                        mt::Vec3 pos, float size, int order, mt::GameObject& parent) {
    auto& l = label(w, name, text, pos, size, order, &parent);
    l.outline = 0.14f;
    return l;
}

// The Slider sits on the back picture and drives the fill, a child at the back's own origin. Both
// get the same size so that a full bar covers its slot. The pair takes two drawing orders, `order`
// and the one above.
mt::Slider& progressBar(mt::World& w, const std::string& name, int order, mt::GameObject& row) {
    mt::GameObject& back = pictureObject(w, name, "hub/bar_back", {kBarX, kBarY, 0}, order, &row);
    back.get<mt::Sprite>()->setSize(kBarSize);
    mt::GameObject& fill = pictureObject(w, name + "_fill", "hub/bar_fill", {}, order + 1, &back);
    fill.get<mt::Sprite>()->setSize(kBarSize);
    auto& bar = back.add<mt::Slider>();
    bar.fill = fill.get<mt::Sprite>();
    return bar;
}

void buildRow(mt::World& w, mt::GameObject& page, const Row& r, Coin_Control& coins) {
    const std::string n = std::to_string(r.n);
    const int o = r.order;
    mt::GameObject& row =
        pictureObject(w, "Task_row_" + n, "hub/task_row",
                      {0, kRowY[static_cast<size_t>(r.n % kTasksPerGroup)], 0}, o, &page);
    Task_data& task = r.task;
    // Stored as an address, so the purse must live as long as the task can pay into it.
    task.Coin_system = &coins;
    task.Task_normal = w.pictures().get("hub/task_icon_normal");
    task.Task_ok = w.pictures().get("hub/task_icon_ok");
    mt::GameObject& icon = w.create("Task_icon_" + n, &row);
    icon.localPosition = {kIconX, 0, 0};
    task.Task_icon = &icon.add<mt::Sprite>(task.Task_normal);
    task.Task_icon->order = o + 1;

    // The task's words with its own target: "Summon {0} monsters".
    auto& info = words(w, "info_" + n, "task_info_" + n, {kInfoX, 0.2f, 0}, 0.27f, o + 1, &row,
                       {r.spec.target});
    info.align = mt::Align::Left;
    info.color = kInk;

    task.Slider_bar = &progressBar(w, "Slider_bar_" + n, o + 1, row);
    mt::Vec3 onBar{kBarX, kBarY - 0.01f, 0};
    // This label and the next share one spot on the bar and start empty; text in both at once
    // would overlap. Their order, o + 3, clears the fill at o + 2.
    task.Rate_text = &rowLabel(w, "Rate_text_" + n, "", onBar, 0.2f, o + 3, row);
    task.get_after_text = &rowLabel(w, "get_after_text_" + n, "", onBar, 0.22f, o + 3, row);
    task.get_after_text->gameObject().add<UILanguage>();
    task.get_after_text->color = {1, 0.93f, 0.55f, 1};

    mt::GameObject& coin =
        pictureObject(w, "Task_coin_" + n, "ui/coin", {kCoinX, 0, 0}, o + 1, &row);
    coin.localScale = {0.6f, 0.6f, 1};
    // Written once from the spec, so a later change to the spec's reward would not show here.
    auto& reward = label(w, "TaskCoins_" + n, Currency::CurrencyToString(r.spec.TaskCoins),
                         {kCoinX + 0.3f, -0.01f, 0}, 0.3f, o + 1, &row);
    reward.align = mt::Align::Left;
    reward.color = kInk;

    // The action captures the Task_data itself, which outlasts this call. Capturing `r` instead
    // would leave a dangling reference, since the Row is gone by the time the button is pressed.
    auto& get = button(
        w, "Get_TaskButton_" + n, "ui/button_gold", "collect", {kButtonX, 0, 0}, o + 1,
        [&task] { task.get_bonus(); }, &row);
    get.gameObject().localScale = {kWideButton, kWideButton, 1};
    task.Get_TaskButton = &get;
}

// The coin in the header, with two layers of rays turning behind it.
void buildHeaderCoin(mt::World& w, mt::GameObject& panel, mt::Vec3 pos, int order) {
    mt::GameObject& glow = w.create("task_coin_effect", &panel);
    glow.localPosition = pos;
    auto& fx = glow.add<task_coin_effect>();
    fx.speed_0 = kRaySpeed0;
    fx.speed_1 = kRaySpeed1;
    fx.coin_effect_0 = &pictureObject(w, "coin_effect_0", "hub/coin_ray_0", {}, order, &glow);
    fx.coin_effect_1 = &pictureObject(w, "coin_effect_1", "hub/coin_ray_1", {}, order + 1, &glow);
    pictureObject(w, "task_coin", "ui/coin", {}, order + 2, &glow).localScale = {0.8f, 0.8f, 1};
}

// One page a group: a tab shows its page and hides the others.
void buildTabs(mt::World& w, mt::GameObject& panel,
               const std::array<mt::GameObject*, kTaskGroups>& pages, int order) {
    std::array<mt::Sprite*, kTaskGroups> looks{};
    std::array<mt::Button*, kTaskGroups> tabs{};
    for (int g = 0; g < kTaskGroups; ++g) {
        // Centres the tabs on the panel whatever their number: three groups would give -2.1, 0 and
        // 2.1, two would give -1.05 and 1.05.
        float x = (g - (kTaskGroups - 1) / 2.0f) * kTabPitch;
        // Made without an action, because choosing a tab recolours the others too and their
        // sprites are not collected until this loop ends. The actions are bound further down.
        tabs[g] = &button(w, "Task_tab_" + std::to_string(g), "ui/button",
                          "task_tab_" + std::to_string(g), {x, kTabY, 0}, order, nullptr, &panel);
        tabs[g]->gameObject().localScale = {kWideButton, kWideButton, 1};
        looks[g] = tabs[g]->gameObject().get<mt::Sprite>();
    }
    // Copies both pointer arrays, since the button actions keep using them after this function has
    // returned and its locals are gone.
    auto select = [pages, looks](int chosen) {
        for (size_t g = 0; g < pages.size(); ++g) {
            pages[g]->setActive(static_cast<int>(g) == chosen);
            if (looks[g]) looks[g]->color = static_cast<int>(g) == chosen ? mt::Color{} : kTabIdle;
        }
    };
    for (int g = 0; g < kTaskGroups; ++g)
        tabs[g]->bind([&w, select, g] {
            playSE(w, "button-3");
            select(g);
        });
    // Called directly rather than through the tab, so the first page is chosen without the button
    // sound.
    select(0);
}

} // namespace

mt::GameObject& buildTaskPanel(mt::World& w, Task_control& tasks, Coin_Control& coins,
                               const std::vector<HubTask>& specs, int order) {
    mt::GameObject& panel = w.create("Task_panel");
    dimmer(panel, order);
    mt::GameObject& back =
        pictureObject(w, "Task_panel_back", "hub/panel_big", {}, order + 1, &panel);
    auto* plate = back.get<mt::Sprite>();
    plate->setSize({11.8f, 8.2f});
    plate->blocksPointer = true;

    auto& title = words(w, "Task_title", "hub_tasks", {0, kTitleY, 0}, 0.5f, order + 4, &panel);
    title.outline = 0.12f;
    buildHeaderCoin(w, panel, {-1.1f, kTitleY, 0}, order + 2);
    mt::GameObject* panelObj = &panel;
    // Closing hides the panel and destroys nothing, so it reopens on the tab chosen last. The
    // close button and the escape action share this.
    auto shut = [&w, panelObj] {
        playSE(w, "se_corvanet_se_switch02");
        panelObj->setActive(false);
    };
    auto& close = button(w, "Task_panel_close", "ui/button_red", "close", {4.85f, kTitleY, 0},
                         order + 4, shut, &panel);
    auto& esc = panel.add<mt::EscapeAction>();
    esc.order = order;
    esc.act = shut;
    close.gameObject().localScale = {kWideButton, kWideButton, 1};

    std::array<mt::GameObject*, kTaskGroups> pages{};
    for (int g = 0; g < kTaskGroups; ++g)
        pages[g] = &w.create("Task_group_" + std::to_string(g), &panel);
    // Specs and tasks are paired by index, so the shortest list decides: 9 specs with 7 tasks give
    // at most 7 rows. The page lookup below also relies on kTaskCount not exceeding kTaskGroups *
    // kTasksPerGroup.
    size_t count = std::min({specs.size(), tasks.Data_list.size(), size_t(kTaskCount)});
    for (size_t i = 0; i < count; ++i) {
        // A null entry leaves a gap in its page. The other rows keep their places and names,
        // because n follows the index and not the number of rows built.
        if (!tasks.Data_list[i]) continue;
        int n = static_cast<int>(i);
        buildRow(w, *pages[static_cast<size_t>(n / kTasksPerGroup)],
                 {*tasks.Data_list[i], specs[i], n, order + 6}, coins);
    }
    buildTabs(w, panel, pages, order + 4);
    panel.setActive(false);
    return panel;
}

} // namespace game

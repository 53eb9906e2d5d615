// The task list: counts in the store, the panel's bars and buttons, collecting, the story tasks,
// and the counts the board adds with every monster it sends.
#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "hub/task_coin_effect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubTasks.h"
#include "screens/Tasks.h"
#include "services/Coin_Control.h"
#include "stage/ReStart_Control.h"
#include "support/PlayBoard.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Task_control;
using game::Task_data;
using game::HubTask;

// Every task at target 5 and a reward that names its position, unless a test says otherwise.
std::vector<HubTask> defaultSpecs() {
    // Rewards run 10, 20, 30 and so on, so a payment tells which task made it.
    std::vector<HubTask> specs;
    for (int i = 0; i < game::kTaskCount; ++i)
        specs.push_back({0, 5, false, 10 * (i + 1)});
    return specs;
}

// Icons the tests can tell apart whatever hub pictures exist yet.
const char* const kNormalIcon = "ui/panel";
const char* const kOkIcon = "ui/coin";

// A hub stand-in: its words, a purse with its label, the list with its panel open, the new-game
// reset.
void registerTaskScreen(mt::World& w, const std::vector<HubTask>& specs) {
    // The specs are copied into the builder because it runs later, when the screen loads. A test
    // that edits its specs must therefore register the screen again.
    w.registerScreen("Tasks", [specs](mt::World& world) {
        game::layout::languageManager(world, test::languageTable());
        game::layout::ensureAudioPlayers(world);
        auto& coins = world.create("Coins").add<game::Coin_Control>();
        coins.Coin_text = &game::layout::label(world, "Coin_text", "0", {5, 4.3f, 0}, 0.4f, 500);
        Task_control& tasks = game::buildTaskCounters(world, specs);
        game::buildTaskPanel(world, tasks, coins, specs, 100).setActive(true);
        // Both pictures are replaced and the normal one is put on the icon at once, so a test can
        // tell the two states apart by picture name.
        for (Task_data* t : tasks.Data_list) {
            t->Task_normal = world.pictures().get(kNormalIcon);
            t->Task_ok = world.pictures().get(kOkIcon);
            t->Task_icon->setPicture(t->Task_normal);
        }
        world.create("ReStart_Control").add<game::ReStart_Control>();
    });
}

// Tests prepare the store and the specs first and then call open(), which registers the screen
// with the specs as they are at that moment. The store lives as long as the fixture, so opening
// again within one test works like coming back to the hub with the same save.
class TaskList : public ::testing::Test {
  protected:
    test::TestGame g;
    std::vector<HubTask> specs = defaultSpecs();

    void open() {
        registerTaskScreen(g.world(), specs);
        g.open("Tasks");
        g.frames(1); // the list's first frame: the story tasks
        // Drops what was played while opening, so that later sound counts start from nothing.
        g.sounds();
    }
    // Looked up on each call rather than kept, so it follows the list of the screen opened last.
    Task_control& tasks() { return *g.world().findObjectOfType<Task_control>(); }
    Task_data& task(int n) { return *tasks().Data_list[static_cast<size_t>(n)]; }
    float bar(int n) { return task(n).Slider_bar->value(); }
    bool collectable(int n) { return task(n).Get_TaskButton->interactable; }
    // The button's look, as drawn once its page is shown.
    bool dimmed(int n) { return task(n).Get_TaskButton->gameObject().get<mt::Sprite>()->dimmed; }
    std::string icon(int n) {
        const mt::Picture* p = task(n).Task_icon->picture();
        return p ? p->name : "";
    }
    // Gives "?" when the object or its label is missing, which keeps that case apart from a label
    // that is present but empty.
    std::string text(const std::string& name) {
        mt::GameObject* obj = g.world().find(name);
        return obj && obj->get<mt::TextLabel>() ? obj->get<mt::TextLabel>()->text() : "?";
    }
    int key(int n) { return g.store().getInt("Task" + std::to_string(n)); }
    void showGroup(int group) { g.click("Task_tab_" + std::to_string(group)); }
};

TEST_F(TaskList, AFreshStoreShowsEmptyBarsAndClosedButtons) {
    open();
    for (int n = 0; n < game::kTaskCount; ++n) {
        SCOPED_TRACE(n);
        // The page is opened first because the button's dimmed look is only right once it is
        // drawn.
        showGroup(n / game::kTasksPerGroup);
        EXPECT_EQ(task(n).id, n);
        EXPECT_EQ(task(n).cur, 0);
        EXPECT_FLOAT_EQ(bar(n), 0);
        EXPECT_FLOAT_EQ(task(n).Slider_bar->fill->fillAmount, 0);
        EXPECT_FALSE(collectable(n));
        EXPECT_TRUE(dimmed(n));
        EXPECT_EQ(icon(n), kNormalIcon);
        EXPECT_EQ(text("Rate_text_" + std::to_string(n)), "0 / 5");
        EXPECT_EQ(text("get_after_text_" + std::to_string(n)), "");
    }
    // The story tasks are written as they follow the story: 0 before any of it.
    for (int n = 9; n <= 11; ++n) {
        // Presence is checked apart from the value, since a 0 read back would not show that the
        // key was written.
        EXPECT_EQ(g.store().ints().count("Task" + std::to_string(n)), 1u) << n;
        EXPECT_EQ(key(n), 0) << n;
    }
}

TEST_F(TaskList, CollectingPaysAndClosesOrStartsAgain) {
    struct Case {
        bool reset;
        int counts;
    };
    // Four of three: a repeatable task keeps nothing beyond its target.
    for (Case c : {Case{false, 3}, Case{true, 3}, Case{true, 4}}) {
        SCOPED_TRACE(std::string(c.reset ? "repeatable" : "once") + " after " +
                     std::to_string(c.counts));
        // All cases share one store, so the purse and the count left by the case before are
        // cleared; a collected task would otherwise start the next case at -1.
        g.store().setInt("Coins", 0);
        g.store().setInt("Task0", 0);
        specs[0].target = 3;
        specs[0].IsReset = c.reset;
        specs[0].TaskCoins = 250;
        open();
        for (int i = 0; i < c.counts; ++i)
            tasks().AddCurValue(0);
        // Counting changes only the store; this loads the new count into the task and its widgets.
        tasks().Task_init();
        // The rate is not capped, so four of three gives 1.33, while the bar below stops at 1.
        EXPECT_FLOAT_EQ(task(0).getRate(), c.counts / 3.0f);
        EXPECT_TRUE(task(0).check_cur());
        EXPECT_FLOAT_EQ(bar(0), 1);
        EXPECT_FLOAT_EQ(task(0).Slider_bar->fill->fillAmount, 1);
        EXPECT_TRUE(collectable(0));
        EXPECT_FALSE(dimmed(0));
        EXPECT_EQ(icon(0), kOkIcon);
        EXPECT_EQ(text("Rate_text_0"), std::to_string(c.counts) + " / 3");

        g.click("Get_TaskButton_0");
        EXPECT_EQ(test::count(g.sounds(), "getcoins"), 1);
        EXPECT_EQ(g.store().getInt("Coins"), 250);
        // -1 marks a task as collected for good. A repeatable one goes back to 0, and the fourth
        // count of a four-of-three case is dropped rather than carried over.
        EXPECT_EQ(key(0), c.reset ? 0 : -1);
        EXPECT_EQ(task(0).cur, c.reset ? 0 : -1);
        // A task collected for good keeps its full bar but loses its rate text; a repeatable one
        // shows an empty bar and "0 / 3" again.
        EXPECT_FLOAT_EQ(bar(0), c.reset ? 0 : 1);
        EXPECT_EQ(text("get_after_text_0"), c.reset ? "" : "已領取");
        EXPECT_EQ(text("Rate_text_0"), c.reset ? "0 / 3" : "");
        EXPECT_FALSE(collectable(0));
        EXPECT_EQ(icon(0), kNormalIcon);
        // The store has the coins at once, but the purse label is only read after 66 frames, when
        // it has reached the new sum.
        g.seconds(1.1f);
        EXPECT_EQ(text("Coin_text"), "250");

        // A closed button pays nothing more.
        g.click("Get_TaskButton_0");
        EXPECT_EQ(g.store().getInt("Coins"), 250);
    }
}

TEST_F(TaskList, StoryTasksTakeTheWholePartOfTheStoryAndStayClosedOnceCollected) {
    struct Case {
        float schedule;
        float countsAs; // a stored progress outside 0..8 counts as the nearer end
        int count;
    };
    // Fractions are cut, not rounded: 7.9 counts as 7. Infinities go to the nearer end and NAN
    // counts as 0.
    const std::vector<Case> cases = {
        {0, 0, 0},        {2.5f, 2.5f, 2},   {3.5f, 3.5f, 3}, {7.9f, 7.9f, 7},
        {8, 8, 8},        {1e10f, 8, 8},     {-1e10f, 0, 0},  {NAN, 0, 0},
        {INFINITY, 8, 8}, {-INFINITY, 0, 0}, {8.5f, 8, 8},    {-0.5f, 0, 0},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.schedule);
        g.store().setFloat("Story_schedule", c.schedule);
        g.store().setInt("Task9", 99); // a stale count: the story decides, not the store
        g.store().setInt("Task10", -1);
        g.store().setInt("Task11", 0);
        // With a target of 3 the button's state changes within the table: 2.5 gives 2 and leaves
        // it closed, 3.5 gives 3 and opens it.
        specs[11].target = 3;
        open();
        EXPECT_FLOAT_EQ(tasks().Max_Story, c.countsAs);
        EXPECT_EQ(key(9), c.count);
        // Task 9 loses its stale 99 to the story's count, while task 10 keeps its -1 whatever the
        // story says.
        EXPECT_EQ(key(10), -1);
        EXPECT_EQ(key(11), c.count);
        EXPECT_EQ(collectable(11), c.count >= 3);
        EXPECT_EQ(text("get_after_text_10"), "已領取");
    }
}

TEST_F(TaskList, ACountGoesToTheStoreOnlyAndNeverReopensAClosedTask) {
    g.store().setInt("Task1", -1);
    open();
    tasks().AddCurValue(1);
    // The task's own counting call must respect the collected mark just as the list's call does.
    task(1).addcurvalue();
    EXPECT_EQ(key(1), -1);
    EXPECT_EQ(task(1).cur, -1);

    tasks().AddCurValue(2);
    EXPECT_EQ(key(2), 1);
    // Shown when the list is next loaded, not before.
    EXPECT_EQ(text("Rate_text_2"), "0 / 5");
    EXPECT_FLOAT_EQ(bar(2), 0);
    tasks().Task_init();
    EXPECT_EQ(text("Rate_text_2"), "1 / 5");
    EXPECT_FLOAT_EQ(bar(2), 0.2f);

    // Resetting the count writes 0 to the store directly, without a reload of the list.
    task(2).Times_Reset();
    EXPECT_EQ(key(2), 0);
    // One index below the range and one above it. No check follows: the calls only have to return
    // without touching a task that does not exist.
    tasks().AddCurValue(-1);
    tasks().AddCurValue(game::kTaskCount);
}

// One more count at INT32_MAX must leave the value where it is; wrapping round would make it
// negative, and negative numbers are where the collected mark lives.
TEST_F(TaskList, ACountStopsAtTheTopOfItsRange) {
    g.store().setInt("Task0", INT32_MAX);
    open();
    tasks().AddCurValue(0);
    EXPECT_EQ(key(0), INT32_MAX);
    EXPECT_EQ(task(0).cur, INT32_MAX);
}

TEST_F(TaskList, AfterTheNewGameResetAStoryTaskFollowsTheStoryAgain) {
    // A target of 1 lets a small part of the story complete the task: progress 2 gives a count of
    // 2, and 1.5 after the reset gives 1.
    specs[9].target = 1;
    specs[9].TaskCoins = 300;
    g.store().setFloat("Story_schedule", 2);
    open();
    // Task 9 is on the page of group 3, which must be showing before its button can be clicked.
    showGroup(3);
    g.click("Get_TaskButton_9");
    EXPECT_EQ(key(9), -1);
    int paid = g.store().getInt("Coins");
    EXPECT_EQ(paid, 300);

    // Further progress must not reopen the collected task, even after the screen is built anew.
    g.store().setFloat("Story_schedule", 5);
    open();
    EXPECT_EQ(key(9), -1);
    EXPECT_FALSE(collectable(9));

    // The reset turns the collected mark back into 0, and from then on the story's count is
    // written again at the next opening.
    g.world().findObjectOfType<game::ReStart_Control>()->RestartGame();
    EXPECT_EQ(key(9), 0);
    g.store().setFloat("Story_schedule", 1.5f);
    open();
    EXPECT_EQ(key(9), 1);
    EXPECT_TRUE(collectable(9));
    showGroup(3);
    g.click("Get_TaskButton_9");
    // The second reward comes on top of the first, 600 in all, so the reset has left the purse
    // alone.
    EXPECT_EQ(g.store().getInt("Coins"), paid + 300);
}

TEST_F(TaskList, TabsShowOneGroupAndTheCloseButtonHidesThePanel) {
    open();
    // Ends on group 0 so that going back to an earlier page is covered as well as going forward.
    for (int chosen : {2, 3, 0}) {
        showGroup(chosen);
        // Reading the sounds also empties the record, so each pass sees only its own click.
        EXPECT_EQ(test::count(g.sounds(), "button-3"), 1);
        for (int group = 0; group < game::kTaskGroups; ++group)
            EXPECT_EQ(test::shown(g.world(), "Task_group_" + std::to_string(group)),
                      group == chosen)
                << chosen << " " << group;
    }
    g.click("Task_panel_close");
    EXPECT_FALSE(test::shown(g.world(), "Task_panel"));
    EXPECT_EQ(test::count(g.sounds(), "se_corvanet_se_switch02"), 1);
}

TEST(TaskCoinEffect, TurnsByItsSpeedsEachFrameWhateverTheFrameTime) {
    test::TestGame g;
    g.world().registerScreen("Glow", [](mt::World& w) {
        auto& fx = w.create("task_coin_effect").add<game::task_coin_effect>();
        fx.speed_0 = 2;
        fx.speed_1 = -5;
        fx.coin_effect_0 = &w.create("coin_effect_0");
        fx.coin_effect_1 = &w.create("coin_effect_1");
    });
    g.open("Glow");
    auto* fx = g.world().findObjectOfType<game::task_coin_effect>();
    // Opening the screen has already run frames, so the turn is measured from here and not from
    // zero.
    float r0 = fx->coin_effect_0->localRotation, r1 = fx->coin_effect_1->localRotation;
    // Three frames of very different lengths turn the parts by 3 * 2 = 6 and 3 * -5 = -15. Scaling
    // by time would give about 2.2 for the first.
    for (float dt : {1 / 60.0f, 0.1f, 1.0f})
        g.world().frame(dt);
    EXPECT_FLOAT_EQ(fx->coin_effect_0->localRotation - r0, 6);
    EXPECT_FLOAT_EQ(fx->coin_effect_1->localRotation - r1, -15);
}

// ---------------------------------------------------------------- the board's counts

struct Counts {
    // Both numbers are totals counted from before the swipe, so the second includes the first: two
    // merges and then one new tile make {2, 3}.
    int merge;
    int spawn;
};

// Tasks 0 and 2 rise by one for each merge in the frame of the release, and by one more when the
// new tile lands. A swipe that moves nothing brings no tile and so adds nothing.
TEST(BoardTasks, EveryMergeAndEveryNewTileCountsTheSummonTasks) {
    struct Case {
        const char* name;
        test::Tiles tiles;
        Counts added; // after the move, and once its new tile has landed
    };
    const std::vector<Case> cases = {
        {"one merge", {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2}},
        {"two merges", {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 3}},
        {"a slide", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1}},
        {"nothing moves", {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}},
        // At the cap (no stars: 8) the tiles merge without doubling and still count.
        {"the cap", {8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each case, with task 1 already collected and task 5 part way, to show
        // that the board changes neither.
        test::PlayBoard p({{"Task1", -1}, {"Task5", 7}, {"Stars", 0}});
        mt::Store& store = p.g.store();
        // The two opening tiles have counted already.
        EXPECT_EQ(store.getInt("Task0"), 2);
        EXPECT_EQ(store.getInt("Task2"), 2);
        p.setTiles(c.tiles);
        p.swipe(test::Dir::Right);
        EXPECT_EQ(store.getInt("Task0"), 2 + c.added.merge);
        EXPECT_EQ(store.getInt("Task2"), 2 + c.added.merge);
        // Twelve frames, enough for the new tile, which lands about 0.1 s after the move.
        p.g.seconds(0.2f);
        EXPECT_EQ(store.getInt("Task0"), 2 + c.added.spawn);
        EXPECT_EQ(store.getInt("Task2"), 2 + c.added.spawn);
        // Only the summon tasks count here, and a collected one stays collected.
        EXPECT_EQ(store.getInt("Task1"), -1);
        EXPECT_EQ(store.getInt("Task5"), 7);
        // These keys were never stored beforehand, so their absence shows that the board did not
        // write them at all.
        for (int n : {3, 4, 6, 7, 8})
            EXPECT_EQ(store.ints().count("Task" + std::to_string(n)), 0u) << n;
    }
}

TEST(BoardTasks, EveryCellCountsIntoTheScreensListAndTheHubShowsTheCount) {
    test::PlayBoard p;
    auto* list = p.g.world().findObjectOfType<Task_control>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Data_list.size(), static_cast<size_t>(game::kTaskCount));
    for (int n = 0; n < game::kTaskCount; ++n)
        EXPECT_EQ(list->Data_list[static_cast<size_t>(n)]->id, n);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(p.cell(k).Task, list) << k;
    // A play screen has nothing of the panel: no bars, buttons or labels to touch.
    EXPECT_EQ(p.g.world().find("Task_panel"), nullptr);

    // The top row merges its pair of 2s and the bottom row its pair of 4s, so one swipe gives two
    // merges.
    p.setTiles({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 4});
    p.swipe(test::Dir::Right);
    p.g.seconds(0.2f);
    int counted = p.g.store().getInt("Task0");
    // Two opening tiles, two merges and one new tile.
    EXPECT_EQ(counted, 2 + 2 + 1);

    registerTaskScreen(p.g.world(), defaultSpecs());
    p.g.open("Tasks");
    p.g.frames(1);
    mt::GameObject* rate = p.g.world().find("Rate_text_0");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->get<mt::TextLabel>()->text(), std::to_string(counted) + " / 5");
    auto* hub = p.g.world().findObjectOfType<Task_control>();
    // The count of 5 just meets the default target of 5, so the reward can be collected.
    EXPECT_TRUE(hub->Data_list[0]->Get_TaskButton->interactable);
}

} // namespace

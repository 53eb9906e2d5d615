// The hub's monster page: unlocking by stars, the summon, the card, the upgrade and its limits,
// the rank badge.
#include "assault/MonsterArr.h"
#include "assault/Monster_attack.h"
#include "board/PoolBoxEffect.h"
#include "hub/Button_Control.h"
#include "hub/M_button.h"
#include "hub/M_star_level.h"
#include "hub/Main_level_control.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubMonsters.h"
#include "services/Coin_Control.h"
#include "stage/ReStart_Control.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using game::Monster_attack;

// Kinds 0 and 1 are ready from the start, kind 2 waits for 10 stars, the others for more.
std::vector<game::HubKind> kinds() {
    std::vector<game::HubKind> out;
    for (int i = 0; i < 16; ++i) {
        int stars = i < 2 ? 0 : i == 2 ? 10 : 10 * i;
        out.push_back({stars});
    }
    return out;
}

// Both ends of a band belong to it: level 19 is still in the first one and level 20 opens the
// second.
const std::vector<game::HubRank> kRanks = {{0, 19}, {20, 49}, {50, 100}};

// The hub does not exist yet: a screen with its words, the audio players, a purse, the reset
// and the page.
void pageScreen(mt::World& w) {
    game::layout::languageManager(w, test::languageTable());
    game::layout::ensureAudioPlayers(w);
    // The purse is made before the page because the page's builder takes a reference to it.
    auto& coins = w.create("Coin_Control").add<game::Coin_Control>();
    mt::GameObject& mask = w.create("Fist_mask");
    mask.setActive(false);
    w.create("ReStart_Control").add<game::ReStart_Control>().Fist_mask = &mask;
    game::buildMonsterPage(w, coins, kinds(), kRanks, 200);
}

// A game of its own on the page, with `keys` stored first as stages would have.
void openPage(test::TestGame& game, const std::map<std::string, int>& keys = {}) {
    for (auto& [k, v] : keys)
        game.store().setInt(k, v);
    game.world().registerScreen("MonsterPage", pageScreen);
    game.open("MonsterPage");
}

class MonsterPage : public ::testing::Test {
  protected:
    test::TestGame g;

    // Only registers the screen. Opening is left to open(), so that a test can put its keys in the
    // store first.
    void SetUp() override { g.world().registerScreen("MonsterPage", pageScreen); }
    // Keys are stored before the hub opens, as stages would; the page is then opened.
    void open(const std::map<std::string, int>& keys = {}) {
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        g.open("MonsterPage");
        // The shakes start with the hub but move nothing before its first frame.
        built_ = g.world().frameCount();
        // The places at rest must be read before any frame runs, or a shake already under way
        // would be taken for the button's own place.
        for (int i = 0; i < 16; ++i)
            rest_[i] = button(i).gameObject().worldPosition();
        g.click("Monster_icon");
        g.frames(2);
        // Reading the sounds and the log empties them, so each test sees only what its own steps
        // cause.
        g.sounds();
        g.logLines();
    }
    // These helpers follow pointers from the one Button_Control in the world, so they may be used
    // only after open(). They look it up at each call and so also work after the screen is opened
    // again.
    game::Button_Control& control() { return *g.world().findObjectOfType<game::Button_Control>(); }
    Monster_attack& kind(int i) { return *control().M_date->M_array[i]; }
    game::M_button& button(int i) { return *control().Button_arr[i]; }
    game::Main_level_control& card() { return *control().InfoDisplay; }
    bool shown(const std::string& name) { return test::shown(g.world(), name); }
    std::string text(const std::string& name) {
        return g.world().find(name)->get<mt::TextLabel>()->text();
    }
    int key(const std::string& k) { return g.store().getInt(k); }
    void press(int i) {
        // Clicks by the object's name, as a player would, so a veil over the page can take the
        // press.
        g.click("Button_arr_" + std::to_string(i));
        g.frames(1);
    }
    // Lists the indexes whose object is shown, so one comparison proves both that the right one is
    // visible and that the others are not. For example {1} out of 16 means that only number 1
    // shows.
    std::vector<int> shownOf(const std::string& prefix, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            if (shown(prefix + std::to_string(i))) out.push_back(i);
        return out;
    }
    // How far button i strays from its place until the hub's frame `last`.
    float strayUntil(int i, unsigned last) {
        // Keeps the largest distance in x and y seen after any frame, not the last one, as a
        // shaking button can pass through its place. The given frame must still lie ahead: if it
        // has been reached, the loop does not run and the result is 0.
        float most = 0;
        while (g.world().frameCount() - built_ < last) {
            g.frames(1);
            mt::Vec3 d = button(i).gameObject().worldPosition() - rest_[i];
            most = std::max(most, std::hypot(d.x, d.y));
        }
        return most;
    }
    void skipUntil(unsigned frame) {
        while (g.world().frameCount() - built_ < frame)
            g.frames(1);
    }

    unsigned built_ = 0;
    std::array<mt::Vec3, 16> rest_{};
};

TEST_F(MonsterPage, AFreshStoreReadiesTheKindsWithoutStarsAndLocksTheRest) {
    open();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // The expected status comes from the same list the page was built from: 1 for ready, 0 for
        // locked. Unlocked is 2 and cannot occur here, as the store holds no unlocks.
        int expected = kinds()[i].M_Stars == 0 ? 1 : 0;
        EXPECT_EQ(kind(i).M_Status, expected);
        EXPECT_EQ(button(i).m_Status, expected);
        EXPECT_EQ(button(i).m_image->picture(), expected ? control().LockOn : control().Lock);
    }
    // Two kinds are waiting to be summoned, so the entry icon must show it.
    EXPECT_EQ(control().Monster_icon->picture(), control().Icon_readyunlock);
}

TEST_F(MonsterPage, AReadyButtonShakesOneSecondInThreeAndALockedOneStaysPut) {
    open();
    // Frames of the hub at 60 a second: a shake to 60, a pause to 180, a shake to 240.
    EXPECT_GT(strayUntil(0, 55), 0.01f);
    // The checks stay about two frames clear of each change at 60, 180 and 240, so a shift of one
    // frame does not matter.
    skipUntil(62);
    EXPECT_EQ(strayUntil(0, 178), 0.0f);
    skipUntil(182);
    EXPECT_GT(strayUntil(0, 238), 0.01f);
    // Kind 5 needs 50 stars and is locked. The stretch from 238 to 400 takes in the shake that a
    // ready button would begin at 360.
    EXPECT_EQ(strayUntil(5, 400), 0.0f);
}

TEST_F(MonsterPage, AKindIsReadyWhenTheStarsReachItsThreshold) {
    struct Case {
        int stars, status;
    };
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{29, 1}}) {
        SCOPED_TRACE(c.stars);
        test::TestGame game;
        game.store().setInt("Stars", c.stars);
        openPage(game);
        auto& ctl = *game.world().findObjectOfType<game::Button_Control>();
        EXPECT_EQ(ctl.M_date->M_array[2]->M_Status, c.status);
        EXPECT_EQ(ctl.Button_arr[2]->m_Status, c.status);
        EXPECT_EQ(ctl.M_date->M_array[3]->M_Status, c.stars >= 30 ? 1 : 0);
    }
}

TEST_F(MonsterPage, StoredUnlocksComeBackAndTheEntryIconSaysWhatWaits) {
    struct Case {
        int stars;
        std::map<std::string, int> unlocks;
        bool readyIcon; // else the unlocked look
    };
    // Kinds 0 and 1 are always ready or unlocked; all three unlocked leaves nothing to summon.
    const Case cases[] = {
        {0, {}, true},
        {0, {{"MonsterUnlock_0", 1}}, true},
        {10, {{"MonsterUnlock_0", 1}, {"MonsterUnlock_1", 1}, {"MonsterUnlock_2", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocks.size());
        test::TestGame game;
        game.store().setInt("Stars", c.stars);
        openPage(game, c.unlocks);
        auto& ctl = *game.world().findObjectOfType<game::Button_Control>();
        for (int i = 0; i < 3; ++i) {
            if (!c.unlocks.count("MonsterUnlock_" + std::to_string(i))) continue;
            EXPECT_EQ(ctl.Button_arr[i]->m_Status, 2) << i;
            EXPECT_EQ(ctl.Button_arr[i]->m_image->picture(), ctl.M_date->M_array[i]->Icon) << i;
        }
        EXPECT_EQ(ctl.Monster_icon->picture(),
                  c.readyIcon ? ctl.Icon_readyunlock : ctl.Icon_normal);
    }
}

TEST_F(MonsterPage, AfterTheFirstWinTheHubPointsAtAKindWaitingForItsSummon) {
    struct Case {
        const char* what;
        std::map<std::string, int> keys;
        bool pointer;
        const char* hint;
    };
    const char* ready = "點一下發亮的鎖，召喚新魔物！";
    const char* plain = "點一下魔物，看看牠的資料";
    const Case cases[] = {
        {"before any win", {}, false, ready},
        {"after the first win", {{"Pass_level", 1}}, true, ready},
        {"every kind the stars allow summoned",
         {{"Pass_level", 3}, {"MonsterUnlock_0", 1}, {"MonsterUnlock_1", 1}},
         false,
         plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame game;
        openPage(game, c.keys);
        EXPECT_EQ(test::shown(game.world(), "Ready_pointer"), c.pointer);
        EXPECT_EQ(game.world().find("Monster_grid_hint")->get<mt::TextLabel>()->text(), c.hint);
    }

    // The last kind waiting is summoned: the pointer goes and the hint says what a tap shows.
    open({{"Pass_level", 1}, {"MonsterUnlock_0", 1}});
    EXPECT_TRUE(shown("Ready_pointer"));
    press(1);
    EXPECT_FALSE(shown("Ready_pointer"));
    EXPECT_EQ(text("Monster_grid_hint"), plain);
}

TEST_F(MonsterPage, PressingAReadyKindSummonsItAndShowsItsCardAtItsStoredLevel) {
    // The level is stored while the kind is still only ready. The summon must show that level and
    // not start again from 0.
    open({{"Monster1_level", 7}});
    press(1);
    auto sounds = g.sounds();
    EXPECT_EQ(test::countOf(sounds, "beep-23"), 1);
    EXPECT_EQ(test::countOf(sounds, "shine_getMonster"), 1);
    EXPECT_EQ(test::countOf(g.logLines(), "播放昭幻動畫1"), 1);
    EXPECT_EQ(key("MonsterUnlock_1"), 1);
    EXPECT_EQ(kind(1).M_Status, 2);
    EXPECT_EQ(button(1).m_Status, 2);
    EXPECT_EQ(button(1).m_image->picture(), kind(1).Icon);
    // Kind 0 is still ready at this point, as the check after the next press shows. The summon
    // changes the icon without regard to other kinds that wait.
    EXPECT_EQ(control().Monster_icon->picture(), control().Icon_normal);

    EXPECT_EQ(shownOf("M_anim_", 16), std::vector<int>{1});
    EXPECT_TRUE(shown("Mask_call_system"));
    EXPECT_EQ(card().Monster_data, &kind(1));
    // Kind 1's name and card text from the language table.
    EXPECT_EQ(text("MonsterName"), "蝙蝠球");
    EXPECT_EQ(text("MonsterInfo"), "夜裡最會偷襲的小傢伙。");
    EXPECT_EQ(text("MonsterLevel"), "7");
    EXPECT_EQ(text("MonsterAtk"), "23"); // 3 * 7 + 2
    EXPECT_EQ(text("MonsterNeedCoins"), "880");
    // A summoned kind is shown by its own entry in this list, and the plain image stays hidden.
    EXPECT_EQ(shownOf("M_stay_array_", 16), std::vector<int>{1});
    EXPECT_FALSE(shown("MonsterImage"));
    EXPECT_TRUE(shown("M_nodate"));
    EXPECT_EQ(shownOf("Star_level_arr_", 3), std::vector<int>{0});

    // The veil takes every press while the summon plays, then lifts.
    press(0);
    // Still 1, so the press did not reach the button. Otherwise kind 0 would have been summoned
    // too.
    EXPECT_EQ(kind(0).M_Status, 1);
    // Long enough for the summon to end, after which the veil, the animation and its display must
    // all be gone.
    g.seconds(3.0f);
    EXPECT_FALSE(shown("Mask_call_system"));
    EXPECT_TRUE(shownOf("M_anim_", 16).empty());
    EXPECT_FALSE(shown("call_display"));
    // Summoned, it ends the shake it was in and shakes no more.
    skipUntil(62);
    // Frame 400 lies beyond 360, where the next shake of a ready button would start.
    EXPECT_EQ(strayUntil(1, 400), 0.0f);
}

TEST_F(MonsterPage, PressingAnUnlockedKindOnlyShowsItsCard) {
    open({{"MonsterUnlock_0", 1}, {"MonsterUnlock_1", 1}, {"Monster0_level", 3}});
    // Puts kind 0 on the card with its level 3, so the 0 expected below can only come from the
    // change to kind 1. The two calls that follow drop what this press caused.
    press(0);
    g.sounds();
    g.logLines();
    press(1);
    // The whole list is compared, so the summon's additional sound would fail here.
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"beep-23"});
    // Only the card's two texts looked up: no summon.
    EXPECT_EQ(g.logLines(), (std::vector<std::string>{"tw", "1", "成功設置字串:蝙蝠球", "tw", "1",
                                                      "成功設置字串:夜裡最會偷襲的小傢伙。"}));
    EXPECT_FALSE(shown("Mask_call_system"));
    EXPECT_EQ(card().Monster_data, &kind(1));
    EXPECT_EQ(text("MonsterLevel"), "0");
    EXPECT_EQ(shownOf("M_stay_array_", 16), std::vector<int>{1});
}

TEST_F(MonsterPage, PressingALockedKindShowsTheQuestionCardAndKeepsTheKindOnIt) {
    open({{"MonsterUnlock_0", 1}, {"Monster0_level", 3}});
    // Opening the page has already put the unlocked kind 0 on the card. That is the kind whose
    // figures must outlast this press.
    press(5);
    // These are fixed words and not entries of the language table.
    EXPECT_EQ(text("MonsterName"), "?????");
    EXPECT_EQ(text("MonsterInfo"), "??????????????");
    EXPECT_EQ(text("MonsterAtk"), "????");
    EXPECT_EQ(card().MonsterIcon->picture(), card().Question_icon);
    EXPECT_FALSE(shown("M_nodate"));
    // The picture and badge of the kind shown before must go, or the question card would still
    // display kind 0's.
    EXPECT_TRUE(shownOf("M_stay_array_", 16).empty());
    EXPECT_TRUE(shownOf("Star_level_arr_", 3).empty());
    // The level and cost keep the last known kind's figures, and so does the card's kind.
    EXPECT_EQ(text("MonsterLevel"), "3");
    EXPECT_EQ(card().Monster_data, &kind(0));
    EXPECT_EQ(kind(5).M_Status, 0);
}

// A ready kind is summoned by its button before it can be levelled: the page never opens on
// its card and its Upgrade.
TEST_F(MonsterPage, ThePageOpensOnTheNewestSummonedKindOrOnNone) {
    struct Case {
        const char* name;
        std::map<std::string, int> keys;
        int kind; // on the card, or -1 for the question card
    };
    const Case cases[] = {
        {"nothing summoned, two kinds ready", {}, -1},
        {"the first kind summoned, the second ready", {{"MonsterUnlock_0", 1}}, 0},
        {"two summoned", {{"MonsterUnlock_0", 1}, {"MonsterUnlock_1", 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame game;
        game.store().setInt("Coins", 100000);
        openPage(game, c.keys);
        game.click("Monster_icon");
        game.frames(2);
        auto& info = *game.world().findObjectOfType<game::Main_level_control>();
        EXPECT_EQ(test::shown(game.world(), "Level_button"), c.kind >= 0);
        EXPECT_EQ(test::shown(game.world(), "MonsterImage"), c.kind < 0);
        if (c.kind < 0) {
            EXPECT_EQ(info.Monster_data, nullptr);
            EXPECT_EQ(game.world().find("MonsterName")->get<mt::TextLabel>()->text(), "?????");
            game.click("Level_button");
            game.frames(2);
            EXPECT_EQ(game.store().getInt("Monster0_level"), 0);
            EXPECT_EQ(game.store().getInt("Coins"), 100000);
            continue;
        }
        auto* arr = game.world().findObjectOfType<game::Button_Control>()->M_date;
        EXPECT_EQ(info.Monster_data, arr->M_array[c.kind]);
    }
}

TEST_F(MonsterPage, ASummonedKindOffersItsUpgrade) {
    open({{"Coins", 1000}});
    ASSERT_FALSE(shown("Level_button"));
    press(0);
    g.seconds(3.1f);
    EXPECT_TRUE(shown("Level_button"));
    g.click("Level_button");
    g.frames(1);
    EXPECT_EQ(key("Monster0_level"), 1);
}

// The monster button shows when a summoned kind's next level is paid for: at once, after a summon,
// and no longer once an upgrade has spent the purse below every price.
TEST_F(MonsterPage, TheButtonShowsWhenAnUpgradeIsPaidFor) {
    struct Case {
        const char* what;
        std::map<std::string, int> keys;
        bool sign;
    };
    const Case cases[] = {
        {"no kind summoned", {{"Coins", 99999}}, false},
        {"a summoned kind and its price", {{"Coins", 100}, {"MonsterUnlock_0", 1}}, true},
        {"a coin short", {{"Coins", 99}, {"MonsterUnlock_0", 1}}, false},
        {"the kind at the top level",
         {{"Coins", 99999}, {"MonsterUnlock_0", 1}, {"Monster0_level", 100}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame game;
        openPage(game, c.keys);
        game.frames(1);
        EXPECT_EQ(test::shown(game.world(), "Upgrade_sign"), c.sign);
    }

    open({{"Coins", 150}});
    EXPECT_FALSE(shown("Upgrade_sign"));
    press(0);
    g.seconds(3.1f);
    EXPECT_TRUE(shown("Upgrade_sign")) << "a kind just summoned can be upgraded";
    g.click("Level_button");
    g.frames(1);
    ASSERT_EQ(key("Monster0_level"), 1);
    EXPECT_FALSE(shown("Upgrade_sign")) << "50 coins pay for no level";
}

TEST_F(MonsterPage, TheUpgradeSpendsTheCostOfTheCurrentLevelUpToOneHundred) {
    struct Case {
        int level, coins;
        int levelAfter, coinsAfter;
        const char* panel; // shown instead of an upgrade, or none
        const char* line;
    };
    const Case cases[] = {
        {0, 100, 1, 0, nullptr, nullptr},
        {99, 10000, 100, 0, nullptr, nullptr},
        {5, 599, 5, 599, "No_money", "You don't have enough Money!"},
        {100, 1000000, 100, 1000000, "Full_level", "over101"},
        // The coins are looked at first.
        {100, 0, 100, 0, "No_money", "You don't have enough Money!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.coins);
        test::TestGame game;
        game.store().setInt("MonsterUnlock_0", 1);
        game.store().setInt("Monster0_level", c.level);
        game.store().setInt("Coins", c.coins);
        openPage(game);
        game.click("Monster_icon");
        game.frames(2);
        game.sounds();
        game.logLines();
        game.click("Level_button");
        game.frames(70);
        EXPECT_EQ(game.store().getInt("Monster0_level"), c.levelAfter);
        EXPECT_EQ(game.store().getInt("Coins"), c.coinsAfter);
        auto* k = game.world().findObjectOfType<game::Button_Control>()->M_date->M_array[0];
        EXPECT_EQ(k->level, c.levelAfter);
        EXPECT_EQ(game.world().find("MonsterLevel")->get<mt::TextLabel>()->text(),
                  std::to_string(c.levelAfter));
        for (const char* panel : {"No_money", "Full_level"})
            EXPECT_EQ(test::shown(game.world(), panel), c.panel && std::string(c.panel) == panel)
                << panel;
        auto log = game.logLines();
        EXPECT_EQ(test::countOf(log, "You don't have enough Money!") +
                      test::countOf(log, "over101"),
                  c.line ? 1 : 0);
        if (c.line) {
            EXPECT_EQ(test::countOf(log, c.line), 1);
        }
        EXPECT_EQ(test::countOf(game.sounds(), "se_corvanet_onepoint17"), c.panel ? 0 : 1);
        // The purse's label counts down to what is left.
        auto* purse = game.world().findObjectOfType<game::Coin_Control>();
        EXPECT_EQ(purse->Score, c.coinsAfter);
    }
}

// Pressing on past what the purse pays is safe, as a player (or a script) who presses until
// the coins run out does: the levels paid for are bought, the rest buy nothing and take no
// coins, and once the panel is closed the page upgrades again.
TEST_F(MonsterPage, PressesPastThePurseBuyNothingMore) {
    struct Case {
        int coins, presses;
        int level, left; // levels 0 to 4 cost 100, 200, 300 and 400
    };
    const Case cases[] = {
        {1000, 10, 4, 0},
        {999, 10, 3, 399},
        {50, 3, 0, 50},
        {300, 2, 2, 0}, // the purse pays every press: no panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SCOPED_TRACE(c.presses);
        test::TestGame page;
        page.store().setInt("MonsterUnlock_0", 1);
        page.store().setInt("Coins", c.coins);
        openPage(page);
        page.click("Monster_icon");
        page.frames(2);
        for (int i = 0; i < c.presses; ++i)
            page.click("Level_button");
        EXPECT_EQ(page.store().getInt("Monster0_level"), c.level);
        EXPECT_EQ(page.store().getInt("Coins"), c.left);
        const bool refused = c.presses > c.level;
        EXPECT_EQ(test::shown(page.world(), "No_money"), refused);
        page.click("No_money_close");
        page.frames(1);
        EXPECT_FALSE(test::shown(page.world(), "No_money"));
        EXPECT_TRUE(test::shown(page.world(), "Monster_page"));
        EXPECT_EQ(page.world().find("MonsterLevel")->get<mt::TextLabel>()->text(),
                  std::to_string(c.level));
        page.store().setInt("Coins", 100000);
        page.click("Level_button");
        EXPECT_EQ(page.store().getInt("Monster0_level"), c.level + 1);
    }
}

TEST_F(MonsterPage, TheCardFollowsTheUpgradeIntoTheNextRank) {
    // Level 19 is the last of the first band, so a single upgrade moves the badge.
    open({{"MonsterUnlock_0", 1}, {"Monster0_level", 19}, {"Coins", 100000}});
    EXPECT_EQ(shownOf("Star_level_arr_", 3), std::vector<int>{0});
    g.click("Level_button");
    g.frames(1);
    EXPECT_EQ(text("MonsterLevel"), "20");
    // Kind 0's attack here is 2 * 20 + 1.
    EXPECT_EQ(text("MonsterAtk"), "41");
    EXPECT_EQ(text("MonsterNeedCoins"), "2100");
    EXPECT_EQ(shownOf("Star_level_arr_", 3), std::vector<int>{1});
    // The price paid is that of level 19, 2000 coins. The 2100 now on the card is the price of the
    // next step.
    EXPECT_EQ(key("Coins"), 100000 - 2000);
}

// A level gained is seen: a burst flares out of the kind's picture and the level's figure pops;
// an upgrade refused shows neither.
TEST_F(MonsterPage, AnUpgradeBurstsOutOfThePictureAndPopsTheLevel) {
    open({{"MonsterUnlock_0", 1}, {"Monster0_level", 3}, {"Coins", 100000}});
    ASSERT_NE(card().Level_burst, nullptr);
    const auto& bursts = card().Level_burst->BoxEffect_Pool;
    mt::GameObject& figure = *g.world().find("MonsterLevel");
    auto burning = [&] {
        int n = 0;
        for (auto* b : bursts)
            n += b->activeSelf();
        return n;
    };
    g.click("Level_button");
    ASSERT_EQ(burning(), 1);
    mt::Vec3 at = bursts[0]->worldPosition(), picture = card().Burst_at->worldPosition();
    EXPECT_NEAR(at.x, picture.x, 1e-4);
    EXPECT_NEAR(at.y, picture.y, 1e-4);
    EXPECT_GT(figure.localScale.x, 1.2f);
    g.click("Level_button"); // a second upgrade at once bursts again from the pool
    EXPECT_EQ(burning(), 2);
    g.seconds(1);
    EXPECT_EQ(burning(), 0);
    EXPECT_FLOAT_EQ(figure.localScale.x, 1);
    EXPECT_EQ(key("Monster0_level"), 5);
    g.store().setInt("Coins", 0);
    g.click("Level_button");
    EXPECT_TRUE(shown("No_money"));
    EXPECT_EQ(burning(), 0);
    EXPECT_FLOAT_EQ(figure.localScale.x, 1);
    EXPECT_EQ(bursts.size(), 2u);
}

TEST_F(MonsterPage, TheMessagePanelsSayWhatIsMissingAndClose) {
    // Level 4 asks for 500 coins and the store holds 120. The note must name both numbers.
    open({{"MonsterUnlock_0", 1}, {"Monster0_level", 4}, {"Coins", 120}});
    g.click("Level_button");
    g.frames(1);
    ASSERT_TRUE(shown("No_money"));
    std::string note = text("No_money_text");
    EXPECT_NE(note.find("金幣不夠了！"), std::string::npos);
    EXPECT_NE(note.find("500"), std::string::npos);
    EXPECT_NE(note.find("120"), std::string::npos);
    g.click("No_money_close");
    g.frames(1);
    EXPECT_FALSE(shown("No_money"));
    // Closing the message must leave the page beneath it open.
    EXPECT_TRUE(shown("Monster_page"));
    g.click("Monster_page_close");
    g.frames(1);
    EXPECT_FALSE(shown("Monster_page"));
    // Closing only hides the page, so the icon must be able to bring it back.
    g.click("Monster_icon");
    g.frames(1);
    EXPECT_TRUE(shown("Monster_page"));
}

TEST_F(MonsterPage, LevelsAndUnlocksSurviveTheNewGameReset) {
    open({{"Coins", 1000}, {"Stars_0", 3}});
    press(0);
    // The veil of the summon must have lifted, or it would take the click on the upgrade button.
    g.seconds(3.1f);
    g.click("Level_button");
    g.frames(1);
    // Stops the test if the upgrade did not happen, since there would then be no level for the
    // reset to spare.
    ASSERT_EQ(key("Monster0_level"), 1);
    g.world().findObjectOfType<game::ReStart_Control>()->RestartGame();
    g.frames(1);
    // The stage's stars are gone, which proves that the reset ran. Without this, the surviving
    // levels would prove nothing.
    ASSERT_EQ(key("Stars_0"), 0);
    // Opens the hub anew without writing keys, so the status and level below can come only from
    // what the reset left in the store.
    open();
    EXPECT_EQ(kind(0).M_Status, 2);
    EXPECT_EQ(kind(0).level, 1);
    EXPECT_EQ(text("MonsterLevel"), "1");
    EXPECT_EQ(text("MonsterAtk"), "3");
}

// ---------------------------------------------------------------- rank badge

TEST(RankBadge, TheFirstBandHoldingTheLevelShowsItsPicture) {
    struct Case {
        // Each band holds its lowest and highest level, both included.
        std::vector<mt::Vec2> bands;
        int level;
        int shown; // -1: none
    };
    const std::vector<mt::Vec2> three = {{0, 19}, {20, 49}, {50, 100}};
    // Levels 101 and -1 fall outside all three bands and light nothing. Where bands overlap, the
    // earlier one wins: 45 lies in both 0 to 50 and 40 to 100 and shows picture 0. The bands need
    // not be in rising order, as level 5 misses 10 to 20 and is found in the second.
    const Case cases[] = {
        {three, 19, 0},
        {three, 20, 1},
        {three, 100, 2},
        {three, 101, -1},
        {three, -1, -1},
        {{{0, 50}, {40, 100}}, 45, 0},
        {{{10, 20}, {0, 100}}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test::TestGame g;
        auto& rank = g.world().create("rank").add<game::M_star_level>();
        // Pictures and bands are matched by index, so one picture is made for each band.
        for (size_t i = 0; i < c.bands.size(); ++i)
            rank.Star_level_arr.push_back(&g.world().create("band_" + std::to_string(i)));
        rank.Range_arr = c.bands;
        rank.setStarLevel(c.level);
        // Every picture is checked, because choosing one must also hide the others.
        for (size_t i = 0; i < c.bands.size(); ++i)
            EXPECT_EQ(rank.Star_level_arr[i]->activeSelf(), static_cast<int>(i) == c.shown) << i;
        // After a level that lit a picture, cleaning must put it out again and leave none shown.
        rank.Clean();
        for (auto* obj : rank.Star_level_arr)
            EXPECT_FALSE(obj->activeSelf());
    }
}

} // namespace

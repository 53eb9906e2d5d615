// The item shop, the item bar of a play screen, the question panel and the four item effects.
#include "board/PoolBoxEffect.h"
#include "board/size_anim.h"
#include "items/item_control.h"
#include "platform/Picture.h"
#include "screens/Common.h"
#include "services/Coin_Control.h"
#include "support/ItemScreen.h"
#include "support/StageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using test::Board;
using test::ItemScreen;
using test::showBoard;

// The index 0 to 3 of an item is shared by these keys, the titles, the play screen's buttons and
// badges, and the arguments of buy and useItem. The keys name the stored counts, and the play
// screen's count labels go by the same names, so the order here must match the order of the item
// methods.
const char* kKeys[4] = {"ItemA", "ItemB", "ItemC", "ItemD"};
const char* kTitles[4] = {"時光回朔", "移形換位", "強力炸彈", "潘朵拉的盒子"};
const char* kInfoA = "回復上一個步驟";

// Compares whole lines, so "Num=2048" is found when it is a complete log line but not when it is
// part of a longer one.
bool contains(const std::vector<std::string>& lines, const std::string& s) {
    return std::find(lines.begin(), lines.end(), s) != lines.end();
}

// ---- The shop --------------------------------------------------------------------------------

// The hub does not exist yet: a bare panel with the shop's fields, buttons bound as the hub would.
void shopLayout(mt::World& w) {
    game::layout::languageManager(w, test::languageTable());
    game::layout::ensureAudioPlayers(w);
    auto& coins = w.create("Coins").add<game::Coin_Control>();
    mt::GameObject& panel = w.create("Shop");
    // Makes a label as a child of the panel and returns its address, so that it can be handed to
    // the shop's fields below. The label belongs to the world, not to this function.
    auto text = [&](const std::string& name) {
        return &w.create(name, &panel).add<mt::TextLabel>();
    };
    mt::TextLabel* counts[4] = {text("ItemA_text"), text("ItemB_text"), text("ItemC_text"),
                                text("ItemD_text")};
    mt::TextLabel* title = text("Item_title");
    mt::TextLabel* info = text("Item_info");
    mt::Button* buy[4];
    for (int i = 0; i < 4; ++i) {
        // Adding i to 'A' gives an int, so char() is needed to append a letter: i = 2 gives
        // "Buy_C". The click tests find the buttons by these names.
        mt::GameObject& b = w.create(std::string("Buy_") + char('A' + i), &panel);
        // Puts the four buttons at x = -3, -1, 1 and 3, so that they do not share one place.
        b.localPosition = {-3.0f + 2.0f * static_cast<float>(i), -2, 0};
        buy[i] = &b.add<mt::Button>();
    }
    // The control is added before its fields are filled, so it can use them from a later call at
    // the earliest. They are all set when this layout function returns.
    auto& shop = panel.add<game::item_control>();
    shop.ItemA_text = counts[0];
    shop.ItemB_text = counts[1];
    shop.ItemC_text = counts[2];
    shop.ItemD_text = counts[3];
    shop.Item_title = title;
    shop.Item_info = info;
    shop.Coin_system = &coins;
    shop.Buy_A = buy[0];
    shop.Buy_B = buy[1];
    shop.Buy_C = buy[2];
    shop.Buy_D = buy[3];
    // The handlers live on after this function returns. That works because shop is a reference to
    // the component in the world, so the capture refers to the component and not to a local
    // variable.
    buy[0]->bind([&shop] { shop.AdditemA(1); });
    buy[1]->bind([&shop] { shop.AdditemB(1); });
    buy[2]->bind([&shop] { shop.AdditemC(1); });
    buy[3]->bind([&shop] { shop.AdditemD(1); });
}

// A shop opened on a chosen balance, with the same count for the four items. It holds its own
// game, so every case that builds one starts from fresh storage.
struct Shop {
    // The balance and counts must be stored before open, because the shop sets its labels and
    // buttons from them when it opens. The component can be looked up only after open has run the
    // layout.
    explicit Shop(int32_t coins, int32_t eachCount = 0) {
        g.store().setInt("Coins", coins);
        for (auto* k : kKeys)
            g.store().setInt(k, eachCount);
        g.world().registerScreen("ShopTest", shopLayout);
        g.open("ShopTest");
        shop = g.world().find("Shop")->get<game::item_control>();
    }
    // Gives the four states in the order A to D, so that a test can compare them with one expected
    // row.
    std::array<bool, 4> buttons() const {
        return {shop->Buy_A->interactable, shop->Buy_B->interactable, shop->Buy_C->interactable,
                shop->Buy_D->interactable};
    }
    // Calls the shop's method directly, past the button, so a purchase can be tried even where the
    // button is locked. The item must be 0 to 3, as the table is indexed without a check.
    void buy(int item, int amount) {
        // A table of member pointers lets a case name its item by number. Its order must be that
        // of kKeys, or a case would buy one item and check the count of another.
        void (game::item_control::*ops[4])(int) = {
            &game::item_control::AdditemA, &game::item_control::AdditemB,
            &game::item_control::AdditemC, &game::item_control::AdditemD};
        (shop->*ops[item])(amount);
    }
    test::TestGame g;
    game::item_control* shop = nullptr;
};

// Checks both sides of each price. A and B open at 3000, C at 5000 and D at 10000, and one coin
// less leaves the button locked: 4999 opens A and B, 5000 adds C.
TEST(Shop, BuyButtonsFollowTheBalance) {
    struct Case {
        int32_t coins;
        std::array<bool, 4> on;
    };
    const std::vector<Case> cases = {
        {2999, {false, false, false, false}}, {3000, {true, true, false, false}},
        {4999, {true, true, false, false}},   {5000, {true, true, true, false}},
        {9999, {true, true, true, false}},    {10000, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Shop s(c.coins);
        EXPECT_EQ(s.buttons(), c.on);
    }
}

// Sets up the game by hand because the Shop helper gives the four items one common count.
// Different counts show that each label reads its own key.
TEST(Shop, OpensOnItemAWithTheStoredCounts) {
    test::TestGame g;
    g.store().setInt("Coins", 0);
    const int32_t counts[4] = {3, 0, 12, 7};
    for (int i = 0; i < 4; ++i)
        g.store().setInt(kKeys[i], counts[i]);
    g.world().registerScreen("ShopTest", shopLayout);
    g.open("ShopTest");
    auto* shop = g.world().find("Shop")->get<game::item_control>();
    EXPECT_EQ(shop->ItemA_text->text(), "3");
    EXPECT_EQ(shop->ItemB_text->text(), "0");
    EXPECT_EQ(shop->ItemC_text->text(), "12");
    EXPECT_EQ(shop->ItemD_text->text(), "7");
    EXPECT_EQ(shop->Item_title->text(), kTitles[0]);
    EXPECT_EQ(shop->Item_info->text(), kInfoA);
    // Opening plays exactly one sound, the same one that a purchase plays last when the
    // description goes back to item A.
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"beep-23"});
}

// A purchase takes the price once, adds the amount, refreshes label and buttons, and returns the
// description to item A. A refused one changes none of these and makes no sound.
TEST(Shop, Buying) {
    struct Case {
        const char* what;
        int32_t coins;
        int item;
        int amount;
        bool bought;
        int32_t coinsAfter;
        std::array<bool, 4> onAfter;
    };
    // The last column follows from the coins left over. D from 13000 leaves 3000, enough for A and
    // B; three A from 9999 leave 6999, which still opens C but not D.
    const std::vector<Case> cases = {
        {"A with exactly 3000", 3000, 0, 1, true, 0, {false, false, false, false}},
        {"B with exactly 3000", 3000, 1, 1, true, 0, {false, false, false, false}},
        {"C with exactly 5000", 5000, 2, 1, true, 0, {false, false, false, false}},
        {"D with 13000", 13000, 3, 1, true, 3000, {true, true, false, false}},
        // The price does not grow with the number one press buys.
        {"three A for one price", 9999, 0, 3, true, 6999, {true, true, true, false}},
        {"A with 2999", 2999, 0, 1, false, 2999, {false, false, false, false}},
        {"C with 4999", 4999, 2, 1, false, 4999, {true, true, false, false}},
        {"D with 9999", 9999, 3, 1, false, 9999, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop s(c.coins, 4);
        // Another item's description is up, so that the return to A shows.
        s.shop->itemD_data();
        // Throws away the sounds made so far, from the opening and from showing item D, so that
        // the check below hears the purchase alone.
        s.g.sounds();
        s.buy(c.item, c.amount);
        EXPECT_EQ(s.g.store().getInt("Coins"), c.coinsAfter);
        for (int i = 0; i < 4; ++i) {
            // Starting from 4, only the bought item grows: three A give 7 for item A and 4 for the
            // others. A refused purchase leaves the four counts at 4.
            int32_t want = 4 + (c.bought && i == c.item ? c.amount : 0);
            EXPECT_EQ(s.g.store().getInt(kKeys[i]), want) << kKeys[i];
        }
        mt::TextLabel* label[4] = {s.shop->ItemA_text, s.shop->ItemB_text, s.shop->ItemC_text,
                                   s.shop->ItemD_text};
        EXPECT_EQ(label[c.item]->text(), std::to_string(4 + (c.bought ? c.amount : 0)));
        EXPECT_EQ(s.buttons(), c.onAfter);
        // The description tells the two outcomes apart. Item D was put up before the press, so
        // item A's title means the shop refreshed, and item D's title means the refused press left
        // it alone.
        if (c.bought) {
            EXPECT_EQ(s.g.sounds(), (std::vector<std::string>{"button-3", "beep-23"}));
            EXPECT_EQ(s.shop->Item_title->text(), kTitles[0]);
            EXPECT_EQ(s.shop->Item_info->text(), kInfoA);
        } else {
            EXPECT_TRUE(s.g.sounds().empty());
            EXPECT_EQ(s.shop->Item_title->text(), kTitles[3]);
        }
    }
}

// Goes through the buttons themselves, unlike buy(). With 3000 coins C is locked, so its press
// costs nothing and adds nothing, while B takes the same press and spends the whole balance.
TEST(Shop, ALockedBuyButtonTakesNoPress) {
    Shop s(3000);
    s.g.sounds();
    s.g.click("Buy_C");
    EXPECT_EQ(s.g.store().getInt("ItemC"), 0);
    EXPECT_EQ(s.g.store().getInt("Coins"), 3000);
    s.g.click("Buy_B");
    EXPECT_EQ(s.g.store().getInt("ItemB"), 1);
    EXPECT_EQ(s.g.store().getInt("Coins"), 0);
}

// INT32_MAX - 1 plus 3 does not fit in the type, so the count must stop at INT32_MAX instead of
// wrapping to a negative number. The 20000 coins cover the price, so the purchase itself goes
// through.
TEST(Shop, ACountAtTheTopOfItsRangeStaysThere) {
    Shop s(20000, INT32_MAX - 1);
    s.buy(0, 3);
    EXPECT_EQ(s.g.store().getInt("ItemA"), INT32_MAX);
    EXPECT_EQ(s.shop->ItemA_text->text(), std::to_string(INT32_MAX));
}

// ---- The item bar --------------------------------------------------------------------------

std::string button(int i) {
    return "item_button_list_" + std::to_string(i);
}
// The spelling must stay as it is, since objects are looked up by name and this has to match the
// name on the screen.
std::string badge(int i) {
    return "Item_menberbg_list_" + std::to_string(i);
}

// Two conditions open a button: a first move that changed the board, and a count of at least 1.
// The counts 1, 0, 2, 0 leave buttons 0 and 2 open once that move is made.
TEST(ItemBar, LockedUntilTheFirstMoveThenByCount) {
    ItemScreen p({{"ItemA", 1}, {"ItemB", 0}, {"ItemC", 2}, {"ItemD", 0}});
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(p.locked(button(i))) << i;
    EXPECT_EQ(p.text("ItemC"), "2");

    // A swipe that moves nothing is not a first move.
    Board b{};
    // The board is stored row by row, four cells to a row, so cell 3 is the right end of the first
    // row. A tile there cannot go further right, and the swipe changes nothing.
    b[3] = 2;
    p.setTiles(b);
    p.g.swipe(1, 0);
    p.g.frames(20);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(p.locked(button(i))) << i;

    p.changingMove();
    const bool on[4] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!p.locked(button(i)), on[i]);
        EXPECT_EQ(p.shown(badge(i)), on[i]);
    }
}

// The count drops, the button locks and the badge goes as soon as the item is used, before any
// cell is tapped for a swap or a bomb. A fresh screen for each item keeps the other three counts
// at 1.
TEST(ItemBar, LastItemUsedLocksItsButtonAndHidesItsBadgeAtOnce) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kKeys[i]);
        ItemScreen p({{"ItemA", 1}, {"ItemB", 1}, {"ItemC", 1}, {"ItemD", 1}});
        p.changingMove();
        ASSERT_FALSE(p.locked(button(i)));
        p.useItem(i);
        EXPECT_EQ(p.get(kKeys[i]), 0);
        EXPECT_EQ(p.text(kKeys[i]), "0");
        EXPECT_TRUE(p.locked(button(i)));
        EXPECT_FALSE(p.shown(badge(i)));
        for (int j = 0; j < 4; ++j)
            if (j != i) {
                EXPECT_FALSE(p.locked(button(j))) << j;
            }
    }
}

// After an undo the button is locked by IsNoUndo, not by the count: two undos are left and the
// badge stays. The lock goes with the next swipe that changes the board, not with the next swipe
// of any kind.
TEST(ItemBar, UndoStaysLockedUntilTheNextMove) {
    ItemScreen p({{"ItemA", 3}});
    p.changingMove();
    p.useItem(0);
    EXPECT_EQ(p.get("ItemA"), 2);
    EXPECT_TRUE(p.bar->IsNoUndo);
    EXPECT_TRUE(p.locked(button(0)));
    EXPECT_TRUE(p.shown(badge(0)));

    // A swipe that changes nothing keeps it locked.
    Board b{};
    // Cell 15 is the right end of the last row, so the swipe to the right finds nothing to move.
    b[15] = 4;
    p.setTiles(b);
    p.g.swipe(1, 0);
    p.g.frames(20);
    EXPECT_TRUE(p.locked(button(0)));

    p.changingMove();
    EXPECT_FALSE(p.bar->IsNoUndo);
    EXPECT_FALSE(p.locked(button(0)));
}

// The roulette pays prize k + 1 as one item k. A one-entry list is handed back undrawn.
void winOnRoulette(ItemScreen& p, int item) {
    // The order matters. One frame runs after the timer is set, so that the flying object can
    // react before it is tapped, and the one-entry list must be in place before the roll is
    // pressed.
    p.fly->timer = 181;
    p.g.frames(1);
    p.tap("Fly_montser");
    // Prize numbers run one ahead of item numbers, so a bomb, item 2, needs prize 3.
    p.draw->RandomList = {{item + 1, 0}};
    p.g.click("Roll_Bonus");
    // Gives the roll time to finish before its window is closed. The callers check the count and
    // the button only after that.
    p.g.seconds(2.1f);
    p.g.click("Roll_anim_close");
}

// The screen starts with no items, so after the first move the locks come from the counts alone.
// One win must bring back the count, the button and the badge together, with no further move.
TEST(ItemBar, ARouletteWinUnlocksAnItemThatHadRunOut) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kKeys[i]);
        ItemScreen p;
        p.changingMove();
        ASSERT_TRUE(p.locked(button(i)));
        ASSERT_FALSE(p.shown(badge(i)));
        winOnRoulette(p, i);
        EXPECT_EQ(p.get(kKeys[i]), 1);
        EXPECT_EQ(p.text(kKeys[i]), "1");
        EXPECT_FALSE(p.locked(button(i)));
        EXPECT_TRUE(p.shown(badge(i)));
    }
}

// The last undo has been spent, which hid its badge. Winning one raises the count to 1, but
// IsNoUndo still holds, so button and badge stay as they were until the next move brings both
// back.
TEST(ItemBar, AWonUndoStaysLockedRightAfterAnUndo) {
    ItemScreen p({{"ItemA", 1}});
    p.changingMove();
    p.useItem(0);
    ASSERT_TRUE(p.bar->IsNoUndo);
    ASSERT_FALSE(p.shown(badge(0)));
    winOnRoulette(p, 0);
    EXPECT_EQ(p.get("ItemA"), 1);
    EXPECT_EQ(p.text("ItemA"), "1");
    EXPECT_TRUE(p.locked(button(0)));
    EXPECT_FALSE(p.shown(badge(0)));

    p.changingMove();
    EXPECT_FALSE(p.locked(button(0)));
    EXPECT_TRUE(p.shown(badge(0)));
}

// What the bar says over each button: the reason it is locked, or nothing when it can be used.
struct LockLook {
    // The first two say whether the lock and the reason are visible, and the string is the
    // reason's text. The default comparison takes in all three, so a hidden reason's text has to
    // be blanked before comparing.
    bool lock, reason;
    std::string why;
    bool operator==(const LockLook&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// LockLook. A failed comparison then prints readable fields and not raw bytes.
void PrintTo(const LockLook& l, std::ostream* os) {
    *os << "{lock " << l.lock << ", reason " << l.reason << " \"" << l.why << "\"}";
}

LockLook lockLook(ItemScreen& p, int i) {
    const std::string n = std::to_string(i);
    return {p.shown("item_lock_" + n), p.shown("item_reason_" + n), p.text("item_reason_" + n)};
}

TEST(ItemBar, ALockedButtonShowsALockAndWhyAnOpenOneShowsNeither) {
    const LockLook open{false, false, ""};
    auto locked = [](const char* why) { return LockLook{true, true, why}; };
    ItemScreen p({{"ItemA", 2}, {"ItemB", 0}, {"ItemC", 1}, {"ItemD", 3}});
    // Checks the four buttons at one moment of play. It also compares the lock picture with the
    // button's own state, so the picture cannot disagree with what a press would do.
    auto expectLooks = [&](const char* when, const std::array<LockLook, 4>& want) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 4; ++i) {
            LockLook got = lockLook(p, i);
            // The reason's text is only read while it shows.
            if (!got.reason) got.why = "";
            EXPECT_EQ(got, want[static_cast<size_t>(i)]) << "button " << i;
            EXPECT_EQ(got.lock, p.locked(button(i))) << "button " << i;
        }
    };
    // Item B has no count, and that reason wins over the one about the first move: it reads the
    // same before and after the move. The others have a count and wait for the move alone.
    expectLooks("before the first move",
                {locked("先走一步"), locked("數量不足"), locked("先走一步"), locked("先走一步")});
    p.changingMove();
    expectLooks("after it", {open, locked("數量不足"), open, open});
    p.useItem(0);
    expectLooks("right after an undo", {locked("尚無可悔"), locked("數量不足"), open, open});
    p.changingMove();
    expectLooks("after the next move", {open, locked("數量不足"), open, open});
    // Item C started with one, so this use empties it. The tap finishes the bomb and closes its
    // overlay, and the bar is then looked at with the board awake again.
    p.useItem(2);
    p.tapCell(0);
    expectLooks("the last bomb spent", {open, locked("數量不足"), locked("數量不足"), open});
    winOnRoulette(p, 1);
    expectLooks("a swap won", {open, open, locked("數量不足"), open});
}

// A swap is left half done with cell 0 chosen, and the undo button is pressed in between. The
// press must open no question and spend nothing, so that the second tap still completes the swap
// and moves the 8 from cell 0 to cell 3.
TEST(ItemBar, ShutWhileTheOverlayWaitsForACell) {
    ItemScreen p({{"ItemA", 1}, {"ItemB", 1}});
    p.changingMove();
    const Board tiles{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    p.setTiles(tiles);
    p.useItem(1);
    p.tapCell(0);
    // The undo would wake the board under the open overlay and leave the swap half made.
    p.g.click(button(0));
    EXPECT_FALSE(p.shown("Item_question"));
    EXPECT_EQ(p.get("ItemA"), 1);
    // The board has to stay asleep between the two taps. It wakes only when the second tap has
    // finished the swap.
    EXPECT_FALSE(p.board->enabled);
    p.tapCell(3);
    EXPECT_EQ(showBoard(p.tiles()), showBoard({0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    EXPECT_TRUE(p.board->enabled);
}

// A save may hold any count (an old or edited file): it saturates at the ends of its range as
// the coins do, and only a count of 1 or more is spent.
TEST(ItemBar, CountsStopAtTheEndsOfTheirRangeAndOnlyOneOrMoreIsSpent) {
    struct Case {
        int32_t stored;
        bool add;
        int32_t after;
    };
    // Adding stops at the top, where INT32_MAX stays as it is, but works from the very bottom,
    // where INT32_MIN becomes INT32_MIN + 1. Spending takes 1 down to 0 and leaves 0, -5 and
    // INT32_MIN untouched.
    const std::vector<Case> cases = {
        {INT32_MAX, true, INT32_MAX},
        {INT32_MAX - 1, true, INT32_MAX},
        {INT32_MIN, true, INT32_MIN + 1},
        {INT32_MAX, false, INT32_MAX - 1},
        {1, false, 0},
        {0, false, 0},
        {-5, false, -5},
        {INT32_MIN, false, INT32_MIN},
    };
    // Both tables follow the order of kKeys, so one index picks the method, the stored count, the
    // label and the button that belong together.
    void (game::Item_Display::*adds[4])() = {
        &game::Item_Display::Add_item_A, &game::Item_Display::Add_item_B,
        &game::Item_Display::Add_item_C, &game::Item_Display::Add_item_D};
    void (game::Item_Display::*spends[4])() = {
        &game::Item_Display::ReduceItem_A, &game::Item_Display::ReduceItem_B,
        &game::Item_Display::ReduceItem_C, &game::Item_Display::ReduceItem_D};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.add ? " + 1" : " spent"));
        ItemScreen p(
            {{"ItemA", c.stored}, {"ItemB", c.stored}, {"ItemC", c.stored}, {"ItemD", c.stored}});
        // Makes the first move, so that a button still locked below is locked by its count or by
        // IsNoUndo.
        p.changingMove();
        for (int i = 0; i < 4; ++i) {
            (p.bar->*(c.add ? adds : spends)[i])();
            EXPECT_EQ(p.get(kKeys[i]), c.after) << kKeys[i];
            EXPECT_EQ(p.text(kKeys[i]), std::to_string(c.after)) << kKeys[i];
            // Button 0 has a second reason to be locked. Spending an undo may leave IsNoUndo set,
            // so that flag is counted in even when the item has some left.
            EXPECT_EQ(p.locked(button(i)), c.after < 1 || (i == 0 && p.bar->IsNoUndo)) << i;
        }
    }
}

// Negative counts are treated like 0: no badge, a locked button and the reason for having none
// left. Only item C, at the top of the range, can be used.
TEST(ItemBar, ACountBelowOneLocksItsButtonAsNoneLeftAndCannotBeSpent) {
    ItemScreen p({{"ItemA", -3}, {"ItemB", INT32_MIN}, {"ItemC", INT32_MAX}, {"ItemD", 0}});
    const bool usable[4] = {false, false, true, false};
    // The badge follows the count even before the first move, while the button itself still waits
    // for that move.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.shown(badge(i)), usable[i]) << "before the first move, badge " << i;
    p.changingMove();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!p.locked(button(i)), usable[i]);
        EXPECT_EQ(p.shown(badge(i)), usable[i]);
        LockLook want = usable[i] ? LockLook{false, false, ""} : LockLook{true, true, "數量不足"};
        LockLook got = lockLook(p, i);
        if (!got.reason) got.why = "";
        EXPECT_EQ(got, want);
    }
    // Asked and confirmed all the same, an item with a count below 1 does nothing.
    const Board tiles{2, 4, 0, 0, 0, 8};
    // Item 2 is left out because it has a count to spend. The others are asked and confirmed
    // through the panel's own methods, which a locked button would not allow.
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        p.setTiles(tiles);
        p.asker->ItemQuestion_info(i);
        p.asker->ItemQuestion_yes();
        p.g.frames(2);
        EXPECT_EQ(p.tiles(), tiles);
        EXPECT_FALSE(p.overlay->gameObject().activeSelf());
        // Asking stops the board, so a confirmed item that does nothing must still wake it, or
        // play would stand still with no overlay to close.
        EXPECT_TRUE(p.board->enabled);
    }
    EXPECT_EQ(p.get("ItemA"), -3);
    EXPECT_EQ(p.get("ItemB"), INT32_MIN);
    EXPECT_EQ(p.get("ItemD"), 0);
}

// ---- The question panel ----------------------------------------------------------------------

TEST(ItemQuestion, AsksForEachItemAndStopsTheBoard) {
    const char* questions[4] = {
        "是否要使用時光回朔這個道具？",
        "是否要使用移形換位這個道具？\n需點擊兩個要交換的方格！",
        "是否要使用強力炸彈這個道具？\n請指定一個方塊內的魔物！",
        "是否要使用潘朵拉的盒子這個道具？\n有1/2的機率好運降臨！",
    };
    ItemScreen p;
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        // Switched back on for each item, so that the check below proves this very question
        // stopped the board and not the one before.
        p.board->enabled = true;
        p.asker->ItemQuestion_info(v);
        EXPECT_EQ(p.asker->item_info->text(), questions[v]);
        EXPECT_EQ(p.asker->cur_index, v);
        EXPECT_FALSE(p.board->enabled);
        EXPECT_EQ(p.g.sounds(), std::vector<std::string>{"button-3"});
    }
    // An unknown number is kept in cur_index and still stops the board, but the text stays that of
    // the last known item. That was item 3, where the loop above ended.
    for (int v : {4, -1, 100}) {
        SCOPED_TRACE(v);
        p.board->enabled = true;
        p.asker->ItemQuestion_info(v);
        EXPECT_EQ(p.asker->item_info->text(), questions[3]);
        EXPECT_EQ(p.asker->cur_index, v);
        EXPECT_FALSE(p.board->enabled);
    }
}

TEST(ItemQuestion, TheHeaderNamesTheItemWithItsIconAndWhatItDoes) {
    struct Case {
        int item;
        const char* title;
        const char* picture;
        const char* use;
    };
    // Title, picture and use text are listed per item, so a header that mixes parts of two items
    // fails on the part that does not belong.
    const std::vector<Case> cases = {
        {0, "時光回朔", "items/item_a", "回復上一個步驟"},
        {1, "移形換位", "items/item_b", "交換兩個在方格內的魔物"},
        {2, "強力炸彈", "items/item_c", "銷毀一個在方格內的魔物"},
        {3, "潘朵拉的盒子", "items/item_d", "全部重新洗牌，或幫一個魔物升級"},
    };
    ItemScreen p({{"ItemA", 1}, {"ItemB", 1}, {"ItemC", 1}, {"ItemD", 1}});
    p.changingMove();
    // Asked in an order that changes every part of the header from one item to the next.
    for (int order : {2, 0, 3, 1}) {
        const Case& c = cases[static_cast<size_t>(order)];
        SCOPED_TRACE(c.title);
        p.g.click(button(c.item));
        ASSERT_TRUE(p.shown("Item_question"));
        EXPECT_TRUE(p.shown("ItemQuestion_title"));
        EXPECT_EQ(p.text("ItemQuestion_title"), c.title);
        EXPECT_EQ(p.text("ItemQuestion_desc"), c.use);
        // The picture is tested for null before its name is read, so an icon without a picture
        // fails the test and does not crash it.
        const mt::Picture* icon = p.asker->ItemQuestion_icon->picture();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->name, c.picture);
        EXPECT_TRUE(p.shown("ItemQuestion_icon"));
        // Answers no, which closes the panel and leaves the counts alone, so the next item's
        // button can be pressed.
        p.g.click("Game_contuine");
    }
    // An unknown item leaves the last header as it was, as it does the question.
    p.asker->ItemQuestion_info(7);
    // The order above ends with item 1, so its title and icon are the ones that must still be up
    // after the unknown number.
    EXPECT_EQ(p.text("ItemQuestion_title"), cases[1].title);
    EXPECT_EQ(p.asker->ItemQuestion_icon->picture()->name, cases[1].picture);
}

// Confirming looks at the number that was asked, and 4 matches no item. No count, tile or overlay
// may change, although each item has one to spend.
TEST(ItemQuestion, YesOnAnUnknownItemDoesNothing) {
    ItemScreen p({{"ItemA", 1}, {"ItemB", 1}, {"ItemC", 1}, {"ItemD", 1}});
    Board b{2, 4, 0, 0, 0, 8};
    p.setTiles(b);
    p.asker->ItemQuestion_info(4);
    p.asker->ItemQuestion_yes();
    for (auto* k : kKeys)
        EXPECT_EQ(p.get(k), 1) << k;
    EXPECT_EQ(p.tiles(), b);
    EXPECT_FALSE(p.overlay->gameObject().activeSelf());
}

// The counts 1, 2, 3, 4 are all different, so a count changed or swapped by mistake would show.
// Answering no must close the panel, wake the board and spend nothing.
TEST(ItemQuestion, NoKeepsEveryCountAndRestartsTheBoard) {
    ItemScreen p({{"ItemA", 1}, {"ItemB", 2}, {"ItemC", 3}, {"ItemD", 4}});
    p.changingMove();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        p.g.click(button(i));
        ASSERT_TRUE(p.shown("Item_question"));
        ASSERT_FALSE(p.board->enabled);
        // Drops the sounds of opening the panel, so that what is heard next belongs to the answer
        // alone.
        p.g.sounds();
        p.g.click("Game_contuine");
        EXPECT_FALSE(p.shown("Item_question"));
        EXPECT_TRUE(p.board->enabled);
        EXPECT_EQ(p.heard(), std::vector<std::string>{"se_corvanet_se_switch02"});
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(p.get(kKeys[j]), j + 1) << kKeys[j];
    }
    // The board takes swipes again.
    Board b{};
    // A lone 2 at the left end of the first row has three empty cells to its right. A swipe to the
    // right must carry it to cell 3, which proves that the board listens again.
    b[0] = 2;
    p.setTiles(b);
    p.g.swipe(1, 0);
    EXPECT_EQ(p.tiles()[3], 2);
}

std::string showOf(int i) {
    return "ItemShow_arr_" + std::to_string(i);
}

// Uses item `i` through the panel and makes the taps its overlay waits for.
void useAndFinish(ItemScreen& p, int i) {
    // A swap needs two taps and a bomb one, while the undo is done at once. The box is not
    // finished here, as it may open a pick of its own, so callers pass 0, 1 or 2.
    p.useItem(i);
    if (i == 1) {
        p.tapCell(0);
        p.tapCell(1);
    }
    if (i == 2) p.tapCell(0);
}

// When the second item is used, 0.7 s after the first, the older picture must go at once. At 1.4 s
// the newer one must still show, and at 2.0 s, which is 1.3 s into its own time, it must be gone.
TEST(ItemQuestion, ANewerUsePictureTakesThePlaceOfTheOlderAtOnce) {
    struct Case {
        const char* what;
        int first, second;
    };
    // The last case uses the same picture twice. There the end of the first showing could hide the
    // second too early, which the check at 1.4 s would catch.
    const std::vector<Case> cases = {
        {"a swap, then a bomb", 1, 2},
        {"an undo, then a swap", 0, 1},
        {"a bomb, then another", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({{"ItemA", 2}, {"ItemB", 2}, {"ItemC", 2}});
        p.changingMove();
        useAndFinish(p, c.first);
        ASSERT_TRUE(p.shown(showOf(c.first)));
        p.g.seconds(0.7f);
        useAndFinish(p, c.second);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.shown(showOf(i)), i == c.second) << i;
        // Past the end of the first picture's time: the second keeps the whole of its own.
        p.g.seconds(0.7f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.shown(showOf(i)), i == c.second) << "later, " << i;
        p.g.seconds(0.6f);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(p.shown(showOf(i))) << "at the end, " << i;
    }
}

// ---- The effects ---------------------------------------------------------------------------

TEST(ItemEffects, UndoAfterAMergeRestoresTheValuesAndKeepsTheStep) {
    ItemScreen p({{"ItemA", 1}});
    p.changingMove();
    const Board before{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    p.setTiles(before);
    p.g.swipe(1, 0);
    // Lets the move finish before the values are noted, so that the undo starts from a settled
    // board.
    p.g.frames(20);
    ASSERT_EQ(p.tiles()[3], 4);
    int32_t steps = p.step->Cur_target;
    int32_t coins = p.get("Coins");

    p.useItem(0);
    EXPECT_EQ(showBoard(p.tiles()), showBoard(before));
    EXPECT_EQ(p.step->Cur_target, steps);
    EXPECT_EQ(p.get("Coins"), coins);
    EXPECT_TRUE(p.board->enabled);
    // Nothing is spawned for the undo itself.
    p.g.frames(20);
    EXPECT_EQ(showBoard(p.tiles()), showBoard(before));
}

// The item is paid for when the overlay opens, and the board sleeps until the second tap. The swap
// is no move: it counts no step, pays no coins and spawns no tile.
TEST(ItemEffects, Swap) {
    struct Case {
        const char* what;
        int first, second;
        Board before, after;
    };
    const Board tiles{8, 4, 0, 0, 0, 16, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0};
    // The second tap ends the swap whatever the two cells hold. Choosing cell 5 twice costs the
    // item and leaves the board as it was, and an empty cell may be the first or the second
    // choice.
    const std::vector<Case> cases = {
        {"a cell with itself", 5, 5, tiles, tiles},
        {"two tiles", 0, 1, tiles, {4, 8, 0, 0, 0, 16, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0}},
        {"a tile into an empty cell",
         0,
         15,
         tiles,
         {0, 4, 0, 0, 0, 16, 0, 0, 0, 0, -1, 0, 0, 0, 0, 8}},
        {"an empty cell first", 15, 5, tiles, {8, 4, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({{"ItemB", 2}});
        p.changingMove();
        p.setTiles(c.before);
        int32_t steps = p.step->Cur_target, coins = p.get("Coins");
        p.useItem(1);
        EXPECT_EQ(p.get("ItemB"), 1);
        EXPECT_TRUE(p.overlay->gameObject().activeSelf());
        EXPECT_FALSE(p.board->enabled);
        p.tapCell(c.first);
        // One tap is half a swap: the overlay waits for the second.
        EXPECT_TRUE(p.overlay->gameObject().activeSelf());
        EXPECT_EQ(p.tiles(), c.before);
        p.tapCell(c.second);
        EXPECT_EQ(showBoard(p.tiles()), showBoard(c.after));
        EXPECT_FALSE(p.overlay->gameObject().activeSelf());
        EXPECT_TRUE(p.board->enabled);
        // The list of chosen cells must be empty after a swap, or the next one would start with a
        // cell already picked.
        EXPECT_TRUE(p.overlay->btn_list.empty());
        // Gives a spawn or a late change time to show up before the board is compared again.
        p.g.frames(20);
        EXPECT_EQ(showBoard(p.tiles()), showBoard(c.after));
        EXPECT_EQ(p.step->Cur_target, steps);
        EXPECT_EQ(p.get("Coins"), coins);
    }
}

// The bomb clears whatever cell is tapped, special tiles included. Tapping an empty cell changes
// no tile, but the bomb is spent and the overlay closes all the same.
TEST(ItemEffects, Bomb) {
    struct Case {
        const char* what;
        int cell;
        Board after;
    };
    const Board tiles{8, 4, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32};
    const std::vector<Case> cases = {
        {"a tile", 15, {8, 4, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an empty cell", 7, tiles},
        {"a special tile", 5, {8, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({{"ItemC", 1}});
        p.changingMove();
        p.setTiles(tiles);
        p.useItem(2);
        EXPECT_EQ(p.get("ItemC"), 0);
        p.tapCell(c.cell);
        EXPECT_EQ(showBoard(p.tiles()), showBoard(c.after));
        EXPECT_FALSE(p.overlay->gameObject().activeSelf());
        EXPECT_TRUE(p.board->enabled);
    }
}

// The bomb is seen: a blast flares over its cell, the tile's own picture bursts in it, and the
// tiles beside it jolt. The blast comes from a pool and goes back when it has played.
TEST(ItemEffects, TheBombBlowsItsTileAwayWithABlast) {
    const Board tiles{8, 4, 0, 0, 0, -1, 0, 0, 0, 0, 0, 32, 0, 0, 2, 32};
    struct Case {
        const char* what;
        int cell;
        bool tile;
        std::vector<int> jolted;
    };
    // The last column holds the occupied cells next to the target. Cell 15 has 11 and 14; cell 7
    // has 3, 6 and 11, of which only 11 holds a tile; cell 5 has 1, 4, 6 and 9, of which only 1
    // does.
    const std::vector<Case> cases = {{"a tile", 15, true, {11, 14}},
                                     {"an empty cell", 7, false, {11}},
                                     {"a special tile", 5, true, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({{"ItemC", 2}});
        p.changingMove();
        p.setTiles(tiles);
        // Must be read before the bomb is used, because the cell is empty afterwards and its
        // picture could no longer be compared with the one in the blast.
        const mt::Picture* picture = p.board->NumberDisplay_arr[c.cell]->box_image->picture();
        p.useItem(2);
        p.tapCell(c.cell);
        ASSERT_NE(p.overlay->Blast, nullptr);
        // A reference and not a copy, so the size check after the second bomb sees the pool as it
        // is then.
        const auto& made = p.overlay->Blast->BoxEffect_Pool;
        ASSERT_EQ(made.size(), 1u);
        mt::GameObject& fx = *made[0];
        EXPECT_TRUE(fx.activeSelf());
        mt::Vec3 at = p.board->Number_arr[c.cell]->gameObject().worldPosition();
        EXPECT_NEAR(fx.worldPosition().x, at.x, 1e-4);
        EXPECT_NEAR(fx.worldPosition().y, at.y, 1e-4);
        mt::GameObject* tile = fx.findChild(game::Item_features::kBlastTile);
        ASSERT_NE(tile, nullptr);
        // The blast carries a picture of the destroyed tile only when there was one. An empty cell
        // gets the blast alone.
        EXPECT_EQ(tile->activeSelf(), c.tile);
        if (c.tile) {
            EXPECT_EQ(tile->get<mt::Sprite>()->picture(), picture);
        }
        // One frame lets the jolt begin, which shows as a scale above 1 on the neighbours.
        p.g.frames(1);
        for (int k : c.jolted) {
            EXPECT_GT(p.board->NumberDisplay_arr[k]->box_scale->gameObject().localScale.x, 1)
                << "cell " << k;
        }
        // By now the blast has played and switched itself off. That leaves it free for the second
        // bomb, which is why the pool still holds one object afterwards.
        p.g.seconds(0.7f);
        EXPECT_FALSE(fx.activeSelf());
        // A second bomb blows from the same blast.
        p.useItem(2);
        p.tapCell(0);
        EXPECT_EQ(made.size(), 1u);
        EXPECT_TRUE(fx.activeSelf());
    }
}

// The undo is seen going back: a swirl turns back over the board, and every tile it changed
// spins back into its cell; the tiles it left alone stay still.
TEST(ItemEffects, TheUndoRewindsTheBoard) {
    ItemScreen p({{"ItemA", 1}});
    p.changingMove();
    p.setTiles({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    p.g.swipe(1, 0);
    p.g.frames(20);
    // Taken after the move has settled, so it holds the merged 4 and whatever was spawned.
    // Comparing it with the board after the undo tells which cells changed.
    const Board after = p.tiles();
    p.useItem(0);
    const Board back = p.tiles();
    ASSERT_NE(p.overlay->Rewind, nullptr);
    ASSERT_EQ(p.overlay->Rewind->BoxEffect_Pool.size(), 1u);
    mt::GameObject& swirl = *p.overlay->Rewind->BoxEffect_Pool[0];
    EXPECT_TRUE(swirl.activeSelf());
    EXPECT_NEAR(swirl.worldPosition().y, game::GameControl::kCentre.y, 1e-4);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const game::NumberDisplay& d = *p.board->NumberDisplay_arr[k];
        // A changed cell spins only if the undo puts a tile back in it. Cell 3 loses its 4 and is
        // empty again, so it does not count, and the 4 in cell 15 was there before and after, so
        // it stays still.
        bool changed = back[k] != after[k] && back[k] != 0;
        EXPECT_EQ(d.enabled && d.Status == 2, changed);
        if (changed) {
            EXPECT_NE(d.gameObject().localRotation, 0);
            EXPECT_LT(d.gameObject().localScale.x, 1);
        }
    }
    // After 0.4 s the tiles must be upright and at full size, with nothing left over from the
    // spin. The swirl may run longer and is checked 0.2 s later.
    p.g.seconds(0.4f);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const game::NumberDisplay& d = *p.board->NumberDisplay_arr[k];
        EXPECT_EQ(d.gameObject().activeSelf(), back[k] != 0);
        EXPECT_FLOAT_EQ(d.gameObject().localRotation, 0);
        EXPECT_FLOAT_EQ(d.gameObject().localScale.x, 1);
    }
    p.g.seconds(0.2f);
    EXPECT_FALSE(swirl.activeSelf());
}

// Comparing sorted copies proves that no value is lost, doubled or changed, whatever the new
// places are. Special tiles and empty cells are dealt along with the others.
TEST(ItemEffects, ReshuffleDealsTheSameValuesAnywhere) {
    ItemScreen p;
    const Board mixed{2, 4, 0, 8, 0, 0, 2, 16, -1, 0, 0, 0, 0, 32, 0, -2};
    Board sorted = mixed;
    std::sort(sorted.begin(), sorted.end());
    std::set<int> landed;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        p.g.world().random().reseed(seed);
        p.setTiles(mixed);
        // Switched off first, so that finding the board awake afterwards shows that the reshuffle
        // itself woke it.
        p.board->enabled = false;
        p.overlay->Number_random();
        Board got = p.tiles();
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, sorted) << "seed " << seed;
        EXPECT_TRUE(p.board->enabled);

        // A single tile makes its landing place easy to read. Over the 400 seeds it must have
        // reached each of the 16 cells at least once, so no cell is closed to the deal.
        Board lone{};
        lone[0] = 64;
        p.setTiles(lone);
        p.overlay->Number_random();
        Board after = p.tiles();
        auto at = std::find(after.begin(), after.end(), 64);
        ASSERT_NE(at, after.end());
        ASSERT_EQ(std::count(after.begin(), after.end(), 0), 15);
        landed.insert(static_cast<int>(at - after.begin()));
    }
    // A set keeps one entry per place, so a size of 16 means that the whole board was reached.
    EXPECT_EQ(landed.size(), 16u);
}

// With 2000 seeds the tolerance of 0.05 allows 900 to 1100 openings. The seeds are fixed, so the
// count is the same on each run and the test does not fail by chance.
TEST(ItemEffects, PandoraBoxOpensTheLevelUpAboutHalfTheTime) {
    ItemScreen p;
    const Board tiles{2, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int runs = 2000;
    int opened = 0;
    for (uint32_t seed = 0; seed < static_cast<uint32_t>(runs); ++seed) {
        p.setTiles(tiles);
        p.board->enabled = false;
        // The seed is set right before the box is opened, so the box's choice comes from the start
        // of that seed's sequence.
        p.g.world().random().reseed(seed);
        p.overlay->Box();
        if (p.overlay->gameObject().activeSelf()) {
            ++opened;
            EXPECT_EQ(p.overlay->item_mode, 3);
            EXPECT_FALSE(p.board->enabled);
            // Closes the pick so that the next round starts without an overlay, since an open one
            // is what counts as a level-up here.
            p.overlay->close();
        } else {
            // The other half reshuffles at once and lets play go on.
            EXPECT_TRUE(p.board->enabled);
        }
    }
    EXPECT_NEAR(static_cast<double>(opened) / runs, 0.5, 0.05);
}

TEST(ItemEffects, PandoraBoxSaysWhichEffectItChose) {
    struct Case {
        const char* what;
        bool levelUp;
        const char* banner;
    };
    const std::vector<Case> cases = {
        {"level up", true, "潘朵拉：升級一隻魔物！"},
        {"reshuffle", false, "潘朵拉：全部重新洗牌！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({{"ItemD", 2}});
        p.changingMove();
        uint32_t seed = 0;
        // A fresh generator with the same seed gives the same first number as the world's after
        // reseeding. Above 0.5 means level-up, otherwise reshuffle, so the loop stops at the first
        // seed that gives the wanted effect.
        while ((mt::Random(seed).value() > 0.5f) != c.levelUp)
            ++seed;
        ASSERT_FALSE(p.shown("Pandora_text"));
        p.g.click("item_button_list_3");
        // Reseeded after the question has opened and just before yes, so that nothing drawn
        // earlier can use up the number that was looked for.
        p.g.world().random().reseed(seed);
        p.g.click("ItemQuestion_yes");
        ASSERT_EQ(p.overlay->gameObject().activeSelf(), c.levelUp);
        EXPECT_TRUE(p.shown("Pandora_text"));
        EXPECT_EQ(p.text("Pandora_text"), c.banner);
        // The banner must still show after 1.3 s and be gone after 1.6 s, which leaves room for
        // its exact end in between.
        p.g.seconds(1.3f);
        EXPECT_TRUE(p.shown("Pandora_text")) << "gone too soon";
        p.g.seconds(0.3f);
        EXPECT_FALSE(p.shown("Pandora_text")) << "stays too long";
    }
}

// The second box comes 1.0 s after the first. At 2.0 s the first banner's time has run out, but
// the second has had only 1.0 s and must still show; at 2.6 s it has had 1.6 s and must be gone.
TEST(ItemEffects, ASecondPandoraBannerGetsItsWholeTime) {
    ItemScreen p;
    uint32_t seed = 0;
    // Looks for a draw of 0.5 or less, the side on which no level-up opens, so no overlay stands
    // between the two boxes.
    while (mt::Random(seed).value() > 0.5f)
        ++seed;
    p.g.world().random().reseed(seed);
    p.overlay->Box();
    p.g.seconds(1.0f);
    p.g.world().random().reseed(seed);
    p.overlay->Box();
    // The first banner's end must not take the second one away.
    p.g.seconds(1.0f);
    EXPECT_TRUE(p.shown("Pandora_text"));
    p.g.seconds(0.6f);
    EXPECT_FALSE(p.shown("Pandora_text"));
}

TEST(ItemEffects, LevelUpDoublesATilePaysAndLogs) {
    ItemScreen p;
    const Board tiles{0, 0, 0, 0, 0, 0, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.setTiles(tiles);
    int32_t coins = p.get("Coins");
    p.overlay->Number_level_Up();
    // Empties the log, so that the line found below was written by this level-up.
    p.g.logLines();
    p.tapCell(6);
    EXPECT_EQ(p.tiles()[6], 2048);
    // The reward is 30 coins for each point of the new value: 30 times 2048 is 61440. The later
    // test with 8 growing to 16 pays 480 by the same rule.
    EXPECT_EQ(p.get("Coins") - coins, 61440);
    EXPECT_TRUE(contains(p.g.logLines(), "Num=2048"));
    EXPECT_FALSE(p.overlay->gameObject().activeSelf());
    EXPECT_TRUE(p.board->enabled);
    // A tile of the stage's own making does not end a stage without a target.
    EXPECT_FALSE(p.shown("Win_page"));
}

// Growing the 4 to 8 reaches this stage's target. The overlay closes as usual, but the board must
// not wake, or swipes would be taken between the win and the win page, which is checked 1.5 s
// later.
TEST(ItemEffects, ALevelUpThatWinsLeavesTheBoardAsleep) {
    ItemScreen p({}, "Play_1"); // won by an 8
    p.setTiles({0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    p.overlay->Number_level_Up();
    p.tapCell(6);
    EXPECT_EQ(p.tiles()[6], 8);
    EXPECT_FALSE(p.overlay->gameObject().activeSelf());
    EXPECT_FALSE(p.board->enabled) << "the overlay's close asks the judge first";
    p.g.seconds(1.5f);
    EXPECT_TRUE(p.shown("Win_page"));
}

// Empty cells and the negative special tiles cannot grow, so they get no visible button. A tap
// there must change nothing, pay nothing and leave the pick open, so that the player can still
// choose a tile that can grow.
TEST(ItemEffects, LevelUpIgnoresEmptyAndSpecialCells) {
    ItemScreen p;
    const Board tiles{0, -1, -2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.setTiles(tiles);
    int32_t coins = p.get("Coins");
    p.overlay->Number_level_Up();
    p.g.logLines();
    for (int cell : {0, 1, 2}) {
        SCOPED_TRACE(cell);
        EXPECT_FALSE(p.shown("btn_arr_" + std::to_string(cell))) << "offered a cell it refuses";
        p.tapCell(cell);
        EXPECT_EQ(p.tiles(), tiles);
        EXPECT_TRUE(p.overlay->gameObject().activeSelf());
        EXPECT_FALSE(p.board->enabled);
        EXPECT_EQ(p.get("Coins"), coins);
        // No level-up logged (the overlay's hint, starting, logs its words).
        for (const std::string& line : p.g.logLines())
            EXPECT_NE(line.rfind("Num=", 0), 0u) << line;
    }
    EXPECT_FALSE(p.shown("Win_page"));
    // The overlay still takes a monster.
    p.tapCell(3);
    EXPECT_EQ(p.tiles()[3], 16);
    EXPECT_EQ(p.get("Coins") - coins, 480);
    EXPECT_FALSE(p.overlay->gameObject().activeSelf());
}

// Plays the whole path: button, question, yes, then the pick. The count falls from 2 to 1 on yes;
// the tap on empty cell 0 keeps the pick open, and the tap on cell 5 turns 32 into 64 and ends it.
TEST(ItemEffects, PandoraBoxThroughThePanel) {
    ItemScreen p({{"ItemD", 2}});
    p.changingMove();
    const Board tiles{0, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.setTiles(tiles);
    // A seed whose first draw opens the level-up.
    uint32_t seed = 0;
    while (mt::Random(seed).value() <= 0.5f)
        ++seed;
    p.g.click("item_button_list_3");
    p.g.world().random().reseed(seed);
    p.g.click("ItemQuestion_yes");
    ASSERT_TRUE(p.overlay->gameObject().activeSelf());
    EXPECT_EQ(p.get("ItemD"), 1);
    p.tapCell(0);
    EXPECT_TRUE(p.overlay->gameObject().activeSelf());
    p.tapCell(5);
    EXPECT_EQ(p.tiles()[5], 64);
    EXPECT_FALSE(p.overlay->gameObject().activeSelf());
    EXPECT_TRUE(p.board->enabled);
}

// A seed whose first draw makes the box open the level-up.
uint32_t levelUpSeed() {
    // Tries seeds from 0 upwards on a fresh generator. The caller must reseed the world with the
    // result just before the box is opened, since an extra draw in between would change the
    // outcome.
    uint32_t seed = 0;
    while (mt::Random(seed).value() <= 0.5f)
        ++seed;
    return seed;
}

// The box is drawn where the level-up would open: it never offers a pick that cannot be made.
TEST(ItemEffects, PandoraBoxWithNoMonsterToGrow) {
    struct Case {
        const char* what;
        Board tiles;
        int32_t countAfter;
        const char* banner;
    };
    // Both boards are opened with a seed that would choose the level-up, yet neither has a tile
    // that can grow. With special tiles the box turns into a reshuffle and is spent, 2 to 1; on an
    // empty board the count stays at 2.
    const std::vector<Case> cases = {
        {"only special tiles: reshuffled",
         {0, -1, 0, 0, 0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         "潘朵拉：全部重新洗牌！"},
        {"an empty board: the box is kept", {}, 2, "盤面是空的，盒子先留著！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({{"ItemD", 2}});
        p.changingMove();
        p.setTiles(c.tiles);
        p.g.click("item_button_list_3");
        p.g.world().random().reseed(levelUpSeed());
        p.g.click("ItemQuestion_yes");
        EXPECT_FALSE(p.overlay->gameObject().activeSelf()) << "a level-up with nothing to grow";
        EXPECT_TRUE(p.board->enabled);
        EXPECT_EQ(p.get("ItemD"), c.countAfter);
        EXPECT_EQ(p.text("Pandora_text"), c.banner);
        // Sorted before comparing, because a reshuffle may move the special tiles but must keep
        // their values.
        Board after = p.tiles(), before = c.tiles;
        std::sort(after.begin(), after.end());
        std::sort(before.begin(), before.end());
        EXPECT_EQ(after, before);
    }
}

// Every overlay that waits for a cell can be left, by its button or by Escape: nothing on the
// board changes, the item goes back, the board takes swipes and the pause opens again.
TEST(ItemEffects, EveryPickOverlayHasAWayOut) {
    // tapsFirst separates giving up at once from giving up with one cell of a swap already chosen,
    // where the chosen cell has to be forgotten too.
    struct Case {
        const char* what;
        int item;
        const char* key;
        int tapsFirst; // cells tapped before giving up
    };
    const std::vector<Case> cases = {
        {"swap", 1, "ItemB", 0},
        {"swap after one cell", 1, "ItemB", 1},
        {"bomb", 2, "ItemC", 0},
        {"the box's level-up", 3, "ItemD", 0},
    };
    const Board tiles{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    for (bool byEscape : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byEscape ? ", by Escape" : ", by the button"));
            ItemScreen p({{c.key, 1}});
            p.changingMove();
            p.setTiles(tiles);
            p.g.click("item_button_list_" + std::to_string(c.item));
            // Only the box depends on this, since it must open its level-up for there to be a pick
            // to leave. The other items are run through the same steps.
            p.g.world().random().reseed(levelUpSeed());
            p.g.click("ItemQuestion_yes");
            ASSERT_TRUE(p.overlay->gameObject().activeSelf());
            // The count is already 0 while the pick is open, so the 1 found after leaving shows
            // that the item was given back and not merely left unspent.
            ASSERT_EQ(p.get(c.key), 0);
            for (int t = 0; t < c.tapsFirst; ++t)
                p.tapCell(0);
            // The key is pressed inside an engine step, so the overlay meets it as input during a
            // frame. The other way out presses the cancel button by name.
            if (byEscape)
                p.g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::Escape); });
            else
                p.g.click("Pick_cancel");
            EXPECT_FALSE(p.overlay->gameObject().activeSelf());
            EXPECT_TRUE(p.board->enabled);
            EXPECT_EQ(p.get(c.key), 1);
            EXPECT_EQ(showBoard(p.tiles()), showBoard(tiles));
            EXPECT_TRUE(p.overlay->btn_list.empty()) << "a half-made swap left behind";
            // The first Escape closes the pick and is not passed on to the pause. With the pick
            // gone, a new Escape opens the pause page, in the runs that left by the button as
            // well.
            p.g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::Escape); });
            EXPECT_TRUE(p.shown("Pause_page"));
        }
    }
}

} // namespace

// The turn cycle: reading a swipe, the delayed spawn, undo snapshots, the locked-board test.
#include "support/PlayBoard.h"

#include "platform/Input.h"
#include "platform/World.h"
#include "services/AudioControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::Dir;
using test::PlayBoard;
using test::Tiles;

// The screen point that the camera turns into exactly this world point, so bounds can be hit
// on the dot.
mt::Vec2 exactScreen(const mt::Camera& cam, float x, float y) {
    mt::Vec2 s = cam.worldToScreen({x, y, 0});
    for (int i = 0; i < 256 && cam.screenToWorld(s).x != x; ++i)
        s.x = std::nextafter(s.x, cam.screenToWorld(s).x < x ? INFINITY : -INFINITY);
    // Screen y grows downwards.
    for (int i = 0; i < 256 && cam.screenToWorld(s).y != y; ++i)
        s.y = std::nextafter(s.y, cam.screenToWorld(s).y < y ? -INFINITY : INFINITY);
    return s;
}

void press(PlayBoard& p, mt::Vec2 screen) {
    p.g.engine().step([&](mt::World& w) { w.input().pointerDown(screen); });
}

void release(PlayBoard& p, mt::Vec2 screen) {
    p.g.engine().step([&](mt::World& w) { w.input().pointerUp(screen); });
}

std::vector<int32_t> values(const Tiles& t) {
    return {t.begin(), t.end()};
}

// A lone 2 in the middle of the board: every direction moves it.
const Tiles kLoneTwo = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

struct PressCase {
    float x, y;
    bool read;
};

TEST(Swipe, OnlyPressesInsideTheBoardAreaCount) {
    const std::vector<PressCase> cases = {
        {-2.5f, 0, true},  {2.5f, 0, true},    {0, -3.2f, true},
        {0, 1.4f, true},   {3.0f, 0, false},   {-2.51f, 0, false},
        {2.51f, 0, false}, {0, -3.21f, false}, {0, 1.41f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        PlayBoard p;
        // A first move leaves something in the undo snapshot to be kept.
        p.setTiles(kLoneTwo);
        p.swipe(Dir::Left);
        p.g.frames(10);
        std::vector<int32_t> undo = p.board().Undo_List_a;
        p.setTiles(kLoneTwo);
        p.g.sounds();

        // 100 pixels a unit: every bound is then a pixel the camera maps onto it exactly.
        mt::Camera& cam = p.g.world().camera();
        cam.screenSize = {1000, 1000};
        mt::Vec2 at = exactScreen(cam, c.x, c.y);
        ASSERT_EQ(cam.screenToWorld(at).x, c.x);
        ASSERT_EQ(cam.screenToWorld(at).y, c.y);
        press(p, at);
        // Released on the board, to the right of the press.
        release(p, cam.worldToScreen({c.x + 1, c.y, 0}));
        if (c.read) {
            EXPECT_EQ(p.cell(7).Num, 2);
            EXPECT_EQ(p.board().Undo_List_a, values(kLoneTwo));
        } else {
            EXPECT_EQ(test::show(p.tiles()), test::show(kLoneTwo));
            EXPECT_EQ(p.board().Undo_List_a, undo);
            p.g.frames(10);
            EXPECT_EQ(p.nonEmpty(), 1);
            EXPECT_EQ(test::count(p.g.sounds(), "se_corvanet_system26"), 0);
        }
    }
}

struct DragCase {
    const char* name;
    mt::Vec2 offset; // screen pixels from the press, y down
    int lands;       // where the lone 2 of cell 5 ends
};

TEST(Swipe, TheLongerLegPicksTheDirection) {
    const std::vector<DragCase> cases = {
        {"a tap is no move", {0, 0}, 5},
        {"a finger's wobble is no move", {14, -12}, 5},
        {"just past the wobble is a swipe", {0, 28}, 13},
        {"equal legs count as vertical", {100, 100}, 13},
        {"a slightly wider leg is horizontal", {101, 100}, 7},
        {"up and to the left, taller", {-100, -101}, 1},
        {"up and to the left, wider", {-101, -100}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard p;
        p.setTiles(kLoneTwo);
        // The screen centre is the world origin, which lies on the board; both legs are then
        // computed from the same press with no rounding between them.
        mt::Vec2 centre = p.g.world().camera().worldToScreen({0, 0, 0});
        press(p, centre);
        release(p, {centre.x + c.offset.x, centre.y + c.offset.y});
        EXPECT_EQ(p.cell(c.lands).Num, 2);
        if (c.lands != 5) {
            EXPECT_EQ(p.cell(5).Num, 0);
        }
    }
}

TEST(Swipe, ArrowKeysSwipeTheBoard) {
    const std::vector<std::pair<mt::Key, int>> cases = {
        {mt::Key::Left, 4}, {mt::Key::Right, 7}, {mt::Key::Up, 1}, {mt::Key::Down, 13}};
    for (auto [key, lands] : cases) {
        SCOPED_TRACE(lands);
        PlayBoard p;
        p.setTiles(kLoneTwo);
        p.g.engine().step([key = key](mt::World& w) { w.input().keyDown(key); });
        EXPECT_EQ(p.cell(lands).Num, 2);
        EXPECT_EQ(p.cell(5).Num, 0);
    }
}

TEST(Spawn, ComesATenthOfASecondAfterTheMove) {
    PlayBoard p;
    p.setTiles(kLoneTwo);
    p.swipe(Dir::Right);
    ASSERT_EQ(p.nonEmpty(), 1);
    p.g.frames(5);
    EXPECT_EQ(p.nonEmpty(), 1);
    EXPECT_EQ(test::count(p.g.sounds(), "se_corvanet_system26"), 0);
    p.g.frames(2);
    EXPECT_EQ(p.nonEmpty(), 2);
    int spawned = -1;
    for (int k = 0; k < 16; ++k)
        if (k != 7 && p.cell(k).Num != 0) spawned = k;
    ASSERT_GE(spawned, 0);
    EXPECT_EQ(p.cell(spawned).Num, 2);
    auto effects = p.g.audio().takeEffects();
    int spawnSounds = 0;
    for (auto& e : effects)
        if (e.name == "se_corvanet_system26") {
            ++spawnSounds;
            EXPECT_NEAR(e.volume, 0.1f, 0.1f * game::kVolumeJitter);
        }
    EXPECT_EQ(spawnSounds, 1);
}

TEST(Spawn, WhileTheBoardIsStoppedAScheduledSpawnStillLands) {
    PlayBoard p;
    p.setTiles(kLoneTwo);
    p.swipe(Dir::Right);
    p.board().enabled = false;
    p.g.frames(7);
    EXPECT_EQ(p.nonEmpty(), 2);
}

struct OpeningCase {
    int endless;
    int32_t coins;
    int32_t coinsSum;
};

TEST(Opening, TwoTwosLandWithTwoSpawnSounds) {
    for (const auto& c : std::vector<OpeningCase>{{0, 20, 60}, {1, 0, 0}}) {
        SCOPED_TRACE(c.endless ? "endless" : "story");
        test::TestGame g;
        g.store().setInt("Limit_game", c.endless);
        g.open("Play_limit");
        auto* board = g.world().findObjectOfType<game::GameControl>();
        ASSERT_NE(board, nullptr);
        g.frames(10);
        int twos = 0, others = 0;
        for (auto* cell : board->Number_arr)
            (cell->Num == 2 ? twos : others) += cell->Num != 0;
        EXPECT_EQ(twos, 2);
        EXPECT_EQ(others, 0);
        int spawnSounds = 0;
        for (auto& e : g.audio().takeEffects())
            if (e.name == "se_corvanet_system26") {
                ++spawnSounds;
                EXPECT_NEAR(e.volume, 0.1f, 0.1f * game::kVolumeJitter);
            }
        EXPECT_EQ(spawnSounds, 2);
        EXPECT_EQ(g.store().getInt("Coins"), c.coins);
        EXPECT_EQ(board->coins_sum, c.coinsSum);
        // Neither spawn filled the board, so no locked-board test ran.
        for (auto& line : g.logLines())
            EXPECT_EQ(line.find(" over"), std::string::npos) << line;
    }
}

TEST(Spawn, PaysTenCoinsAndThirtyToTheStageTotalOutsideTheEndlessMode) {
    for (int endless : {0, 1}) {
        SCOPED_TRACE(endless);
        PlayBoard p({{"Limit_game", endless}});
        p.setTiles(kLoneTwo);
        int32_t coins = p.coins(), sum = p.board().coins_sum;
        p.swipe(Dir::Right);
        p.g.frames(7);
        EXPECT_EQ(p.coins() - coins, endless ? 0 : 10);
        EXPECT_EQ(p.board().coins_sum - sum, endless ? 0 : 30);
    }
}

TEST(Undo, AMoveThatChangesNothingPutsTheCommittedSnapshotBack) {
    PlayBoard p;
    const Tiles before = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    p.setTiles(before);
    p.swipe(Dir::Right);
    p.g.frames(10);
    // A board packed to the right, with one empty cell: a swipe right moves nothing.
    const Tiles packed = {0, 2, 4, 8, 2, 4, 8, 16, 4, 8, 16, 32, 8, 16, 32, 64};
    p.setTiles(packed);
    int32_t coins = p.coins();
    p.g.sounds();
    p.g.logLines();
    p.swipe(Dir::Right);
    EXPECT_FALSE(p.board().IsSpawn);
    EXPECT_EQ(p.board().Undo_List_a, values(before));
    p.g.frames(10);
    EXPECT_EQ(test::show(p.tiles()), test::show(packed));
    EXPECT_EQ(test::count(p.g.sounds(), "se_corvanet_system26"), 0);
    EXPECT_EQ(p.coins(), coins);
    // Not even the locked-board test ran, though one cell was left.
    auto log = p.g.logLines();
    EXPECT_EQ(test::count(log, "not over") + test::count(log, "is over"), 0);

    // The undo still goes back to before the last move that changed the board.
    p.board().undotimes();
    EXPECT_EQ(test::show(p.tiles()), test::show(before));
}

TEST(Undo, AfterAMergeTheTilesComeBackAndTheSpawnGoesButTheCoinsStay) {
    PlayBoard p({{"Stars", 24}});
    const Tiles before = {0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.setTiles(before);
    p.swipe(Dir::Right);
    p.g.frames(10);
    ASSERT_EQ(p.cell(7).Num, 4);
    ASSERT_EQ(p.nonEmpty(), 2);
    EXPECT_EQ(p.board().Undo_List_b, values(before));
    int32_t coins = p.coins();
    p.board().undotimes();
    EXPECT_EQ(test::show(p.tiles()), test::show(before));
    EXPECT_EQ(p.coins(), coins);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(p.visual(k).gameObject().activeSelf(), before[static_cast<size_t>(k)] != 0) << k;
}

TEST(Undo, ASecondSwipeInsideTheDelayCommitsItsOwnSnapshot) {
    PlayBoard p;
    const Tiles before = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.setTiles(before);
    p.swipe(Dir::Right); // 2 to cell 3
    Tiles afterFirst = p.tiles();
    p.swipe(Dir::Down); // before the first spawn lands
    p.g.frames(10);
    // Both moves spawned; the snapshot is the board before the second move.
    EXPECT_EQ(p.nonEmpty(), 3);
    EXPECT_EQ(p.board().Undo_List_a, values(afterFirst));
    EXPECT_EQ(p.board().Undo_List_b, values(afterFirst));
}

// After the move right, (0, 0) is the only empty cell; the spawn fills it with a 2.
struct LockCase {
    const char* name;
    Tiles board;
    std::vector<int> pinned; // cells whose tile may neither move nor take a merge
    bool over;
};

TEST(LockedBoard, IsTestedWhenTheSpawnFillsTheLastCell) {
    const std::vector<LockCase> cases = {
        {"no equal neighbours", {8, 8, 32, 64, 4, 8, 16, 2, 2, 4, 8, 16, 4, 2, 4, 2}, {}, true},
        {"an equal pair remains", {8, 8, 32, 64, 4, 8, 16, 2, 2, 4, 8, 16, 4, 2, 4, 16}, {}, false},
        {"a pair counts whatever its flags",
         {8, 8, 32, 64, 4, 8, 16, 2, 2, 4, 8, 16, 4, 2, 4, 16},
         {11, 15},
         false},
        {"special tiles never pair",
         {8, 8, 32, 64, 4, 8, 16, 2, 2, 4, 8, -1, 4, 2, 4, -1},
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard p({{"Stars", 24}});
        p.setTiles(c.board);
        for (int k : c.pinned) {
            p.cell(k).CanMove = false;
            p.cell(k).CanCombie = false;
        }
        p.swipe(Dir::Right);
        ASSERT_EQ(p.nonEmpty(), 15);
        p.g.frames(10);
        ASSERT_EQ(p.nonEmpty(), 16);
        EXPECT_EQ(p.cell(0).Num, 2);
        auto log = p.g.logLines();
        EXPECT_EQ(test::count(log, "is over"), c.over ? 1 : 0);
        EXPECT_EQ(test::count(log, "not over"), c.over ? 0 : 1);
        EXPECT_EQ(p.board().enabled, !c.over);
    }
}

TEST(Restart, AgainEmptiesTheBoardAndDealsTwoNewTwos) {
    PlayBoard p({{"Stars", 24}});
    p.setTiles({2, 4, 8, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    p.swipe(Dir::Left);
    p.g.frames(10);
    p.board().enabled = false;
    int32_t coins = p.coins(), sum = p.board().coins_sum;
    p.g.sounds();
    p.g.click("again");
    p.g.click("Confirm_yes"); // a board that has been played asks first
    EXPECT_EQ(p.nonEmpty(), 0);
    for (int k = 0; k < 16; ++k)
        EXPECT_FALSE(p.visual(k).gameObject().activeSelf()) << k;
    EXPECT_EQ(p.board().Undo_List_a, std::vector<int32_t>(16, 0));
    EXPECT_EQ(p.board().Undo_List_b, std::vector<int32_t>(16, 0));
    EXPECT_TRUE(p.board().enabled);
    p.g.frames(7);
    int twos = 0;
    for (int k = 0; k < 16; ++k)
        twos += p.cell(k).Num == 2;
    EXPECT_EQ(twos, 2);
    EXPECT_EQ(p.nonEmpty(), 2);
    EXPECT_EQ(test::count(p.g.sounds(), "se_corvanet_system26"), 2);
    // The stage's coin total is not reset by a new board.
    EXPECT_EQ(p.coins() - coins, 20);
    EXPECT_EQ(p.board().coins_sum - sum, 60);
}

} // namespace

// The tiles' visuals: spawn pop, slides, the merge pop and effects, pictures and the marker.
#include "support/PlayBoard.h"

#include "board/IconControl.h"
#include "board/PoolBoxEffect.h"
#include "board/size_anim.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Coin_flight.h"
#include "services/Flying_coin.h"

#include <gtest/gtest.h>

namespace {

using test::Dir;
using test::PlayBoard;
using test::Tiles;

// Dereferenced without a check, so the open screen must hold an `IconControl`.
const game::IconControl& icons(PlayBoard& p) {
    return *p.g.world().findObjectOfType<game::IconControl>();
}

// Pictures are compared by address, so a test asks for the very picture object that `IconControl`
// holds, not for one that looks alike.
const mt::Picture* pictureOf(PlayBoard& p, int k) {
    return p.visual(k).box_image->picture();
}

// A tile has two scales. The spawn pop grows the visual's own object, while the merge pop swells
// this inner box, so each test has to look at the right one.
mt::GameObject& box(PlayBoard& p, int k) {
    return p.visual(k).box_image->gameObject();
}

// Once every animation has ended, each visual shows its own cell and nothing else.
void expectDrawn(PlayBoard& p) {
    // Call it after enough frames for every slide and pop to end, as a visual that is still
    // `enabled` fails. The position check matters because a visual leaves its place during a slide
    // and must be back on its own cell afterwards. Hidden visuals are not checked further, since
    // what they last showed does not matter.
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE("cell " + std::to_string(k));
        game::NumberDisplay& v = p.visual(k);
        int32_t n = p.cell(k).Num;
        EXPECT_FALSE(v.enabled);
        EXPECT_EQ(v.gameObject().activeSelf(), n != 0);
        if (n == 0) continue;
        EXPECT_EQ(v.Txt->text(), n > 0 ? std::to_string(n) : "");
        EXPECT_EQ(v.gameObject().worldPosition(), p.cell(k).gameObject().worldPosition());
        EXPECT_EQ(v.gameObject().localScale, (mt::Vec3{1, 1, 1}));
    }
}

TEST(SpawnPop, GrowsAtItsCellThenShowsTheWeakestMonster) {
    // The high cap keeps the merge of the two 8s an ordinary one. Row 0 becomes "0 16 32 64", and
    // the other rows are full with no equal neighbours, so they stay put.
    PlayBoard p({{"Stars", 24}});
    // After the move the top-left cell is the only empty one, so the spawn lands there; its
    // visual last showed the 8 that merged away.
    p.setTiles({8, 8, 32, 64, 4, 8, 16, 2, 2, 4, 8, 16, 4, 2, 4, 16});
    p.swipe(Dir::Right);
    int frames = 0;
    // Steps one frame at a time to stop on the very frame the spawn lands, when the scale is still
    // 0. The limit of ten keeps a spawn that does not come from hanging the test.
    while (p.cell(0).Num == 0 && frames < 10) {
        p.g.frames(1);
        ++frames;
    }
    ASSERT_EQ(p.cell(0).Num, 2);
    game::NumberDisplay& v = p.visual(0);
    EXPECT_TRUE(v.gameObject().activeSelf());
    EXPECT_EQ(v.gameObject().localScale, (mt::Vec3{0, 0, 0}));
    EXPECT_EQ(v.gameObject().worldPosition(), p.cell(0).gameObject().worldPosition());
    EXPECT_EQ(v.Txt->text(), "2");
    EXPECT_EQ(pictureOf(p, 0), icons(p).GetSprite(0)) << "the pop shows the 2 from its first frame";

    float last = 0;
    for (int i = 0; i < 5; ++i) {
        p.g.frames(1);
        float s = v.gameObject().localScale.x;
        EXPECT_GT(s, last) << "frame " << i + 1;
        EXPECT_LT(s, 1.0f) << "frame " << i + 1;
        last = s;
    }
    // The pop grows by a sixth each frame, so five frames give 5/6. The sixth reaches full size,
    // and the next two frames together leave room for the visual to switch itself off.
    EXPECT_NEAR(last, 5.0f / 6, 1e-3f);
    p.g.frames(2);
    EXPECT_FALSE(v.enabled);
    EXPECT_EQ(v.gameObject().localScale, (mt::Vec3{1, 1, 1}));
    EXPECT_TRUE(v.gameObject().activeSelf());
    EXPECT_EQ(pictureOf(p, 0), icons(p).GetSprite(0));
}

TEST(Slide, AMergingPairSlidesToTheEdgeThenPops) {
    PlayBoard p;
    p.setTiles({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The positions are noted before the swipe, as the visuals must start from where the tiles
    // were although the cells already hold the new numbers.
    mt::Vec3 from0 = p.cell(0).gameObject().worldPosition();
    mt::Vec3 from1 = p.cell(1).gameObject().worldPosition();
    mt::Vec3 to = p.cell(3).gameObject().worldPosition();
    p.swipe(Dir::Right);
    // Both start where their tiles were; the merge target keeps its old look until they end.
    EXPECT_EQ(p.visual(0).StartPos, from0);
    EXPECT_EQ(p.visual(1).StartPos, from1);
    EXPECT_EQ(p.visual(0).EndPos, to);
    // Both visuals aim at cell 3: the 2 from cell 1 slides there and the 2 from cell 0 merges into
    // it. Cell 3 was empty, so its own visual stays hidden until they land.
    EXPECT_EQ(p.visual(0).Target, &p.cell(3));
    EXPECT_EQ(p.visual(1).Target, &p.cell(3));
    EXPECT_FALSE(p.visual(3).gameObject().activeSelf());

    p.g.frames(3);
    // Three frames in, both are strictly between start and end. The height equals the target's
    // because they move within one row.
    for (int k : {0, 1}) {
        mt::Vec3 at = p.visual(k).gameObject().worldPosition();
        EXPECT_GT(at.x, (k == 0 ? from0 : from1).x) << k;
        EXPECT_LT(at.x, to.x) << k;
        EXPECT_FLOAT_EQ(at.y, to.y) << k;
    }
    EXPECT_FALSE(p.visual(3).gameObject().activeSelf());

    // Counts on from the three frames already run, so the `EXPECT_LE` below limits the whole slide
    // to seven frames.
    int frames = 3;
    while (!p.visual(3).gameObject().activeSelf() && frames < 10) {
        p.g.frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 7);
    EXPECT_EQ(p.visual(3).Txt->text(), "4");
    EXPECT_EQ(pictureOf(p, 3), icons(p).GetSprite(1));
    for (int k : {0, 1}) {
        // Hidden, unless the spawn of this very frame popped a new 2 in there.
        bool popping = p.cell(k).Num == 2 && p.visual(k).Status == 1;
        EXPECT_TRUE(!p.visual(k).gameObject().activeSelf() || popping) << k;
    }

    // The pop: from 110 % back to 100 % in an eighth of a second.
    game::size_anim& pop = *p.visual(3).box_scale;
    EXPECT_TRUE(pop.enabled);
    // The first reading may already be a step below 110 %, so only a range is asked for. The small
    // margin allows for float rounding of 1.1.
    float s = box(p, 3).localScale.x;
    EXPECT_GT(s, 1.0f);
    EXPECT_LE(s, 1.1f + 1e-6f);
    // An eighth of a second is 7.5 frames. Six frames later the pop is still shrinking, and after
    // two more it has ended at exactly 1.
    p.g.frames(6);
    EXPECT_TRUE(pop.enabled);
    EXPECT_GT(box(p, 3).localScale.x, 1.0f);
    EXPECT_LT(box(p, 3).localScale.x, s);
    p.g.frames(2);
    EXPECT_FALSE(pop.enabled);
    EXPECT_EQ(box(p, 3).localScale, (mt::Vec3{1, 1, 1}));
    // Eight per second is the same eighth of a second, and the pop has to leave its speed as it
    // was for the next merge.
    EXPECT_FLOAT_EQ(pop.speed, 8);

    p.g.frames(10);
    expectDrawn(p);
}

TEST(Slide, APlainSlideDoesNotPop) {
    PlayBoard p;
    p.setTiles({0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    p.swipe(Dir::Right);
    // Seven frames are the longest slide allowed above, so a pop started by the landing would
    // still be running at this point.
    p.g.frames(7);
    EXPECT_TRUE(p.visual(7).gameObject().activeSelf());
    EXPECT_FALSE(p.visual(7).box_scale->enabled);
    EXPECT_EQ(box(p, 7).localScale, (mt::Vec3{1, 1, 1}));
}

struct CrossCase {
    const char* name;
    Dir dir;
    Tiles before;
    int cell;
    int32_t shows;
};

// The visual of such a cell has two jobs at once: carrying its old tile away and showing the new
// one. In {2, 0, 4, 0} the 4 leaves cell 2 for cell 3 while the 2 arrives in cell 2. If the
// leaving visual hid itself at its end without regard to the arrival, the 2 would vanish.
TEST(Slide, ACellWhoseTileLeavesAsAnotherArrivesShowsTheArrival) {
    const std::vector<CrossCase> cases = {
        {"the arriving visual ends first",
         Dir::Right,
         {2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         2,
         2},
        {"the leaving visual ends first",
         Dir::Left,
         {0, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         2},
        {"two arrive, one of them merging",
         Dir::Right,
         {2, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         2,
         4},
        {"down a column", Dir::Down, {2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, 8, 2},
        {"up a column", Dir::Up, {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard p;
        p.setTiles(c.before);
        p.swipe(c.dir);
        // The cells are final as soon as the swipe returns. A wrong number here is a fault of the
        // merge rule, and the checks on the visual would mean nothing.
        ASSERT_EQ(p.cell(c.cell).Num, c.shows);
        p.g.frames(8);
        game::NumberDisplay& v = p.visual(c.cell);
        EXPECT_TRUE(v.gameObject().activeSelf());
        EXPECT_EQ(v.Txt->text(), std::to_string(c.shows));
        EXPECT_EQ(v.gameObject().worldPosition(), p.cell(c.cell).gameObject().worldPosition());
        p.g.frames(10);
        expectDrawn(p);
    }
}

struct QuickCase {
    const char* name;
    std::vector<mt::Key> keys; // one a frame
};

TEST(Slide, SwipesFasterThanTheSlideStillShowEveryTile) {

    const std::vector<QuickCase> cases = {
        {"there and back", {mt::Key::Right, mt::Key::Left}},
        {"round the corner", {mt::Key::Right, mt::Key::Down}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard p;
        p.setTiles({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        for (mt::Key key : c.keys)
            p.g.engine().step([key](mt::World& w) { w.input().keyDown(key); });
        p.g.frames(20);
        // The spawns may land anywhere, so no fixed board is expected; each visual is compared
        // with whatever its cell holds now.
        expectDrawn(p);
    }
}

TEST(Pictures, ByTileValue) {
    PlayBoard p;
    const game::IconControl& ic = icons(p);
    const std::vector<std::pair<int32_t, const mt::Picture*>> cases = {
        {-1, ic.Icon_stay},  {-2, ic.Icon_Move},     {2, ic.Icon_arr[0]},
        {4, ic.Icon_arr[1]}, {1024, ic.Icon_arr[9]}, {65536, ic.Icon_arr[15]},
    };
    // A missing picture would be null on both sides of the comparison below and pass, so the two
    // special ones are checked first.
    ASSERT_NE(ic.Icon_stay, nullptr);
    ASSERT_NE(ic.Icon_Move, nullptr);
    for (auto [value, picture] : cases) {
        SCOPED_TRACE(value);
        Tiles t{};
        t[6] = value;
        // A fresh board with one tile in cell 6 for each value, so the same visual has to switch
        // picture and text from case to case, including from a special tile back to a number.
        p.setTiles(t);
        EXPECT_TRUE(p.visual(6).gameObject().activeSelf());
        EXPECT_EQ(pictureOf(p, 6), picture);
        // A special tile says what it is by its picture alone.
        EXPECT_EQ(p.visual(6).Txt->text(), value > 0 ? std::to_string(value) : "");
    }
    // Sixteen monster pictures, all different.
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            EXPECT_NE(ic.Icon_arr[i], ic.Icon_arr[j]) << i << " " << j;
}

struct MarkerCase {
    const char* name;
    Tiles before;
    int marked;
    int lands;
};

TEST(Marker, GoesWhenTheCellsTileChanges) {
    const std::vector<MarkerCase> cases = {
        {"a tile merges into the marked cell",
         {2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         3,
         3},
        {"the marked tile slides away", {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard p;
        p.setTiles(c.before);
        // The flag alone does not draw anything, so `ShowNum` is called to bring the marker up,
        // and the check after it proves that there is something to lose.
        p.cell(c.marked).Buff = true;
        p.visual(c.marked).ShowNum();
        EXPECT_TRUE(p.visual(c.marked).box_buff->activeSelf());
        p.swipe(Dir::Right);
        // The flag is gone as soon as the swipe returns, and it does not travel: a marked tile
        // sliding from cell 4 to 7 arrives unmarked. The drawn marker is checked after the slide
        // has ended.
        EXPECT_FALSE(p.cell(c.marked).Buff);
        EXPECT_FALSE(p.cell(c.lands).Buff);
        p.g.frames(8);
        EXPECT_TRUE(p.visual(c.lands).gameObject().activeSelf());
        EXPECT_FALSE(p.visual(c.lands).box_buff->activeSelf());
    }
}

TEST(Marker, StaysWhileTheTileStays) {
    PlayBoard p;
    p.setTiles({0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    p.cell(3).Buff = true;
    p.visual(3).ShowNum();
    // The 4 is already at the right edge with nothing to merge with, so its flags must survive the
    // redraw.
    p.swipe(Dir::Right); // nothing moves; the walk only redraws
    p.g.frames(8);
    EXPECT_TRUE(p.cell(3).Buff);
    EXPECT_TRUE(p.visual(3).box_buff->activeSelf());
}

TEST(MergeEffects, ThePoolGrowsOnlyToTheMostPlayingAtOnce) {
    PlayBoard p;
    // The board's own pool of merge effects, not the screen's other effect pools.
    auto& pool = *p.board().Pool_Box_Effect;
    ASSERT_TRUE(pool.BoxEffect_Pool.empty());

    p.setTiles({2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    p.swipe(Dir::Right);
    // Two merges in one swipe need two effects at the same time, so the empty pool makes two. They
    // come in row order: cell 3 first, then cell 7.
    ASSERT_EQ(pool.BoxEffect_Pool.size(), 2u);
    mt::GameObject* first = pool.BoxEffect_Pool[0];
    mt::GameObject* second = pool.BoxEffect_Pool[1];
    EXPECT_NE(first, second);
    // The pool hands out copies; `Box_effect` is the pattern they are made from and stays inactive
    // throughout.
    EXPECT_NE(first, pool.Box_effect);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(first->worldPosition(), p.cell(3).gameObject().worldPosition());
    EXPECT_EQ(second->worldPosition(), p.cell(7).gameObject().worldPosition());

    // The effect's own animation hands it back when it has played.
    p.g.seconds(0.6f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());

    p.setTiles({0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0});
    p.swipe(Dir::Right);
    // One merge finds both effects free again and takes the first, moved to cell 11. The size
    // staying at 2 shows that it was reused and not made anew.
    ASSERT_EQ(pool.BoxEffect_Pool.size(), 2u);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(first->worldPosition(), p.cell(11).gameObject().worldPosition());
    EXPECT_FALSE(pool.Box_effect->activeSelf());
}

// A merge's coins are seen going into the purse: they spring out of the merged cell, fly to the
// purse's coin, and it swells as each arrives. A spawn's coins fly nowhere.
TEST(MergeEffects, AMergesCoinsFlyFromItsCellToThePurse) {
    for (mt::Vec2 screen : {mt::Vec2{1280, 720}, mt::Vec2{390, 844}}) {
        SCOPED_TRACE(screen.x);
        // Uses `TestGame` directly because the screen size has to be set before "Play_5" opens.
        // One size is wide and one tall, so the flight must find the purse in both layouts.
        test::TestGame g;
        g.store().setInt("Stars", 24);
        g.world().camera().screenSize = screen;
        g.open("Play_5");
        g.seconds(1);
        auto& flight = *g.world().findObjectOfType<game::Coin_flight>();
        const auto& coins = flight.Coins->BoxEffect_Pool;
        // Looks at the pool afresh on each call. `coins` is a reference, so coins added to the
        // pool later are seen too.
        auto flying = [&] {
            std::vector<mt::GameObject*> out;
            for (auto* c : coins)
                if (c->activeSelf()) out.push_back(c);
            return out;
        };
        EXPECT_TRUE(flying().empty()) << "the opening spawns pay no flight";
        auto* board = g.world().findObjectOfType<game::GameControl>();
        // Clears the opening spawns along with everything else, leaving a single pair. 64 + 64
        // makes 128, which pays 1280, the amount given to `coinsFor`.
        for (int k = 0; k < 16; ++k)
            board->Number_arr[k]->SetNum(k < 2 ? 64 : 0);
        for (auto* d : board->NumberDisplay_arr)
            d->ShowNum();
        g.swipe(1, 0);
        // Taken before any frame runs, while the coins are still at the merged cell.
        auto sent = flying();
        ASSERT_EQ(static_cast<int>(sent.size()), game::Coin_flight::coinsFor(1280));
        const mt::Vec3 cell = board->Number_arr[3]->gameObject().worldPosition();
        for (auto* c : sent) {
            // Out of the cell, springing no farther than the spread.
            EXPECT_NEAR(c->worldPosition().x, cell.x, game::Coin_flight::kSpread);
            EXPECT_NEAR(c->worldPosition().y, cell.y, game::Coin_flight::kSpread + 0.2f);
        }
        mt::GameObject& purse = *flight.Purse;
        const mt::Vec3 rest = purse.localScale, to = purse.worldPosition();
        float swell = 0, nearest = 1e9f;
        for (int f = 0; f < 60; ++f) {
            // Measured before each step, because a coin that has arrived is switched off and no
            // longer listed. Measuring only afterwards could miss its closest point.
            for (auto* c : flying())
                nearest = std::min(
                    nearest, std::hypot(c->worldPosition().x - to.x, c->worldPosition().y - to.y));
            g.frames(1);
            // Taken as a ratio to the resting scale, which need not be 1 and may differ between
            // the two layouts.
            swell = std::max(swell, purse.localScale.x / rest.x);
        }
        EXPECT_LT(nearest, 0.3f) << "they reach the purse";
        EXPECT_GT(swell, 1.2f) << "and it swells";
        EXPECT_TRUE(flying().empty());
        // Compared exactly: the swelling must end on the very scale it began with, or the purse
        // would creep in size from merge to merge.
        EXPECT_EQ(purse.localScale, rest);
        // The next merge's coins come from the same pool.
        const size_t made = coins.size();
        // The 128 in cell 3 and the spawn remain, but they cannot disturb the count. The two 4s
        // are neighbours wherever the spawn went, and make one 8 that pays 80.
        board->Number_arr[0]->SetNum(4);
        board->Number_arr[1]->SetNum(4);
        g.swipe(1, 0);
        EXPECT_EQ(static_cast<int>(flying().size()), game::Coin_flight::coinsFor(80));
        EXPECT_EQ(coins.size(), made);
    }
}

} // namespace

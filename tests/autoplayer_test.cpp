// The careful player reads the board and plays it by the rule the board applies, and it knows
// the town by what it sees of it.
#include "app/Autoplayer.h"
#include "support/PlayBoard.h"

#include "assault/HP_control.h"
#include "assault/tower_control.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "stage/PassControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::autoplayer::Board;
using test::Dir;
using test::PlayBoard;
using test::Tiles;

struct Preset {
    int cell;
    bool canMove, canCombie;
};

struct CopyCase {
    const char* name;
    int stars;
    Tiles tiles;
    std::vector<Preset> presets; // restrictions as stage data gives them
};

// A move the player reads and plans must be the board's move, or it plans on a board that is not
// there.
TEST(Autoplayer, ItsMoveIsTheBoardsMove) {
    const std::vector<CopyCase> cases = {
        {"pairs, runs and gaps", 24, {2, 2, 2, 2, 4, 2, 2, 0, 2, 0, 0, 2, 8, 8, 8, 0}, {}},
        {"a merged tile does not merge again",
         24,
         {2, 2, 4, 0, 4, 4, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0},
         {}},
        {"a stone stops what is behind it",
         24,
         {2, -1, 2, 0, 0, 4, 0, 4, 0, 0, 0, 0, 2, 0, 0, 2},
         {{1, false, false}}},
        {"an arrow slides but takes no merge",
         24,
         {-2, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{0, true, false}}},
        {"a locked tile takes a merge but does not move",
         24,
         {0, 2, 0, 2, 0, 8, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0},
         {{3, false, true}, {5, false, true}}},
        {"a cell that refuses merges",
         24,
         {2, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{1, true, false}}},
        {"the cap at no stars", 0, {8, 8, 4, 4, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0}, {}},
        {"two equal special tiles never merge",
         24,
         {-1, -1, 0, 0, 0, 0, 0, 0, -2, 0, 0, 0, -2, 0, 0, 0},
         {}},
    };
    for (const auto& c : cases)
        for (Dir d : {Dir::Right, Dir::Down, Dir::Left, Dir::Up}) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::dirName(d));
            PlayBoard p({{"Stars", c.stars}}, "Play_2");
            p.setTiles(c.tiles);
            for (const Preset& s : c.presets) {
                p.cell(s.cell).CanMove = s.canMove;
                p.cell(s.cell).CanCombie = s.canCombie;
            }
            game::PassControl& pass = *p.g.world().findObjectOfType<game::PassControl>();
            Board copy = game::autoplayer::readBoard(p.board());
            game::autoplayer::MoveStats m = game::autoplayer::play(
                copy, static_cast<int>(d), game::autoplayer::readRules(p.board(), pass));
            Tiles before = p.tiles();
            p.swipe(d); // the move runs at the release, the spawn a tenth of a second later
            Tiles expected{};
            for (size_t k = 0; k < 16; ++k)
                expected[k] = copy[k].num;
            EXPECT_EQ(test::show(p.tiles()), test::show(expected));
            EXPECT_EQ(m.changed, p.tiles() != before);
            EXPECT_EQ(m.capped, pass.caveat->activeSelf());
        }
}

// The player knows the town by its bar and by the strikes it sent, not by its health.
TEST(Autoplayer, TheTownIsWatchedOnItsBar) {
    test::TestGame g;
    g.open("Play_2");
    g.frames(20);
    auto& town = *g.world().findObjectOfType<game::tower_control>();
    mt::Sprite& bar = *town.town_HP->HPbar;
    const double full = town.MaxHP;
    town.nowHP = 1; // what the bar does not show, the player does not know

    bar.fillAmount = 0.5f;
    game::autoplayer::TownWatch watch(&town);
    EXPECT_DOUBLE_EQ(watch.left(), 0.5 * full);
    watch.sent(10);
    EXPECT_DOUBLE_EQ(watch.left(), 0.5 * full - 10);
    // Four of the ten land: the bar falls by four and the rest is still on its way.
    bar.fillAmount = static_cast<float>((0.5 * full - 4) / full);
    EXPECT_NEAR(watch.left(), 0.5 * full - 10, 1e-4);
    // Strikes sent before the watch began land too: they are no reason to expect less.
    bar.fillAmount = static_cast<float>((0.5 * full - 14) / full);
    EXPECT_NEAR(watch.left(), 0.5 * full - 14, 1e-4);
    // The bar draws no more than full.
    bar.fillAmount = 3;
    EXPECT_DOUBLE_EQ(game::autoplayer::TownWatch(&town).left(), full);
    EXPECT_EQ(game::autoplayer::TownWatch(nullptr).left(), INFINITY);
}

} // namespace

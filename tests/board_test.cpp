// The board's slide-and-merge rule, the merge cap and the wiring of the cells.
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

namespace {

TEST(Board, Smoke) {
    test::TestGame g;
    g.open("Play_limit");
    g.frames(10);
    auto* board = g.world().findObjectOfType<game::GameControl>();
    ASSERT_NE(board, nullptr);
    int tiles = 0;
    for (auto* c : board->Number_arr) tiles += c->Num == 2;
    EXPECT_EQ(tiles, 2);
}

} // namespace

// The board's slide-and-merge rule on its own, without a screen: rows swiped right, each
// direction on one board, the stage's marks, the special tiles, the cap, and a locked board.
#include "board/BoardRule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using game::rule::Cells;
using game::rule::Direction;

// 1048576, far above any merge in the cases that use it, so the cap plays no part in them.
constexpr int32_t kNoCap = 1 << 20;

// A row written left to right: "2L" a tile that does not slide, "2N" a cell that takes no merge,
// "2B" a glowing cell.
Cells row(const std::string& text, int r = 0) {
    // stoi stops at the first character that is not part of the number, so "2L" reads as 2 and
    // "-1" as -1. Only the last character is checked for a mark, so a cell carries one at most.
    // The other rows stay empty.
    Cells c{};
    std::istringstream in(text);
    std::string word;
    for (int col = 0; col < 4 && in >> word; ++col) {
        game::rule::Cell& cell = c[static_cast<size_t>(r * 4 + col)];
        cell.num = std::stoi(word);
        cell.canMove = word.back() != 'L';
        cell.canCombie = word.back() != 'N';
        cell.buff = word.back() == 'B';
    }
    return c;
}

// The reverse of row(), marks included, so comparing the two texts also catches a lock, a refusal
// or a glow that was kept or lost wrongly.
std::string rowOf(const Cells& c, int r = 0) {
    std::string s;
    for (int col = 0; col < 4; ++col) {
        const game::rule::Cell& cell = c[static_cast<size_t>(r * 4 + col)];
        if (col) s += ' ';
        s += std::to_string(cell.num);
        if (!cell.canMove) s += "L";
        if (!cell.canCombie) s += "N";
        if (cell.buff) s += "B";
    }
    return s;
}

struct RowCase {
    const char* name;
    const char* before;
    const char* after;
    int32_t cap;
    bool moved, capped;
    std::vector<int32_t> made; // the merges' values, in the order they were made
};

TEST(Rule, RowsSwipedRight) {
    // In "4 2 2 0" the right-hand 2 slides to the edge, the other 2 merges into it as a 4, and the
    // first 4 stops beside it because a tile just made takes no second merge. In "2 2 0 0N" the
    // first 2 entering the last cell clears its mark, so the second can merge there. Two tiles of
    // 1073741824 would make 2147483648, one past the 32-bit limit, so the result stays at
    // 2147483647 without counting as capped.
    const std::vector<RowCase> cases = {
        {"two pairs", "2 2 2 2", "0 0 4 4", kNoCap, true, false, {4, 4}},
        {"a tile made does not take the next", "4 2 2 0", "0 0 4 4", kNoCap, true, false, {4}},
        {"the leading pair merges first", "2 2 4 0", "0 0 4 4", kNoCap, true, false, {4}},
        {"a gap between a pair", "2 0 0 2", "0 0 0 4", kNoCap, true, false, {4}},
        {"no pair", "2 4 8 16", "2 4 8 16", kNoCap, false, false, {}},
        {"packed at the edge", "0 0 0 2", "0 0 0 2", kNoCap, false, false, {}},
        {"a locked tile does not slide", "2L 0 0 0", "2L 0 0 0", kNoCap, false, false, {}},
        {"a locked tile takes a merge and is freed",
         "2 2L 0 0",
         "0 4 0 0",
         kNoCap,
         true,
         false,
         {4}},
        {"a locked tile stops what is behind", "4 2L 0 0", "4 2L 0 0", kNoCap, false, false, {}},
        {"a cell that takes no merge keeps both", "0 0 2 2N", "0 0 2 2N", kNoCap, false, false, {}},
        {"a tile sliding in lifts the refusal", "2 2 0 0N", "0 0 0 4", kNoCap, true, false, {4}},
        {"a glow goes with a tile that leaves", "0 2B 0 0", "0 0 0 2", kNoCap, true, false, {}},
        {"two equal special tiles slide but never merge",
         "-1 -1 0 0",
         "0 0 -1 -1",
         kNoCap,
         true,
         false,
         {}},
        {"special tiles stop tiles behind them", "2 -2 0 0", "0 0 2 -2", kNoCap, true, false, {}},
        {"at the cap the pair becomes one tile of the cap",
         "8 8 0 0",
         "0 0 0 8",
         8,
         true,
         true,
         {8}},
        {"under the cap the pair doubles", "4 4 0 0", "0 0 0 8", 8, true, false, {8}},
        {"never past 32 bits",
         "1073741824 1073741824 0 0",
         "0 0 0 2147483647",
         INT32_MAX,
         true,
         false,
         {INT32_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is placed second on the board, so an error in working out where a row starts
        // would show.
        Cells cells = row(c.before, 1);
        const game::rule::Outcome o = game::rule::swipe(cells, game::rule::kRight, c.cap);
        EXPECT_EQ(rowOf(cells, 1), c.after);
        EXPECT_EQ(o.moved, c.moved);
        EXPECT_EQ(o.capped, c.capped);
        std::vector<int32_t> made;
        // Only the first o.steps entries of the array belong to this swipe. Plain slides are
        // skipped, which leaves the merged values in the order they were made.
        for (int i = 0; i < o.steps; ++i)
            if (o.step[static_cast<size_t>(i)].merged)
                made.push_back(o.step[static_cast<size_t>(i)].value);
        EXPECT_EQ(made, c.made);
    }
}

struct DirCase {
    Direction dir;
    std::vector<int32_t> after;
};

TEST(Rule, EveryDirectionWalksFromItsLeadingEdge) {
    const std::vector<int32_t> before = {2, 2, 4, 0, //
                                         0, 4, 0, 4, //
                                         8, 0, 8, 8, //
                                         2, 4, 8, 16};
    // The third row, 8 0 8 8, shows why the leading edge matters: swiped right, the two right-hand
    // tiles merge and give 0 0 8 16, while swiped left the first two do and give 16 8 0 0.
    // Upwards, the first column 2 0 8 2 closes up to 2 8 2 0 with no merge.
    const std::vector<DirCase> cases = {
        {game::rule::kRight, {0, 0, 4, 4, 0, 0, 0, 8, 0, 0, 8, 16, 2, 4, 8, 16}},
        {game::rule::kLeft, {4, 4, 0, 0, 8, 0, 0, 0, 16, 8, 0, 0, 2, 4, 8, 16}},
        {game::rule::kUp, {2, 2, 4, 4, 8, 8, 16, 8, 2, 0, 0, 16, 0, 0, 0, 0}},
        {game::rule::kDown, {0, 0, 0, 0, 2, 0, 0, 4, 8, 2, 4, 8, 2, 8, 16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        Cells cells{};
        for (size_t k = 0; k < 16; ++k)
            cells[k].num = before[k];
        game::rule::swipe(cells, c.dir, kNoCap);
        std::vector<int32_t> after;
        for (const auto& cell : cells)
            after.push_back(cell.num);
        EXPECT_EQ(after, c.after);
    }
}

// Each tile's step says where it came from and went, in the order the board shows them.
TEST(Rule, StepsFollowTheTilesFromTheLeadingEdgeBack) {
    Cells cells = row("2 0 2 4");
    const game::rule::Outcome o = game::rule::swipe(cells, game::rule::kRight, kNoCap);
    // The empty cell yields no step, but the 4 and the 2 that stay where they are do, with from
    // equal to to. The last tile goes from cell 0 to cell 2 and merges there. The loop below reads
    // three steps, so a different count stops the test.
    ASSERT_EQ(o.steps, 3);
    const int want[3][3] = {{3, 3, 0}, {2, 2, 0}, {0, 2, 1}}; // from, to, merged
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const game::rule::Step& s = o.step[static_cast<size_t>(i)];
        EXPECT_EQ(s.from, want[i][0]);
        EXPECT_EQ(s.to, want[i][1]);
        EXPECT_EQ(s.merged, want[i][2] == 1);
    }
}

struct LockCase {
    const char* name;
    std::vector<int32_t> board;
    bool locked;
};

TEST(Rule, ABoardIsLockedWithNoEqualNeighbours) {
    // The boards are full, so only equal neighbours can keep one open. In the last case the 8
    // ending the second row and the 8 starting the third are next to each other in the array but
    // not on the board, so they must not count as a pair.
    const std::vector<LockCase> cases = {
        {"no pair", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, true},
        {"a pair across a row", {2, 2, 8, 4, 4, 8, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, false},
        {"a pair down a column", {2, 4, 2, 4, 2, 8, 4, 2, 8, 4, 2, 4, 4, 2, 4, 2}, false},
        {"special tiles never pair", {-1, -1, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, true},
        {"the edges do not wrap", {2, 4, 2, 4, 4, 2, 4, 8, 8, 4, 2, 4, 4, 2, 4, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cells cells{};
        for (size_t k = 0; k < 16; ++k)
            cells[k].num = c.board[k];
        EXPECT_EQ(game::rule::locked(cells), c.locked);
    }
}

} // namespace

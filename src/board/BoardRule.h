// The board's one slide-and-merge rule, as a value and a function with nothing drawn, heard or
// stored. The stage's board applies its outcome with its sounds, coins and strikes; the careful
// player, the balance tool and the benchmarks search with it.
#pragma once

#include <array>
#include <cstdint>

namespace game::rule {

constexpr int kSide = 4;
constexpr int kCells = kSide * kSide;

// Direction codes as the board's moves number them.
enum Direction : int { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };

// A cell's tile (0 empty, -1 and -2 the stage's special tiles, which slide but never merge) and
// the stage's marks on it: a tile that does not slide, a cell that takes no merge, a glowing
// cell. A tile sliding in or out, or a merge made there, clears them.
struct Cell {
    int32_t num = 0;
    bool canMove = true, canCombie = true, buff = false;
    bool operator==(const Cell&) const = default;
};
using Cells = std::array<Cell, kCells>;

// The board as play leaves it: its cells, and the tiles an undo brings back (the board before
// the last swipe that changed it).
struct BoardState {
    Cells cells{};
    std::array<int32_t, kCells> undo{};
    bool operator==(const BoardState&) const = default;
};

// One tile's part in a swipe: where it stood, where it ended and its value there, and whether
// it merged there (`capped`: the merge met the cap, so the tile kept its value).
struct Step {
    int8_t from = 0, to = 0;
    bool merged = false, capped = false;
    int32_t value = 0;
};

// What a swipe did: every tile's step in the order the rule took them (from the leading edge
// back), and whether anything slid or merged.
struct Outcome {
    bool moved = false;
    bool capped = false;
    int steps = 0;
    std::array<Step, kCells> step{};
};

// The neighbour of cell k in slot 0 left, 1 up, 2 right, 3 down; -1 past the edge.
int neighbour(int k, int slot);
// The tile two of `num` make: double, or `num` itself once it has reached the cap; never past
// the ends of 32 bits.
int32_t mergedValue(int32_t num, int32_t cap);
// Slides every tile toward `dir` and merges equal pairs, each tile at most once a swipe; a
// merge never makes a tile past `cap`.
Outcome swipe(Cells& cells, Direction dir, int32_t cap);
// No two equal tiles side by side (special tiles never pair): a full board so is lost.
bool locked(const Cells& cells);

} // namespace game::rule

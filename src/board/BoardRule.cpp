#include "board/BoardRule.h"

#include <algorithm>

namespace game::rule {

namespace {

// The leading edge of each direction: its four cells are taken first, each line walked back.
constexpr int kStarts[4][kSide] = {{3, 7, 11, 15}, {12, 13, 14, 15}, {0, 4, 8, 12}, {0, 1, 2, 3}};

size_t at(int k) {
    return static_cast<size_t>(k);
}

// The tile at `k` slides toward `ahead` while the cell there is empty, then merges with an
// equal tile that has not merged this swipe and takes merges. Returns where it ended.
int slideFrom(Cells& c, int k, int ahead, int32_t cap, std::array<bool, kCells>& merged,
              Step& step) {
    for (;;) {
        const int t = neighbour(k, ahead);
        Cell& s = c[at(k)];
        if (t < 0 || !s.canMove) return k;
        Cell& target = c[at(t)];
        if (target.num == 0) {
            target = {s.num};
            s = {};
            k = t;
            continue;
        }
        if (target.num != s.num || s.num <= 0 || merged[at(t)] || !target.canCombie) return k;
        step.merged = true;
        step.capped = target.num >= cap;
        target = {mergedValue(target.num, cap)};
        s = {};
        merged[at(t)] = true;
        return t;
    }
}

} // namespace

int neighbour(int k, int slot) {
    const int row = k / kSide, col = k % kSide;
    switch (slot) {
    case 0:
        return col > 0 ? k - 1 : -1;
    case 1:
        return row > 0 ? k - kSide : -1;
    case 2:
        return col < kSide - 1 ? k + 1 : -1;
    default:
        return row < kSide - 1 ? k + kSide : -1;
    }
}

int32_t mergedValue(int32_t num, int32_t cap) {
    if (num >= cap) return num;
    return static_cast<int32_t>(std::min<int64_t>(int64_t(num) * 2, INT32_MAX));
}

Outcome swipe(Cells& c, Direction dir, int32_t cap) {
    Outcome o;
    std::array<bool, kCells> merged{};
    const int ahead = (dir + 2) % 4;
    for (int start : kStarts[dir])
        for (int k = start; k >= 0; k = neighbour(k, dir)) {
            if (c[at(k)].num == 0) continue;
            Step& step = o.step[at(o.steps++)];
            step = {static_cast<int8_t>(k), static_cast<int8_t>(k)};
            const int end = slideFrom(c, k, ahead, cap, merged, step);
            step.to = static_cast<int8_t>(end);
            step.value = c[at(end)].num;
            o.moved = o.moved || end != k;
            o.capped = o.capped || step.capped;
        }
    return o;
}

bool locked(const Cells& c) {
    for (int k = 0; k < kCells; ++k) {
        const int32_t v = c[at(k)].num;
        if (v < 0) continue;
        for (int slot = 0; slot < 4; ++slot) {
            const int n = neighbour(k, slot);
            if (n >= 0 && c[at(n)].num == v) return false;
        }
    }
    return true;
}

} // namespace game::rule

// A play screen opened for board tests: stored keys first, opening spawns landed, tiles set.
#pragma once

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "support/Printers.h"
#include "support/TestGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

using Tiles = std::array<int32_t, 16>;

enum class Dir { Right, Down, Left, Up };

inline const char* dirName(Dir d) {
    switch (d) {
    case Dir::Right:
        return "right";
    case Dir::Down:
        return "down";
    case Dir::Left:
        return "left";
    case Dir::Up:
        return "up";
    }
    return "?";
}

inline mt::Vec3 dirVector(Dir d) {
    switch (d) {
    case Dir::Right:
        return {1, 0, 0};
    case Dir::Down:
        return {0, -1, 0};
    case Dir::Left:
        return {-1, 0, 0};
    case Dir::Up:
        return {0, 1, 0};
    }
    return {};
}

// Four rows of four, as the board reads: row 0 at the top.
inline std::string show(const Tiles& t) {
    std::ostringstream out;
    for (int i = 0; i < 16; ++i)
        out << t[i] << (i % 4 == 3 ? (i == 15 ? "" : " | ") : " ");
    return out.str();
}

// Every merge sound of a swipe has played by then: at most eight merges, a beat apart.
constexpr float kChainHeard = 8 * game::GameControl::kChainBeat;

inline int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class PlayBoard {
  public:
    // The keys are written to the store before the screen opens, as earlier screens would.
    explicit PlayBoard(const std::map<std::string, int32_t>& keys = {},
                       const std::string& screen = "Play_limit", uint32_t seed = 1)
        : g(seed) {
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        g.open(screen);
        board_ = g.world().findObjectOfType<game::GameControl>();
        // The opening spawns land 0.1 s after the first frame and pop for another 0.1 s.
        g.frames(20);
        g.sounds();
        g.logLines();
    }

    TestGame g;

    game::GameControl& board() { return *board_; }
    game::GameNumber& cell(int k) { return *board_->Number_arr[static_cast<size_t>(k)]; }
    game::NumberDisplay& visual(int k) {
        return *board_->NumberDisplay_arr[static_cast<size_t>(k)];
    }

    // As the script runner's `tiles`: every cell gets its value with fresh flags, then a redraw.
    void setTiles(const Tiles& t) {
        for (int k = 0; k < 16; ++k)
            cell(k).SetNum(t[static_cast<size_t>(k)]);
        for (int k = 0; k < 16; ++k)
            visual(k).ShowNum();
    }

    Tiles tiles() {
        Tiles t{};
        for (int k = 0; k < 16; ++k)
            t[static_cast<size_t>(k)] = cell(k).Num;
        return t;
    }

    int nonEmpty() {
        Tiles t = tiles();
        return static_cast<int>(16 - std::count(t.begin(), t.end(), 0));
    }

    // A one-unit drag from the board's centre; the move runs in the frame of the release.
    void swipe(Dir d) {
        mt::Vec3 v = dirVector(d);
        g.swipe(v.x, v.y);
    }

    int32_t coins() { return g.store().getInt("Coins"); }

  private:
    game::GameControl* board_ = nullptr;
};

} // namespace test

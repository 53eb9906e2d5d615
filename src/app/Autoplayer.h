// The careful player: an expectimax search by the board's own rule that never makes a merge
// past the cap. The runner's autoplay and the balance bot use it.
#pragma once

#include "assault/MonsterKinds.h"
#include "board/BoardRule.h"

#include <array>
#include <cstdint>

namespace game {

class GameControl;
class PassControl;
class tower_control;

namespace autoplayer {

using Board = rule::Cells;

struct Rules {
    int32_t cap = 8;
    std::array<int32_t, kMonsterKinds> atk{}; // by monster id
    bool target = false;
    int32_t targetValue = 0;
    int32_t atkOf(int32_t value) const;
};

struct MoveStats {
    bool changed = false, capped = false;
    int32_t damage = 0, top = 0;
};

// Direction codes as the board's moves number them: 0 right, 1 down, 2 left, 3 up.
MoveStats play(Board& b, int dir, const Rules& r);
// Whether some move would change the board, capped merges included.
bool anyMoveChanges(const Board& b, const Rules& r);
// The careful player's move, or -1 when every move is refused or changes nothing. townLeft is the
// town's health after the strikes already on their way; a target stage ignores it.
int carefulMove(const Board& b, const Rules& r, double townLeft);

// What the player sees: the tiles with the restrictions of the stage's preset ones, which the
// first swipes show.
Board readBoard(const GameControl& board);
// The cap that the star total gives (the cap warning's), the monsters' attacks and the goal.
Rules readRules(const GameControl& board, const PassControl& pass);
// The town's health as its bar shows it: the fill times the town's full health.
double townLeftOnBar(const tower_control& town);

// The town as a player follows it: its bar, less the strikes the player has sent since it began
// to watch that the bar has not shown yet. Strikes sent before then count as still to come.
class TownWatch {
  public:
    explicit TownWatch(const tower_control* town);
    void sent(int32_t damage) { sent_ += damage; }
    // Health after the strikes on their way; a town without a bar has no end in sight.
    double left() const;

  private:
    const tower_control* town_;
    double atStart_;
    double sent_ = 0;
};

} // namespace autoplayer
} // namespace game

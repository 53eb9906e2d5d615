#include "app/Autoplayer.h"

#include "assault/HP_control.h"
#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "assault/tower_control.h"
#include "board/BoardRule.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "stage/PassControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game::autoplayer {

int32_t Rules::atkOf(int32_t value) const {
    return atk[static_cast<size_t>(GameNumber::monsterId(value))];
}

namespace {

int emptyCells(const Board& b, std::array<int, rule::kCells>& out) {
    int n = 0;
    for (int k = 0; k < rule::kCells; ++k)
        if (b[static_cast<size_t>(k)].num == 0) out[static_cast<size_t>(n++)] = k;
    return n;
}

} // namespace

MoveStats play(Board& b, int d, const Rules& r) {
    const rule::Outcome o = rule::swipe(b, static_cast<rule::Direction>(d), r.cap);
    MoveStats m{o.moved, o.capped};
    for (int i = 0; i < o.steps; ++i) {
        const rule::Step& s = o.step[static_cast<size_t>(i)];
        if (!s.merged) continue;
        m.damage += r.atkOf(s.value);
        m.top = std::max(m.top, s.value);
    }
    return m;
}

bool anyMoveChanges(const Board& b, const Rules& r) {
    for (int d = 0; d < 4; ++d) {
        Board next = b;
        if (play(next, d, r).changed) return true;
    }
    return false;
}

namespace {

// The evaluation of a board and the expectimax search over the copy.

// Per-line weights of a well-tried 2048 evaluation, plus a penalty for capped tiles side by side,
// which forbid the moves that would bring them together.
constexpr double kEmptyWeight = 270, kMergeWeight = 700, kMonoWeight = 47, kSumWeight = 11;
constexpr double kLinePenalty = 200000, kCappedPairWeight = 1500;
// Damage is what fells a town; weighed so that a careful player does not sit on ready merges.
constexpr double kDamageWeight = 300;
// Values: a lost board 0, a board still in play kAlive plus its evaluation, a won stage a little
// more, so that no hope of a quick win is worth a real risk of losing.
constexpr double kAlive = 1e9, kWin = kAlive + 1e7, kWinSooner = 1e6;

struct Powers {
    std::array<double, 20> mono{}, sum{};
    Powers() {
        for (size_t i = 0; i < mono.size(); ++i) {
            mono[i] = std::pow(static_cast<double>(i), 4.0);
            sum[i] = std::pow(static_cast<double>(i), 3.5);
        }
    }
};
const Powers kPow;

int rankOf(int32_t v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return std::min(r, 19);
}

// One stretch of a row or column between special tiles; counts the capped pairs it holds.
double segmentScore(const int* ranks, int n, int capRank, int& capped) {
    if (n == 0) return 0;
    double empty = 0, merges = 0, cappedPairs = 0, sum = 0, left = 0, right = 0;
    int prev = 0, run = 0;
    for (int i = 0; i < n; ++i) {
        int rk = ranks[i];
        sum += kPow.sum[static_cast<size_t>(rk)];
        if (rk == 0) {
            ++empty;
        } else if (rk == prev) {
            if (rk >= capRank)
                ++cappedPairs;
            else
                ++run;
        } else if (run > 0) {
            merges += 1 + run;
            run = 0;
        }
        if (rk != 0) prev = rk;
    }
    if (run > 0) merges += 1 + run;
    capped += static_cast<int>(cappedPairs);
    for (int i = 1; i < n; ++i) {
        double a = kPow.mono[static_cast<size_t>(ranks[i - 1])];
        double b = kPow.mono[static_cast<size_t>(ranks[i])];
        if (ranks[i - 1] > ranks[i])
            left += a - b;
        else
            right += b - a;
    }
    return kEmptyWeight * empty + kMergeWeight * merges - kCappedPairWeight * cappedPairs -
           kMonoWeight * std::min(left, right) - kSumWeight * sum;
}

double evaluate(const Board& b, int capRank) {
    double score = 0;
    int capped[2] = {0, 0}; // in rows, in columns
    for (int line = 0; line < 8; ++line) {
        int ranks[4], n = 0;
        int& pairs = capped[line < 4 ? 0 : 1];
        for (int i = 0; i < 4; ++i) {
            int k = line < 4 ? line * 4 + i : (line - 4) + i * 4;
            int32_t v = b[static_cast<size_t>(k)].num;
            if (v < 0) {
                score += segmentScore(ranks, n, capRank, pairs);
                n = 0;
                continue;
            }
            ranks[n++] = v == 0 ? 0 : rankOf(v);
        }
        score += segmentScore(ranks, n, capRank, pairs) + kLinePenalty;
    }
    // A capped pair in a row forbids sideways moves, one in a column the others: both is the end.
    if (capped[0] && capped[1]) return 0;
    return kAlive + score;
}

struct Search {
    const Rules& rules;
    double townLeft; // health after the strikes already on their way; unused in a target stage
    int capRank;

    bool wins(int32_t damage, int32_t top) const {
        if (rules.target) return top >= rules.targetValue;
        return damage >= townLeft;
    }

    double chance(const Board& b, int depth, int32_t damage) const {
        if (depth == 0) return evaluate(b, capRank) + kDamageWeight * damage;
        std::array<int, rule::kCells> empty{};
        int n = emptyCells(b, empty);
        double total = 0;
        int32_t spawned = damage + rules.atk[0];
        for (int i = 0; i < n; ++i) {
            Board next = b;
            next[static_cast<size_t>(empty[static_cast<size_t>(i)])] = {2};
            if (wins(spawned, 0))
                total += kWin;
            else if (n == 1 && rule::locked(next))
                total += 0;
            else
                total += best(next, depth, spawned).second;
        }
        return n ? total / n : 0;
    }

    // The best allowed move and its value; -1 when every move is refused or changes nothing.
    std::pair<int, double> best(const Board& b, int depth, int32_t damage) const {
        int move = -1;
        double value = 0;
        for (int d = 0; d < 4; ++d) {
            Board next = b;
            MoveStats m = play(next, d, rules);
            if (!m.changed || m.capped) continue;
            int32_t dealt = damage + m.damage;
            double v =
                wins(dealt, m.top) ? kWin + depth * kWinSooner : chance(next, depth - 1, dealt);
            if (move < 0 || v > value) {
                move = d;
                value = v;
            }
        }
        return {move, value};
    }
};

} // namespace

int carefulMove(const Board& b, const Rules& r, double townLeft) {
    std::array<int, rule::kCells> empty{};
    int n = emptyCells(b, empty);
    int depth = n >= 4 ? 3 : 4;
    Search s{r, townLeft, rankOf(r.cap)};
    return s.best(b, depth, 0).first;
}

Board readBoard(const GameControl& board) {
    return board.state().cells;
}

Rules readRules(const GameControl& board, const PassControl& pass) {
    Rules rules;
    rules.cap = board.cap();
    for (size_t i = 0; i < kMonsterKinds; ++i)
        rules.atk[i] = board.Enemy_array[i]->get<Monster_attack>()->atk;
    rules.target = pass.IsTarget;
    rules.targetValue = pass.targetvalue;
    return rules;
}

double townLeftOnBar(const tower_control& town) {
    // Without a bar the player cannot tell how near the fall is.
    if (!town.town_HP || !town.town_HP->HPbar) return std::numeric_limits<double>::infinity();
    double fill = std::clamp(town.town_HP->HPbar->fillAmount, 0.0f, 1.0f);
    return fill * town.MaxHP;
}

TownWatch::TownWatch(const tower_control* town)
    : town_(town), atStart_(town ? townLeftOnBar(*town) : 0) {}

double TownWatch::left() const {
    if (!town_) return std::numeric_limits<double>::infinity();
    double now = townLeftOnBar(*town_);
    double onTheWay = std::max(0.0, sent_ - (atStart_ - now));
    return now - onTheWay;
}

} // namespace game::autoplayer

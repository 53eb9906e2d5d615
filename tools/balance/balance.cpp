// The balance bot: plays the stages headless through the game's own code with two kinds of
// player and reports, per stage, how often they win, with how many steps to spare, and why
// they lose.
#include "assault/Monster_attack.h"
#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/Screens.h"
#include "services/ProgressKeys.h"
#include "stage/PassControl.h"
#include "stage/StageData.h"
#include "stage/Step_control.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kUsage =
    "usage: monstile_balance [--games N] [--stage NAME] [--stars S] [--player careful|hasty]\n"
    "                        [--seed N] [--jobs N] [--trace] [--curve M] [--assets DIR]\n"
    "  --games N   games per stage and player (default 200)\n"
    "  --stage     one stage, e.g. Play_3 (default: every numbered stage)\n"
    "  --stars S   the star total on arrival (default: 3 per earlier rated stage for the\n"
    "              careful player, 1 for the hasty one)\n"
    "  --player    only one of the two players\n"
    "  --seed N    first game seed (default 1); game g uses seed N + g\n"
    "  --jobs N    stages played at once, one process each (default: cores, at most 8)\n"
    "  --trace     print every game's outcome and last board\n"
    "  --assets    the game's asset folder, whose data/stages.json is played (default: the\n"
    "              game's own), to try a variant of the stages\n"
    "  --curve M   instead of playing the stage out, play M moves against a town that does not\n"
    "              fall, with no step limit and no target, and show the damage landed (and the\n"
    "              share of games that made the target tile) every 5 moves\n";

// Frames after each swipe, and after the last one so that monsters on their way still strike.
constexpr int kFramesPerMove = 12;
constexpr int kFramesAtEnd = 72;
constexpr int kMoveLimit = 2000;
constexpr float kCurveTown = 1e6f; // exact in a float for every whole damage a run can deal
constexpr int kCurveStep = 5, kCurvePoints = 40;

enum class Player { Careful, Hasty };
const char* playerName(Player p) {
    return p == Player::Careful ? "careful" : "hasty";
}

// ---- A copy of the board and the slide-and-merge rule on it ------------------------------------

struct Cell {
    int32_t num = 0;
    bool canMove = true, canCombie = true, merged = false;
};
using Board = std::array<Cell, 16>;

struct Rules {
    int32_t cap = 8;
    std::array<int32_t, 16> atk{}; // by monster id
    bool target = false;
    int32_t targetValue = 0;
    int32_t atkOf(int32_t value) const { return atk[game::GameNumber::monsterId(value)]; }
};

struct MoveStats {
    bool changed = false, capped = false;
    int32_t damage = 0, top = 0;
};

// Neighbour slots as the board wires them: 0 left, 1 up, 2 right, 3 down.
int neighbour(int k, int slot) {
    int row = k / 4, col = k % 4;
    switch (slot) {
    case 0:
        return col > 0 ? k - 1 : -1;
    case 1:
        return row > 0 ? k - 4 : -1;
    case 2:
        return col < 3 ? k + 1 : -1;
    default:
        return row < 3 ? k + 4 : -1;
    }
}

// Start cells of the moves by direction code: 0 right, 1 down, 2 left, 3 up.
constexpr int kStarts[4][4] = {{3, 7, 11, 15}, {12, 13, 14, 15}, {0, 4, 8, 12}, {0, 1, 2, 3}};

void resetCell(Cell& c, int32_t num) {
    c.num = num;
    c.canMove = c.canCombie = true;
}

void slide(Board& b, int s, int d, const Rules& r, MoveStats& m) {
    int t = neighbour(s, (d + 2) % 4);
    Cell& S = b[static_cast<size_t>(s)];
    if (t < 0 || !S.canMove) return;
    Cell& T = b[static_cast<size_t>(t)];
    if (T.num == 0) {
        resetCell(T, S.num);
        resetCell(S, 0);
        m.changed = true;
        slide(b, t, d, r, m);
        return;
    }
    if (T.num == S.num && !T.merged && T.canCombie) {
        resetCell(S, 0);
        if (T.num >= r.cap) m.capped = true;
        int32_t v = T.num < r.cap ? T.num * 2 : T.num;
        resetCell(T, v);
        T.merged = true;
        m.changed = true;
        m.damage += r.atkOf(v);
        m.top = std::max(m.top, v);
    }
}

MoveStats play(Board& b, int d, const Rules& r) {
    MoveStats m;
    for (int start : kStarts[d])
        for (int k = start; k >= 0; k = neighbour(k, d)) {
            b[static_cast<size_t>(k)].merged = false;
            if (b[static_cast<size_t>(k)].num != 0) slide(b, k, d, r, m);
        }
    return m;
}

int emptyCells(const Board& b, std::array<int, 16>& out) {
    int n = 0;
    for (int k = 0; k < 16; ++k)
        if (b[static_cast<size_t>(k)].num == 0) out[static_cast<size_t>(n++)] = k;
    return n;
}

// The game's locked-board test, run when a spawn fills the last cell.
bool locked(const Board& b) {
    for (int k = 0; k < 16; ++k) {
        int32_t v = b[static_cast<size_t>(k)].num;
        if (v < 0) continue;
        for (int s = 0; s < 4; ++s) {
            int n = neighbour(k, s);
            if (n >= 0 && b[static_cast<size_t>(n)].num == v) return false;
        }
    }
    return true;
}

// ---- The careful player: expectimax over the copy ----------------------------------------------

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
        std::array<int, 16> empty{};
        int n = emptyCells(b, empty);
        double total = 0;
        int32_t spawned = damage + rules.atk[0];
        for (int i = 0; i < n; ++i) {
            Board next = b;
            resetCell(next[static_cast<size_t>(empty[static_cast<size_t>(i)])], 2);
            if (wins(spawned, 0))
                total += kWin;
            else if (n == 1 && locked(next))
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

int carefulMove(const Board& b, const Rules& r, double townLeft) {
    std::array<int, 16> empty{};
    int n = emptyCells(b, empty);
    int depth = n >= 4 ? 3 : 4;
    Search s{r, townLeft, rankOf(r.cap)};
    return s.best(b, depth, 0).first;
}

// ---- The hasty player: a favourite direction order and some randomness -------------------------

// Down, left, right, up: the corner habit of a player who swipes without looking ahead.
constexpr int kHastyOrder[4] = {1, 2, 0, 3};
constexpr double kHastyWhim = 0.3;

int hastyMove(const Board& b, const Rules& r, std::mt19937& rng) {
    std::vector<int> changing;
    for (int d : kHastyOrder) {
        Board next = b;
        if (play(next, d, r).changed) changing.push_back(d);
    }
    if (changing.empty()) return -1;
    if (std::uniform_real_distribution<double>(0, 1)(rng) < kHastyWhim)
        return changing[std::uniform_int_distribution<size_t>(0, changing.size() - 1)(rng)];
    return changing.front();
}

// ---- One game through the engine ---------------------------------------------------------------

enum class Outcome { Win, Steps, Locked, Cap };

struct GameResult {
    Outcome outcome = Outcome::Steps;
    int left = 0;  // steps left at the victory
    int stars = 0; // the rating stored by the stage
    int top = 0;   // largest tile at the end
    int moves = 0;
    int drift = 0;                 // moves after which the game's board was not the copy's
    std::vector<int> landed, tops; // curve runs: after each move
};

struct Job {
    std::string assets;
    game::StageRecord stage;
    Player player;
    int stars;
    int games;
    uint32_t seed;
    bool trace;
    int curve; // moves of a curve run, else 0
};

// A headless game on a memory store, with the pointer moves of a player.
class Harness {
  public:
    Harness(const std::string& assets, uint32_t seed) : engine_(config(assets, seed)) {
        game::registerScreens(engine_.world());
    }
    mt::World& world() { return engine_.world(); }
    void open(const std::string& screen) {
        world().loadScreen(screen);
        while (world().loadPending())
            engine_.step();
    }
    void frame() {
        engine_.step();
        engine_.headlessAudio()->takeEffects();
    }
    void press(mt::Vec3 from, mt::Vec3 to) {
        engine_.step([&](mt::World& w) { w.input().pointerDown(w.camera().worldToScreen(from)); });
        engine_.step([&](mt::World& w) { w.input().pointerUp(w.camera().worldToScreen(to)); });
    }
    // A swipe from the board's centre by direction code: 0 right, 1 down, 2 left, 3 up.
    void swipe(int dir) {
        static constexpr float dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
        const mt::Vec3 from{0, -0.6f, 0};
        press(from, {from.x + dx[dir], from.y + dy[dir], 0});
    }
    void click(const std::string& name) {
        if (mt::GameObject* obj = world().find(name))
            press(obj->worldPosition(), obj->worldPosition());
    }

  private:
    static mt::EngineConfig config(const std::string& assets, uint32_t seed) {
        mt::EngineConfig c;
        c.headless = true;
        c.seed = seed;
        c.assetRoot = assets;
        c.audioRoot = MONSTILE_AUDIO_DIR;
        return c;
    }
    mt::Engine engine_;
};

Board readBoard(const game::GameControl& board) {
    Board b;
    for (size_t k = 0; k < 16; ++k) {
        const game::GameNumber* c = board.Number_arr[k];
        b[k] = {c->Num, c->CanMove, c->CanCombie, false};
    }
    return b;
}

Rules readRules(const game::GameControl& board, const game::PassControl& pass) {
    Rules rules;
    const game::GameNumber& cell = *board.Number_arr[0];
    // A total beyond the cap table keeps the cap the layout gives every cell.
    rules.cap =
        cell.star >= 0 && cell.star <= 24 ? game::GameNumber::capForStars(cell.star) : cell.M_id;
    for (size_t i = 0; i < 16; ++i)
        rules.atk[i] = board.Enemy_array[i]->get<game::Monster_attack>()->atk;
    rules.target = pass.IsTarget;
    rules.targetValue = pass.targetvalue;
    return rules;
}

// The game's board after a move must be the copy's plus one new 2.
bool matchesCopy(const game::GameControl& board, const Board& copy) {
    int spawned = 0;
    for (size_t k = 0; k < 16; ++k) {
        int32_t real = board.Number_arr[k]->Num, mine = copy[k].num;
        if (real == mine) continue;
        if (mine != 0 || real != 2) return false;
        ++spawned;
    }
    return spawned == 1;
}

GameResult playGame(const Job& job, uint32_t seed) {
    Harness g(job.assets, seed);
    mt::Store& store = g.world().store();
    store.setInt("Stars", job.stars);
    store.setInt("Limit_game", 0);
    g.open(job.stage.Screen);

    auto* board = g.world().findObjectOfType<game::GameControl>();
    auto* step = g.world().findObjectOfType<game::Step_control>();
    auto* pass = g.world().findObjectOfType<game::PassControl>();
    auto* town = g.world().findObjectOfType<game::tower_control>();

    GameResult res;
    bool won = false;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g.frame();
            if (!won && pass->Win_page->activeSelf()) {
                won = true;
                res.left = step->Cur_target;
            }
        }
    };

    if (job.stage.Tutorial) g.click("Game_Continue");
    // The board's start and the two opening spawns.
    run(kFramesPerMove);
    if (job.curve) {
        // A town that does not fall, a budget that does not run out and no target that ends the
        // stage: the run shows how much damage and how big a tile the player makes, move by move.
        town->MaxHP = town->nowHP = kCurveTown;
        step->Cur_target += kMoveLimit;
        pass->IsTarget = false;
    }
    const Rules rules = readRules(*board, *pass);

    std::mt19937 whim(seed * 2654435761u + 17);
    // Damage sent so far, to tell what is still on its way to the town.
    double sent = 2.0 * rules.atk[0];
    int waited = 0;
    bool stuck = false;
    const int moveLimit = job.curve ? job.curve : kMoveLimit;
    auto curvePoint = [&] {
        int top = 0;
        for (const auto* c : board->Number_arr)
            top = std::max(top, static_cast<int>(c->Num));
        res.landed.push_back(static_cast<int>(town->MaxHP - town->nowHP));
        res.tops.push_back(top);
    };
    while (!won && board->enabled && res.moves < moveLimit) {
        Board b = readBoard(*board);
        double townLeft = town->nowHP - std::max(0.0, sent - (town->MaxHP - town->nowHP));
        if (job.player == Player::Careful && !rules.target && townLeft <= 0 &&
            waited < kFramesAtEnd) {
            // What is on its way fells the town: a careful player waits rather than spend steps.
            run(kFramesPerMove);
            waited += kFramesPerMove;
            continue;
        }
        int dir = job.player == Player::Careful ? carefulMove(b, rules, townLeft)
                                                : hastyMove(b, rules, whim);
        if (dir < 0) {
            stuck = true;
            break;
        }
        Board after = b;
        sent += play(after, dir, rules).damage + rules.atk[0];
        g.swipe(dir);
        ++res.moves;
        waited = 0;
        run(kFramesPerMove);
        if (board->enabled && !matchesCopy(*board, after)) ++res.drift;
        if (job.curve) curvePoint();
    }
    run(kFramesAtEnd);
    if (job.curve && res.moves < job.curve) {
        // A board that stopped early keeps what it reached, strikes on their way included.
        if (!res.landed.empty()) {
            res.landed.pop_back();
            res.tops.pop_back();
        }
        curvePoint();
        while (static_cast<int>(res.landed.size()) < job.curve) {
            res.landed.push_back(res.landed.back());
            res.tops.push_back(res.tops.back());
        }
    }

    for (const auto* c : board->Number_arr)
        res.top = std::max(res.top, static_cast<int>(c->Num));
    if (won) {
        res.outcome = Outcome::Win;
        if (job.stage.IsStory) res.stars = store.getInt(game::key("Stars_", job.stage.Level));
    } else if (pass->caveat->activeSelf()) {
        res.outcome = Outcome::Cap;
    } else if (stuck) {
        // Only refused merges are left, which a careful player will not make, or nothing moves.
        Board b = readBoard(*board);
        bool anyChange = false;
        for (int d = 0; d < 4; ++d) {
            Board next = b;
            anyChange = anyChange || play(next, d, rules).changed;
        }
        res.outcome = anyChange ? Outcome::Cap : Outcome::Locked;
    } else if (step->Cur_target <= 0) {
        res.outcome = Outcome::Steps;
    } else {
        res.outcome = Outcome::Locked;
    }
    if (job.trace) {
        static const char* names[] = {"win", "steps", "locked", "cap"};
        std::printf("seed %u %s moves %d left %d stars %d board", seed,
                    names[static_cast<int>(res.outcome)], res.moves, res.left, res.stars);
        for (const auto* c : board->Number_arr)
            std::printf(" %d", c->Num);
        std::printf("\n");
    }
    return res;
}

// ---- Figures per stage and player ---------------------------------------------------------------

struct Summary {
    int games = 0, wins = 0;
    int lostSteps = 0, lostLocked = 0, lostCap = 0;
    int stars[4] = {};
    double leftMean = 0;
    int leftP10 = 0, leftP90 = 0;
    double movesMean = 0;
    int topMedian = 0;
    int cap = 0;
    int drift = 0;
    // Curve runs, at every kCurveStep moves: damage landed (10th, 50th, 90th percentile), games
    // still in play, games whose largest tile has reached the stage's target.
    int damage[3][kCurvePoints] = {};
    int alive[kCurvePoints] = {};
    int reached[kCurvePoints] = {};
};

int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

Summary runJob(const Job& job) {
    Summary s;
    std::vector<int> left, tops;
    std::vector<GameResult> curves;
    double moves = 0;
    for (int i = 0; i < job.games; ++i) {
        GameResult r = playGame(job, job.seed + static_cast<uint32_t>(i));
        if (job.curve) curves.push_back(r);
        ++s.games;
        moves += r.moves;
        s.drift += r.drift;
        tops.push_back(r.top);
        switch (r.outcome) {
        case Outcome::Win:
            ++s.wins;
            left.push_back(r.left);
            break;
        case Outcome::Steps:
            ++s.lostSteps;
            break;
        case Outcome::Locked:
            ++s.lostLocked;
            break;
        case Outcome::Cap:
            ++s.lostCap;
            break;
        }
        ++s.stars[std::clamp(r.stars, 0, 3)];
    }
    for (int c = 0; job.curve && c < kCurvePoints && (c + 1) * kCurveStep <= job.curve; ++c) {
        size_t at = static_cast<size_t>((c + 1) * kCurveStep - 1);
        std::vector<int> dmg;
        for (const auto& r : curves) {
            dmg.push_back(r.landed[at]);
            s.alive[c] += r.moves > static_cast<int>(at);
            s.reached[c] += job.stage.IsTarget && r.tops[at] >= job.stage.targetvalue;
        }
        s.damage[0][c] = percentile(dmg, 0.1);
        s.damage[1][c] = percentile(dmg, 0.5);
        s.damage[2][c] = percentile(dmg, 0.9);
    }
    for (int l : left)
        s.leftMean += l;
    if (!left.empty()) s.leftMean /= static_cast<double>(left.size());
    s.leftP10 = percentile(left, 0.1);
    s.leftP90 = percentile(left, 0.9);
    s.movesMean = s.games ? moves / s.games : 0;
    s.topMedian = percentile(tops, 0.5);
    int star = job.stars;
    s.cap = star >= 0 && star <= 24 ? game::GameNumber::capForStars(star)
                                    : game::GameNumber::capForStars(24);
    return s;
}

// One process per job: the board reaches its audio players through class-wide single instances.
std::vector<Summary> runAll(const std::vector<Job>& jobs, int parallel) {
    std::vector<Summary> out(jobs.size());
    std::map<pid_t, std::pair<size_t, int>> running; // pid -> job, read end of its pipe
    size_t next = 0;
    const bool progress = isatty(STDERR_FILENO);
    std::fflush(nullptr);
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("pipe");
                std::exit(1);
            }
            pid_t pid = fork();
            if (pid < 0) {
                std::perror("fork");
                std::exit(1);
            }
            if (pid == 0) {
                close(fds[0]);
                Summary s = runJob(jobs[next]);
                ssize_t n = write(fds[1], &s, sizeof s);
                std::fflush(stdout);
                _exit(n == static_cast<ssize_t>(sizeof s) ? 0 : 1);
            }
            close(fds[1]);
            running[pid] = {next, fds[0]};
            ++next;
        }
        int status = 0;
        pid_t done = wait(&status);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        auto [index, fd] = it->second;
        Summary s;
        if (read(fd, &s, sizeof s) == static_cast<ssize_t>(sizeof s) && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0)
            out[index] = s;
        else
            std::fprintf(stderr, "%s (%s) failed\n", jobs[index].stage.Screen.c_str(),
                         playerName(jobs[index].player));
        close(fd);
        running.erase(it);
        if (progress) std::fprintf(stderr, "\r%zu/%zu", next - running.size(), jobs.size());
    }
    if (progress) std::fprintf(stderr, "\n");
    return out;
}

double pct(int n, int of) {
    return of ? 100.0 * n / of : 0;
}

void report(const std::vector<Job>& jobs, const std::vector<Summary>& sums) {
    std::printf("%-8s %-7s %5s %5s %6s %6s %4s %4s %5s %5s %5s %5s %5s %5s %5s %5s %6s\n", "stage",
                "player", "stars", "cap", "win%", "left", "p10", "p90", "3*%", "2*%", "1*%", "0*%",
                "steps", "lock", "cap", "moves", "top");
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& j = jobs[i];
        const Summary& s = sums[i];
        std::printf("%-8s %-7s %5d %5d %6.1f %6.1f %4d %4d ", j.stage.Screen.c_str(),
                    playerName(j.player), j.stars, s.cap, pct(s.wins, s.games), s.leftMean,
                    s.leftP10, s.leftP90);
        if (j.stage.IsStory)
            std::printf("%5.0f %5.0f %5.0f %5.0f ", pct(s.stars[3], s.games),
                        pct(s.stars[2], s.games), pct(s.stars[1], s.games),
                        pct(s.stars[0], s.games));
        else
            std::printf("%5s %5s %5s %5s ", "-", "-", "-", "-");
        std::printf("%5d %5d %5d %5.1f %6d\n", s.lostSteps, s.lostLocked, s.lostCap, s.movesMean,
                    s.topMedian);
        if (s.drift)
            std::printf("  warning: after %d moves the game's board was not the bot's copy\n",
                        s.drift);
    }
}

void reportCurve(const std::vector<Job>& jobs, const std::vector<Summary>& sums) {
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& j = jobs[i];
        const Summary& s = sums[i];
        int points = std::min(kCurvePoints, j.curve / kCurveStep);
        std::printf("%s %s, stars %d, cap %d: damage landed by move\n", j.stage.Screen.c_str(),
                    playerName(j.player), j.stars, s.cap);
        auto row = [&](const char* name, auto value) {
            std::printf("  %-7s", name);
            for (int c = 0; c < points; ++c)
                std::printf(" %5d", value(c));
            std::printf("\n");
        };
        row("move", [](int c) { return (c + 1) * kCurveStep; });
        row("p10", [&](int c) { return s.damage[0][c]; });
        row("p50", [&](int c) { return s.damage[1][c]; });
        row("p90", [&](int c) { return s.damage[2][c]; });
        row("alive%", [&](int c) { return static_cast<int>(pct(s.alive[c], s.games) + 0.5); });
        if (j.stage.IsTarget)
            row("target%",
                [&](int c) { return static_cast<int>(pct(s.reached[c], s.games) + 0.5); });
    }
}

bool number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text && !*end && out >= lo && out <= hi;
}

} // namespace

int main(int argc, char** argv) {
    long games = 200, seed = 1,
         jobsWanted = std::clamp(static_cast<long>(std::thread::hardware_concurrency()), 1L, 8L);
    std::optional<long> stars;
    std::string only, assets = MONSTILE_ASSET_DIR;
    bool trace = false;
    long curve = 0;
    std::vector<Player> players = {Player::Careful, Player::Hasty};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        bool ok = v != nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--trace") {
            trace = true;
            continue;
        } else if (a == "--games" && ok && number(v, 1, 1000000, n)) {
            games = n;
        } else if (a == "--curve" && ok && number(v, kCurveStep, kCurveStep * kCurvePoints, n)) {
            curve = n;
        } else if (a == "--stars" && ok && number(v, 0, 27, n)) {
            stars = n;
        } else if (a == "--seed" && ok && number(v, 0, 0xffffffffL, n)) {
            seed = n;
        } else if (a == "--jobs" && ok && number(v, 1, 64, n)) {
            jobsWanted = n;
        } else if (a == "--assets" && ok) {
            assets = v;
        } else if (a == "--stage" && ok) {
            only = v;
        } else if (a == "--player" && ok &&
                   (std::strcmp(v, "careful") == 0 || std::strcmp(v, "hasty") == 0)) {
            players = {std::strcmp(v, "careful") == 0 ? Player::Careful : Player::Hasty};
        } else {
            std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        ++i;
    }

    std::vector<game::StageRecord> stages;
    try {
        stages = game::loadStages(assets + "/data/stages.json");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::sort(stages.begin(), stages.end(),
              [](const auto& a, const auto& b) { return a.Point < b.Point; });

    std::vector<Job> jobs;
    for (const auto& st : stages) {
        // The endless mode is no stage to balance.
        if (st.Screen == "Play_limit") continue;
        if (!only.empty() && st.Screen != only) continue;
        int ratedBefore = 0;
        for (const auto& o : stages)
            if (o.IsStory && o.Screen != "Play_limit" && o.Point < st.Point) ++ratedBefore;
        for (Player p : players) {
            int s = stars ? static_cast<int>(*stars) : ratedBefore * (p == Player::Careful ? 3 : 1);
            jobs.push_back({assets, st, p, s, static_cast<int>(games), static_cast<uint32_t>(seed),
                            trace, static_cast<int>(curve)});
        }
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "no stage named %s\n", only.c_str());
        return 2;
    }
    std::vector<Summary> sums = runAll(jobs, static_cast<int>(jobsWanted));
    if (curve)
        reportCurve(jobs, sums);
    else
        report(jobs, sums);
    return 0;
}

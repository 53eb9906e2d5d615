// The balance bot: plays the stages headless through the game's own code with two kinds of
// player and reports, per stage, how often they win, with how many steps to spare, and why
// they lose.
#include "app/Autoplayer.h"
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

// The board copy, its rule and the careful player live with the game: the runner plays with them.
using game::autoplayer::Board;
using game::autoplayer::carefulMove;
using game::autoplayer::play;
using game::autoplayer::readBoard;
using game::autoplayer::readRules;
using game::autoplayer::Rules;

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
    Harness(const std::string& assets, uint32_t seed)
        : engine_(config(assets, seed), mt::headlessBackend(MONSTILE_AUDIO_DIR)) {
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
        c.seed = seed;
        c.assetRoot = assets;
        c.generatedDataRoot = MONSTILE_GENERATED_DATA_DIR;
        return c;
    }
    mt::Engine engine_;
};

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
    // A player who has met every new thing: a card would hold the board the bot plays.
    for (const char* k : game::kNewsKeys)
        store.setInt(k, 1);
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
        res.outcome = game::autoplayer::anyMoveChanges(readBoard(*board), rules) ? Outcome::Cap
                                                                                 : Outcome::Locked;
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

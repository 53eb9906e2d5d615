/*
 * Plays many games of each chosen stage with each chosen player and prints what came of them.
 * runStageSample turns stages and players into a list of jobs, and runAll gives each job to
 * runJob, which plays its games one after another through playGame and folds the results into one
 * Summary. The summaries come back as raw bytes and are printed by report or, for curve runs, by
 * reportCurve. Jobs and summaries are matched by index alone, so both lists must keep the same
 * order and length.
 */
#include "StageSample.h"

#include "Harness.h"
#include "Processes.h"
#include "Stats.h"

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "services/ProgressKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace balance {

namespace {

// One stage with one player at one star total. runStageSample fills it by position, so the fields
// must keep their order: stars and games are both int, and swapping them would still compile.
struct Job {
    std::string assets;
    game::StageRecord stage;
    Swiper player;
    int stars;
    int games;
    uint32_t seed;
    bool trace;
    int curve;
};

// runAll copies this struct as plain bytes, so it may hold only numbers and fixed arrays. A string
// or vector would send a pointer that means nothing to the reader.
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
    // Like damage and reached, indexed by curve point: entry c stands for move (c + 1) *
    // kCurveStep, so entry 0 is move 5 and entry 39 is move 200.
    int alive[kCurvePoints] = {};
    int reached[kCurvePoints] = {};
};

// Each game gets a harness of its own, so nothing carries over from the game before. The store is
// filled before the stage opens, so that the stage starts with these values in place.
StageResult playGame(const Job& job, uint32_t seed) {
    Harness g(job.assets, seed);
    mt::Store& store = g.store();
    store.setInt("Stars", job.stars);
    store.setInt("Limit_game", 0);
    // A player who has met every new thing: a card would hold the board the bot plays.
    for (const char* k : game::kNewsKeys)
        store.setInt(k, 1);
    g.open(job.stage.Screen);
    StageResult res = playStage(g, job.stage, job.player, seed, job.curve);
    if (job.trace) {
        std::printf("seed %u %s moves %d left %d stars %d board", seed, outcomeName(res.outcome),
                    res.moves, res.left, res.rating);
        // Reads the final board from the live world, which works only while the harness g still
        // exists.
        for (const auto* c : g.world().findObjectOfType<game::GameControl>()->Number_arr)
            std::printf(" %d", c->Num);
        std::printf("\n");
    }
    return res;
}

Summary runJob(const Job& job) {
    Summary s;
    std::vector<int> left, tops;
    std::vector<StageResult> curves;
    double moves = 0;
    for (int i = 0; i < job.games; ++i) {
        // Game i plays with seed + i, so seed 1 and 200 games use seeds 1 to 200. Jobs that share
        // a seed play the same run of seeds, and a traced seed can be played again alone with one
        // game.
        StageResult r = playGame(job, job.seed + static_cast<uint32_t>(i));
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
        // The rating stays 0 for a lost game and for a stage without ratings, so stars[0] counts
        // those too and the four entries add up to the games played.
        ++s.stars[std::clamp(r.rating, 0, 3)];
    }
    // Only whole steps within the run count, up to kCurvePoints: 12 moves give the points at moves
    // 5 and 10, and 300 moves still stop at move 200.
    for (int c = 0; job.curve && c < kCurvePoints && (c + 1) * kCurveStep <= job.curve; ++c) {
        // landed and tops hold one entry per move from index 0, so point 0 reads index 4, the
        // fifth move. playStage pads both to the full curve length, which keeps this index in
        // range for games that stopped early.
        size_t at = static_cast<size_t>((c + 1) * kCurveStep - 1);
        std::vector<int> dmg;
        for (const auto& r : curves) {
            dmg.push_back(r.landed[at]);
            // A game that stopped after 5 moves counts at index 4 but no longer at index 9, though
            // its padded damage still enters the percentiles there.
            s.alive[c] += r.moves > static_cast<int>(at);
            s.reached[c] += job.stage.IsTarget && r.tops[at] >= job.stage.targetvalue;
        }
        s.damage[0][c] = percentile(dmg, 0.1);
        s.damage[1][c] = percentile(dmg, 0.5);
        s.damage[2][c] = percentile(dmg, 0.9);
    }
    for (int l : left)
        s.leftMean += l;
    // Steps left are averaged over the wins alone, and stay 0 when no game was won; the moves
    // below are averaged over all games.
    if (!left.empty()) s.leftMean /= static_cast<double>(left.size());
    s.leftP10 = percentile(left, 0.1);
    s.leftP90 = percentile(left, 0.9);
    s.movesMean = s.games ? moves / s.games : 0;
    s.topMedian = percentile(tops, 0.5);
    int star = job.stars;
    // A total outside 0 to 24 takes the cap for 24, so 30 stars show the same cap as 24.
    s.cap = star >= 0 && star <= 24 ? game::GameNumber::capForStars(star)
                                    : game::GameNumber::capForStars(24);
    return s;
}

std::vector<Summary> runAll(const std::vector<Job>& jobs, int parallel) {
    auto answers = runInProcesses(jobs.size(), parallel, [&](size_t i) {
        Summary s = runJob(jobs[i]);
        return std::string(reinterpret_cast<const char*>(&s), sizeof s);
    });
    std::vector<Summary> out(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        // A job without an answer of exactly the right size is named on stderr and keeps its
        // zeroed Summary, so the other results stay at their own index.
        if (answers[i] && answers[i]->size() == sizeof(Summary))
            std::memcpy(&out[i], answers[i]->data(), sizeof(Summary));
        else
            std::fprintf(stderr, "%s (%s) failed\n", jobs[i].stage.Screen.c_str(),
                         swiperName(jobs[i].player));
    }
    return out;
}

// The first cap column is the tile cap for the star total, the second the games lost to the cap.
// Star shares are of all games, not of the wins: 50 three-star wins in 200 games show as 25.
void report(const std::vector<Job>& jobs, const std::vector<Summary>& sums) {
    std::printf("%-8s %-7s %5s %5s %6s %6s %4s %4s %5s %5s %5s %5s %5s %5s %5s %5s %6s\n", "stage",
                "player", "stars", "cap", "win%", "left", "p10", "p90", "3*%", "2*%", "1*%", "0*%",
                "steps", "lock", "cap", "moves", "top");
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& j = jobs[i];
        const Summary& s = sums[i];
        std::printf("%-8s %-7s %5d %5d %6.1f %6.1f %4d %4d ", j.stage.Screen.c_str(),
                    swiperName(j.player), j.stars, s.cap, pct(s.wins, s.games), s.leftMean,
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
        // Must match the bound in runJob, or the rows would show points that were never filled.
        int points = std::min(kCurvePoints, j.curve / kCurveStep);
        std::printf("%s %s, stars %d, cap %d: damage landed by move\n", j.stage.Screen.c_str(),
                    swiperName(j.player), j.stars, s.cap);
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
        // Adding 0.5 before the cast rounds to the nearest whole: 2 of 3 games is 66.7 and prints
        // as 67.
        row("alive%", [&](int c) { return static_cast<int>(pct(s.alive[c], s.games) + 0.5); });
        if (j.stage.IsTarget)
            row("target%",
                [&](int c) { return static_cast<int>(pct(s.reached[c], s.games) + 0.5); });
    }
}

} // namespace

int runStageSample(const StageSampleOptions& o, const std::vector<game::StageRecord>& stages) {
    std::vector<Job> jobs;
    for (const auto& st : stages) {
        // The endless mode is no stage to balance.
        if (st.Screen == "Play_limit") continue;
        if (!o.only.empty() && st.Screen != o.only) continue;
        int ratedBefore = 0;
        for (const auto& other : stages)
            if (other.IsStory && other.Screen != "Play_limit" && other.Point < st.Point)
                ++ratedBefore;
        for (Swiper p : o.players) {
            // Without a given total, the player is taken to have earned 3 stars (careful) or 1
            // star (hasty) on each rated stage with a lower Point: after four such stages, 12 or
            // 4.
            int s = o.stars ? *o.stars : ratedBefore * (p == Swiper::Careful ? 3 : 1);
            jobs.push_back({o.assets, st, p, s, o.games, o.seed, o.trace, o.curve});
        }
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "no stage named %s\n", o.only.c_str());
        return 2;
    }
    std::vector<Summary> sums = runAll(jobs, o.jobs);
    if (o.curve)
        reportCurve(jobs, sums);
    else
        report(jobs, sums);
    return 0;
}

} // namespace balance

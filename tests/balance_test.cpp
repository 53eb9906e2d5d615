// The balance tool's campaigns and what it makes of them: the typical player's hub visit and
// upgrade rule on the real hub, whole campaigns seeded and repeatable, the figures, the goals,
// the bands and the charts.
#include "Bands.h"
#include "Campaign.h"
#include "CampaignRecord.h"
#include "CampaignSample.h"
#include "Figures.h"
#include "Goals.h"
#include "Harness.h"
#include "HubVisit.h"
#include "PlayerModel.h"
#include "Stats.h"
#include "SvgChart.h"

#include "platform/Store.h"
#include "services/ProgressKeys.h"
#include "stage/StageData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace balance;

// Stands for a count that is never reached. Infinity equals itself, so plain equality checks work
// on it, and it sorts above every finite figure, so a median can land on it.
const double kNever = std::numeric_limits<double>::infinity();

// Reads the stages the game ships, so the campaign tests run on real data, and a change to that
// data can change their outcome.
std::vector<game::StageRecord> shippedStages() {
    return numberedStages(game::loadStages(std::string(MONSTILE_ASSET_DIR) + "/data/stages.json"));
}

// ---- The typical player on the real hub ------------------------------------------------------

TEST(BalanceUpgradeRule, BuysTheMostBlowsForTheCoins) {
    // The offers' position in the list is the kind's number, and bestUpgrade answers with that
    // number, or with -1 when there is nothing to buy.
    struct Case {
        const char* name;
        std::vector<KindOffer> kinds; // unlocked, attack, level, price, gain
        int want;
    };
    // The rule compares gain per coin, halved for each step up in kind. At equal prices of 100,
    // kind 1 with a gain of 3 counts as 1.5 and loses to kind 0's 2; with 4 it counts as 2 and
    // ties; with 6 it counts as 3 and wins. In the last case 1.5 for 110 coins beats 2 for 2100.
    // Level 100 is the top: that offer is passed over even at a price of 1.
    const std::vector<Case> cases = {
        {"nothing unlocked", {{false, 9, 0, 100, 2}, {false, 2, 0, 110, 3}}, -1},
        {"the most gain for the price", {{true, 1, 0, 100, 2}, {true, 5, 0, 100, 6}}, 1},
        {"a kind up counts half", {{true, 1, 0, 100, 2}, {true, 5, 0, 100, 3}}, 0},
        {"a locked kind does not count", {{true, 1, 0, 100, 2}, {false, 100, 0, 10, 99}}, 0},
        {"a tie goes to the lower kind", {{true, 1, 0, 100, 2}, {true, 5, 0, 100, 4}}, 0},
        {"a kind at the top level is passed over", {{true, 1, 3, 400, 2}, {true, 9, 100, 1, 9}}, 0},
        {"a dear level loses to a cheap one", {{true, 41, 20, 2100, 2}, {true, 5, 0, 110, 3}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bestUpgrade(c.kinds), c.want) << c.name;
}

// A visit with 1000 coins and 3 stars: kinds 0 to 3 are ready and summoned, which finishes the
// task of three kinds (500 coins); then the purse buys, best first, kind 0 (100), kind 2 (120),
// kind 0 (200), kind 1 (110), kind 2 (240), kind 3 (130), kind 1 (220) and kind 0 (300): 1420 of
// the 1500, and every next level is dearer than the 80 left.
// The upgrade button's own wiring counts the levels bought for the tasks that count upgrades.
TEST(BalanceHubVisit, SummonsCollectsAndUpgradesThroughTheHub) {
    Harness g(MONSTILE_ASSET_DIR, 1);
    mt::Store& store = g.store();
    // Three keys at 1 make the 3 stars, and the other five are written as 0. All of this goes into
    // the store before the hub opens, so the scene starts from it.
    for (int i = 0; i < 8; ++i)
        store.setInt(game::key("Stars_", i), i < 3 ? 1 : 0);
    store.setInt("Coins", 1000);
    g.open("Main");
    g.frames(2);
    HubVisit visit(g);
    // The order of the visit matters: the summons finish the task, the task pays 500 coins, and
    // the upgrades spend them. Upgrading first would have only 1000 coins for purchases that come
    // to 1420.
    visit.summonReady();
    // Checks all sixteen kinds, so a summon beyond the four that are ready shows too.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(store.getInt(game::key("MonsterUnlock_", k)), k <= 3 ? 1 : 0) << "kind " << k;
    visit.collectTasks();
    EXPECT_EQ(store.getInt("Coins"), 1500);
    EXPECT_EQ(store.getInt("Task6"), -1) << "collected for good";
    EXPECT_EQ(visit.upgrade(), 8);
    // Kind 0 costs 100 + 200 + 300, kind 1 costs 110 + 220, kind 2 costs 120 + 240 and kind 3
    // costs 130: 1420 in all, which leaves 80 of 1500. The levels add up to 8, the same count that
    // upgrade() returns and Task4 holds.
    const int levels[] = {3, 2, 2, 1};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(store.getInt(game::key("Monster", k, "_level")), levels[k]) << "kind " << k;
    EXPECT_EQ(store.getInt("Coins"), 80);
    EXPECT_EQ(store.getInt("Task4"), 8);
}

// ---- Whole campaigns --------------------------------------------------------------------------

CampaignRecord campaign(const char* model, uint32_t seed, int replayLimit) {
    // Static, so the stage file is read once and shared by every campaign these tests play.
    static const std::vector<game::StageRecord> stages = shippedStages();
    // The model is dereferenced at once, so the name must be one that modelNamed knows.
    return Campaign(MONSTILE_ASSET_DIR, stages, *modelNamed(model), seed).play(replayLimit);
}

// The same seed plays the same campaign: the report and its bands depend on it.
TEST(BalanceCampaign, IsRepeatable) {
    // Comparing the texts compares whole records at once, play by play. The second check uses
    // another seed, since a campaign that ignored its seed would pass the first one.
    EXPECT_EQ(toText(campaign("typical", 3, 20)), toText(campaign("typical", 3, 20)));
    EXPECT_NE(toText(campaign("typical", 3, 20)), toText(campaign("typical", 4, 20)));
}

// A campaign that reaches its end has played every stage in map order, each first play before
// its replays, won each stage once, and kept count of what it found on the way.
TEST(BalanceCampaign, PlaysEveryStageInMapOrderToTheFinalVictory) {
    const std::vector<game::StageRecord> stages = shippedStages();
    CampaignRecord r = campaign("typical", 5, 40);
    // The checks below hold only for a campaign that got to the end, so one that ran out of its 40
    // replays stops the test here.
    ASSERT_TRUE(r.finalWon);
    int next = 0, replays = 0;
    std::vector<int> wins(stages.size());
    for (const PlayRecord& p : r.plays) {
        // Only a first play moves the counter on. Plays of stages 0, 0 and 1, with the second a
        // replay, take it from 0 to 1 to 2 and count one replay.
        if (p.first) {
            EXPECT_EQ(p.stage, next) << "first plays come in map order";
            ++next;
        }
        replays += !p.first;
        wins[static_cast<size_t>(p.stage)] += p.won;
    }
    // The counter ends at the number of stages only if each one had its first play; the order
    // alone would also hold for a campaign cut short.
    EXPECT_EQ(next, static_cast<int>(stages.size()));
    EXPECT_EQ(replays, r.replays);
    for (size_t s = 0; s < stages.size(); ++s)
        EXPECT_GE(wins[s], 1) << "stage " << s;
    // Asserted, because the loop below indexes the arrivals by stage.
    ASSERT_EQ(r.arrivals.size(), stages.size());
    for (size_t s = 0; s < stages.size(); ++s)
        EXPECT_EQ(r.arrivals[s].stage, static_cast<int>(s));
    EXPECT_TRUE(r.finalOpened);
    EXPECT_LE(r.playsAtOpen, static_cast<int>(r.plays.size()));
    // The stars at the end must be the sum of the ratings at the end, so a stage replayed for a
    // better rating is not counted twice.
    int stars = 0;
    for (int s : r.endRatings)
        stars += s;
    EXPECT_EQ(stars, r.endStars);
    EXPECT_GT(r.endLevels[1], 0) << "the typical player upgrades";
}

// The hasty player never upgrades, and a campaign stops when the next play would pass its limit.
TEST(BalanceCampaign, StopsAtTheReplayLimit) {
    // A limit of 0 allows first plays alone. A campaign that wins the final may use fewer replays
    // than its limit; one that does not must have used them all.
    for (int limit : {0, 3}) {
        CampaignRecord r = campaign("hasty", 2, limit);
        EXPECT_LE(r.replays, limit);
        if (!r.finalWon) {
            EXPECT_EQ(r.replays, limit) << "it gave up only at the limit";
        }
        for (int level : r.endLevels)
            EXPECT_EQ(level, 0);
    }
}

// Writes a record, reads it back and writes it again; the two texts must match. The record holds a
// won and a lost play and an arrival with levels beside one without. Text of the wrong shape, here
// a number where the list of plays belongs, must throw instead of giving an empty record.
TEST(BalanceCampaign, ItsRecordSurvivesTheTrip) {
    CampaignRecord r;
    r.plays = {{0, true, false, 2, 0, 13, 2430}, {0, false, true, 0, 0, 6, 1070}};
    r.arrivals = {{0, 0, 0, {}}, {1, 295, 3, {0, 7}}};
    r.finalOpened = true;
    r.playsAtOpen = 2;
    r.replaysAtOpen = 1;
    r.stageAtOpen = 0;
    r.endRatings = {3, 2};
    r.endLevels[1] = 7;
    EXPECT_EQ(toText(campaignFromText(toText(r))), toText(r));
    EXPECT_ANY_THROW(campaignFromText("{\"plays\": 3}"));
}

// ---- Figures -------------------------------------------------------------------------------

game::StageRecord stage(int point, bool rated, int budget) {
    game::StageRecord s;
    s.Point = point;
    s.IsStory = rated;
    s.Level = point;
    // The figures count a stage's moves as its target less 2, so the 2 is added here. A budget of
    // 20 gives a target of 22, and a win in 5 moves then shows as 25%.
    s.Cur_target = budget + 2;
    return s;
}

// A lost play carries 1 in its fourth field and a won one 0, which is how the two losses on stage
// 1 come to lostSteps of 2 below.
PlayRecord play(int stage, bool first, bool won, int rating = 0, int moves = 10) {
    return {stage, first, won, won ? 0 : 1, rating, moves, 100};
}

TEST(BalanceFigures, AddUpTheCampaigns) {
    const std::vector<game::StageRecord> stages = {stage(0, false, 20), stage(1, true, 40),
                                                   stage(2, true, 10)};
    CampaignRecord a, b;
    // a: stage 0 lost then won, stage 1 won with 3 stars, stage 2 won with 1 star.
    a.plays = {play(0, true, false), play(0, false, true, 0, 5), play(1, true, true, 3, 10),
               play(2, true, true, 1, 4)};
    // One entry for each rated stage, not for each stage. Stage 0 is unrated and has none, so the
    // first entry belongs to stage 1 and the second to stage 2.
    a.endRatings = {3, 1};
    a.arrivals = {{0, 0, 0, {}}, {1, 100, 0, {2}}, {2, 300, 3, {4, 1}}};
    a.finalOpened = true;
    a.replaysAtOpen = 1;
    // b: stage 0 won, stage 1 lost twice and never won; the final point never opened.
    b.plays = {play(0, true, true, 0, 15), play(1, true, false), play(1, false, false)};
    b.endRatings = {0, 0};
    // This campaign never arrives at stage 2, so that stage's figures must come from the other
    // campaign alone.
    b.arrivals = {{0, 0, 0, {}}, {1, 50, 0, {}}};
    b.replays = 1;
    ModelFigures m = figuresOf({modelNamed("typical"), {a, b}}, stages);

    ASSERT_EQ(m.stages.size(), 3u);
    const StageFigures& s0 = m.stages[0];
    EXPECT_EQ(s0.reached, 2);
    // The first plays are one lost and one won, so 50%. Over all plays it is two wins in three,
    // and the one replay spread over two campaigns gives 0.5.
    EXPECT_DOUBLE_EQ(s0.firstWin, 50);
    EXPECT_DOUBLE_EQ(s0.win, 100.0 * 2 / 3);
    EXPECT_DOUBLE_EQ(s0.replays, 0.5);
    EXPECT_DOUBLE_EQ(s0.movesShare, 50) << "the median of 25% and 75% of 20 moves";
    const StageFigures& s1 = m.stages[1];
    EXPECT_DOUBLE_EQ(s1.firstWin, 50);
    // A lost first play counts as no stars: 3 and 0 average 1.5, and one of the two took three
    // stars.
    EXPECT_DOUBLE_EQ(s1.starsFirst, 1.5);
    EXPECT_DOUBLE_EQ(s1.threeFirst, 50);
    EXPECT_DOUBLE_EQ(s1.starsBest, 1.5) << "the first rated stage's ratings: 3 and 0";
    EXPECT_EQ(s1.lostSteps, 2);
    const StageFigures& s2 = m.stages[2];
    EXPECT_EQ(s2.reached, 1);
    EXPECT_DOUBLE_EQ(s2.starsBest, 1) << "the second rated stage's rating";
    EXPECT_DOUBLE_EQ(s2.movesShare, 40);
    // The levels of all kinds on arrival are added: 4 + 1.
    EXPECT_DOUBLE_EQ(s2.arrivalLevels, 5);
    EXPECT_DOUBLE_EQ(s1.arrivalCoins, 75);
    // Kind 0 was at level 2 in one campaign, and the arrival with no levels counts as 0, so the
    // average is 1.
    EXPECT_DOUBLE_EQ(s1.arrivalKindLevels[0], 1);

    EXPECT_DOUBLE_EQ(m.finalOpened, 50);
    // The first campaign made 1 replay for 2 rated stages, which is 0.5. The second never opened
    // the final point and counts as infinity, not as left out.
    EXPECT_EQ(m.replaysPerRatedAtOpen, kNever) << "of 0.5 and never, the median is never";
}

// An even count takes the mean of the middle two, so 1, 2, 3, 4 gives 2.5, and an empty list gives
// 0. A percentile is one of the values themselves: of 1, 3, 5, 7, 9 the tenth gives 1, not a point
// between 1 and 3.
TEST(BalanceStats, MediansAndPercentiles) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    const std::vector<Case> medians = {
        {{}, 0}, {{4}, 4}, {{3, 1, 2}, 2}, {{4, 1, 3, 2}, 2.5}, {{1, kNever, kNever}, kNever}};
    for (const Case& c : medians)
        EXPECT_EQ(median(c.values), c.median);
    EXPECT_EQ(percentile({5, 1, 9, 3, 7}, 0.1), 1);
    EXPECT_EQ(percentile({5, 1, 9, 3, 7}, 0.5), 5);
    EXPECT_EQ(percentile({5, 1, 9, 3, 7}, 0.9), 9);
    EXPECT_EQ(percentile({}, 0.5), 0);
}

// ---- Goals -----------------------------------------------------------------------------------

// Figures that meet every goal, for each case to break one.
std::vector<ModelFigures> meetingAll() {
    std::vector<ModelFigures> all(3);
    for (size_t i = 0; i < 3; ++i)
        all[i].model = modelNamed(i == 0 ? "typical" : i == 1 ? "hasty" : "careful");
    ModelFigures& t = all[0];
    // Several values sit right on a bound: story stages 6 and 12 at 70 and 55, the breather at
    // stage 9 at 85, and stage 19 at 50. A goal that shut out its own bound would fail the
    // unchanged set.
    const double firstWins[20] = {95, 92, 90, 80, 60, 90, 70, 88, 58, 85,
                                  65, 95, 55, 86, 69, 90, 75, 70, 60, 50};
    for (int s = 0; s < 20; ++s) {
        StageFigures f;
        f.stage = s;
        f.rated = s >= 2 && s % 2 == 0;
        f.reached = 10;
        f.firstWin = firstWins[s];
        // Unrated stages hold 0 and must stay out of the average. With nine rated stages of
        // twenty, counting them in would turn 40 into 18, lower than the 29 that already fails.
        f.threeFirst = f.rated ? 40 : 0;
        f.movesShare = 45;
        t.stages.push_back(f);
    }
    // Exactly at the most allowed, as 2.01 fails; the careful player's 25 stars below are likewise
    // the fewest that pass.
    t.replaysPerRatedAtOpen = 2;
    all[1].replaysPerRatedAtOpen = 5;
    all[2].endStars = 25;
    return all;
}

// Stages 16 and 18 are rated in the figures but are not in this list, so the story bounds and the
// breather after a story stage do not apply to them.
const std::vector<int> kStoryStages = {2, 4, 6, 8, 10, 12, 14};

TEST(BalanceGoals, EachIsMetOnlyWithinItsBounds) {
    struct Case {
        const char* name;
        std::function<void(std::vector<ModelFigures>&)> change;
        size_t goal; // in the order evaluateGoals gives them
        bool met;
    };
    // The return type is spelled out as a reference so that a case changes the figures themselves;
    // a plain lambda would return a copy. It reaches the first model, the typical player.
    auto stageOf = [](std::vector<ModelFigures>& all, int s) -> StageFigures& {
        return all[0].stages[static_cast<size_t>(s)];
    };
    const std::vector<Case> cases = {
        {"as laid out", [](auto&) {}, 0, true},
        {"stage 1 below 90%", [&](auto& a) { stageOf(a, 1).firstWin = 89.9; }, 0, false},
        {"story stage 2 counts with the first stages",
         [&](auto& a) { stageOf(a, 2).firstWin = 60; }, 1, true},
        {"a story stage above 70%", [&](auto& a) { stageOf(a, 8).firstWin = 70.1; }, 1, false},
        {"a story stage below 55%", [&](auto& a) { stageOf(a, 14).firstWin = 54.9; }, 1, false},
        {"no breather after stage 10", [&](auto& a) { stageOf(a, 11).firstWin = 84; }, 2, false},
        {"stage 16 needs no breather", [&](auto& a) { stageOf(a, 17).firstWin = 60; }, 2, true},
        {"a stage below 50%", [&](auto& a) { stageOf(a, 19).firstWin = 49.9; }, 3, false},
        {"3 stars too often",
         [&](auto& a) {
             for (auto& f : a[0].stages)
                 f.threeFirst = f.rated ? 51 : 0;
         },
         4, false},
        {"3 stars too seldom",
         [&](auto& a) {
             for (auto& f : a[0].stages)
                 f.threeFirst = f.rated ? 29 : 0;
         },
         4, false},
        {"the final point needs more replays", [](auto& a) { a[0].replaysPerRatedAtOpen = 2.01; },
         5, false},
        {"the final point never opens", [](auto& a) { a[0].replaysPerRatedAtOpen = kNever; }, 5,
         false},
        {"a stage from 5 on falls too fast", [&](auto& a) { stageOf(a, 5).movesShare = 39; }, 6,
         false},
        {"stages before 5 may fall fast", [&](auto& a) { stageOf(a, 4).movesShare = 10; }, 6, true},
        {"the hasty player needs more replays", [](auto& a) { a[1].replaysPerRatedAtOpen = 5.5; },
         7, false},
        {"the careful player ends short of 25 stars", [](auto& a) { a[2].endStars = 24; }, 8,
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh set, so it breaks one thing and earlier changes do not
        // pile up. Only the goal it names is checked.
        std::vector<ModelFigures> all = meetingAll();
        c.change(all);
        std::vector<Goal> goals = evaluateGoals(all, kStoryStages);
        ASSERT_EQ(goals.size(), 9u);
        EXPECT_EQ(goals[c.goal].met, c.met)
            << c.name << ": " << goals[c.goal].want << " shows " << goals[c.goal].shows;
    }
}

// Seven of the nine goals are about the typical player. Without that model they are dropped rather
// than reported as missed, and the rest keep their order.
TEST(BalanceGoals, AModelLeftOutLeavesOutItsGoals) {
    std::vector<ModelFigures> all = meetingAll();
    all.erase(all.begin());
    std::vector<Goal> goals = evaluateGoals(all, kStoryStages);
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0].model, "hasty");
    EXPECT_EQ(goals[1].model, "careful");
}

// ---- Bands -----------------------------------------------------------------------------------

TEST(BalanceBands, HoldEachFigureByWhatItIs) {
    struct Case {
        const char* name;
        double value, low, high;
    };
    // The margin goes by the last part of the name. Win rates get 15 points and are cut to 0 and
    // 100, so 95 gives 80 to 100. The share of moves gets 10 points, stars on the first play 0.4
    // and end stars 2. Replays get a quarter of the value but at least 1: 8 gives 6 to 10, and 0.5
    // gives -0.5 to 1.5, with no cut at zero. End levels get a fifth.
    const std::vector<Case> cases = {
        {"typical.stage3.firstWin", 60, 45, 75},
        {"typical.stage3.firstWin", 95, 80, 100},
        {"hasty.stage0.win", 5, 0, 20},
        {"careful.stage7.movesShare", 40, 30, 50},
        {"careful.stage8.starsFirst", 2.5, 2.1, 2.9},
        {"typical.replaysPerRatedAtOpen", 0.5, -0.5, 1.5},
        {"typical.replaysPerRatedAtOpen", 8, 6, 10},
        {"hasty.replaysPerRatedAtOpen", kNever, kNever, kNever},
        {"careful.endStars", 26, 24, 28},
        {"typical.endLevels", 100, 80, 120},
    };
    for (const Case& c : cases) {
        // Infinite bounds are compared by equality, because infinity less infinity is not a number
        // and would fail the tolerance check.
        Band b = bandAround(c.name, c.value);
        // An endless figure keeps an endless band: no margin makes it finite.
        EXPECT_TRUE(std::isinf(c.low) ? b.low == c.low : std::abs(b.low - c.low) < 1e-9)
            << c.name << " " << c.value << ": " << b.low;
        EXPECT_TRUE(std::isinf(c.high) ? b.high == c.high : std::abs(b.high - c.high) < 1e-9)
            << c.name << " " << c.value << ": " << b.high;
    }
}

TEST(BalanceBands, TellEveryFigureThatLeftItsBand) {
    const NamedFigures drawn = {{"typical.stage0.firstWin", 50},
                                {"hasty.replaysPerRatedAtOpen", kNever},
                                {"careful.endStars", 26}};
    // The bands go through their text form, so the test also covers writing and reading them, the
    // endless band included.
    const BandFile bands = readBands(bandsText("sample A", drawn));
    EXPECT_TRUE(bandFaults(bands, "sample A", drawn).empty());

    struct Case {
        const char* name;
        NamedFigures figures;
        std::string sample;
        size_t faults;
    };
    // A win rate of 50 has a band of 35 to 65, so 64 passes and 66 does not; 24 stars lie on the
    // edge of 24 to 28 and pass. A finite 9 is outside an endless band. A figure with no band and
    // a band with no figure are one fault each. Another sample is a fault even when the figures
    // match.
    const std::vector<Case> cases = {
        {"within the bands",
         {{"typical.stage0.firstWin", 64},
          {"hasty.replaysPerRatedAtOpen", kNever},
          {"careful.endStars", 24}},
         "sample A",
         0},
        {"a rate moved too far",
         {{"typical.stage0.firstWin", 66},
          {"hasty.replaysPerRatedAtOpen", kNever},
          {"careful.endStars", 26}},
         "sample A",
         1},
        {"the final point opens now",
         {{"typical.stage0.firstWin", 50},
          {"hasty.replaysPerRatedAtOpen", 9},
          {"careful.endStars", 26}},
         "sample A",
         1},
        {"a figure gone and one new",
         {{"typical.stage0.firstWin", 50},
          {"hasty.replaysPerRatedAtOpen", kNever},
          {"careful.stage0.win", 26}},
         "sample A",
         2},
        {"another sample", drawn, "sample B", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bandFaults(bands, c.sample, c.figures).size(), c.faults) << c.name;
}

// The four lines have a bound missing, a bound too many, a word for a number, and a number with a
// letter after it. Comments and blank lines are skipped, a sample's name may hold spaces, and
// "inf" reads as infinity.
TEST(BalanceBands, RefuseALineThatIsNoBand) {
    for (const char* text : {"sample s\ntypical.win 1\n", "sample s\ntypical.win 1 2 3\n",
                             "sample s\ntypical.win one 2\n", "sample s\ntypical.win 1 2x\n"})
        EXPECT_ANY_THROW(readBands(text)) << text;
    BandFile f = readBands("# a comment\n\nsample s q\ntypical.win 1 inf\n");
    EXPECT_EQ(f.sample, "s q");
    ASSERT_EQ(f.bands.size(), 1u);
    EXPECT_EQ(f.bands[0].high, kNever);
}

// ---- Charts ----------------------------------------------------------------------------------

TEST(BalanceChart, RoundsItsAxisUp) {
    // The axis ends at 1, 2 or 5 times a power of ten: 11 goes to 20, 450 to 500 and 7 to 10. A
    // value already there stays, and 0 gives 1, so the axis has a height to divide by.
    const double cases[][2] = {{0, 1},   {0.3, 0.5}, {1, 1},           {7, 10},
                               {10, 10}, {11, 20},   {130000, 200000}, {450, 500}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundUp(c[0]), c[1]) << c[0];
}

TEST(BalanceChart, DrawsValuesWhereTheyBelongAndGapsAsGaps) {
    SvgChart c("Win <rate> & more", "stage", "percent");
    c.setXLabels({"0", "1", "2", "3"});
    c.setTop(100);
    // Not-a-number marks a stage with no value. It must leave a gap, while the 0 at the end is a
    // value and gets its dot.
    c.addSeries("typical", "#d95f02", {100, std::nan(""), 50, 0});
    EXPECT_LT(c.xAt(0), c.xAt(1));
    EXPECT_NEAR(c.xAt(3) - c.xAt(2), c.xAt(1) - c.xAt(0), 1e-9);
    EXPECT_NEAR(c.yAt(50), (c.yAt(0) + c.yAt(100)) / 2, 1e-9);
    // In SVG, y grows downwards, so a higher value has the smaller y.
    EXPECT_LT(c.yAt(100), c.yAt(0)) << "higher values stand higher";
    EXPECT_DOUBLE_EQ(c.yAt(150), c.yAt(100)) << "clamped to the axis";
    const std::string svg = c.svg();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("Win &lt;rate&gt; &amp; more"), std::string::npos);
    EXPECT_EQ(svg.find("<rate>"), std::string::npos);
    // The gap at point 1 starts the line again at point 2: two pieces, three dots.
    size_t at = svg.find("<path d=\"");
    ASSERT_NE(at, std::string::npos);
    // The opening <path d=" is 9 characters long, so the search from there finds the quote that
    // closes the path data. Each M in that data starts a new piece of line.
    std::string path = svg.substr(at, svg.find('"', at + 9) - at);
    EXPECT_EQ(std::count(path.begin(), path.end(), 'M'), 2) << path;
    size_t dots = 0;
    for (size_t p = svg.find("<circle"); p != std::string::npos; p = svg.find("<circle", p + 1))
        ++dots;
    EXPECT_EQ(dots, 3u);
}

// No top is set here, so the chart takes it from the data: the highest value, 128000, rounds up to
// 200000.
TEST(BalanceChart, ItsAxisReachesTheHighestValue) {
    SvgChart c("coins", "stage", "coins");
    c.setXLabels({"0", "1"});
    c.addSeries("hasty", "#1b9e77", {1200, 128000});
    c.addGuide(500, "a guide");
    EXPECT_DOUBLE_EQ(c.top(), 200000);
}

} // namespace

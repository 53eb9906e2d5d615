// The weighted draw, the shipped prize weights and their loader, the flying bonus's timer and the
// roulette panel on a real play screen.
#include "items/RandomHelper.h"
#include "items/RouletteData.h"
#include "platform/Animator.h"
#include "platform/DataFile.h"
#include "platform/Picture.h"
#include "support/ItemScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <unistd.h>

namespace {

using game::RandomHelper;
using game::RandomObject;
using test::Board;
using test::ItemScreen;

// Index is left at 0 in each entry because GetRandomList numbers the list by position before it
// draws. A list too short to be drawn keeps those zeros, so this helper suits lists longer than
// the count asked for.
std::vector<RandomObject> withWeights(const std::vector<int32_t>& weights) {
    std::vector<RandomObject> list;
    for (int32_t w : weights)
        list.push_back({0, w});
    return list;
}

// Chance of each entry to come first, from the rule itself: entry i scores Weight + r + 1 with r
// uniform in [0, T), T the sum of (Weight + 1); the highest score wins and a tie goes to the
// earlier entry.
std::vector<double> exactOdds(const std::vector<int32_t>& weights) {
    // T is also the number of values a single draw can take. The shipped weights 40, 14, 12, 9, 0
    // give 41 + 15 + 13 + 10 + 1 = 80, so even a weight of 0 adds one to the range.
    int64_t t = 0;
    for (int32_t w : weights)
        t += w + 1;
    // Score j is spread evenly over the T whole numbers from Weight + 1 to Weight + T. The count
    // of those under s is s - lo, and the clamp turns it into 0 when s lies below the range and T
    // when it lies above.
    auto below = [&](size_t j, int64_t s) { // P(score_j < s)
        int64_t lo = weights[j] + 1, hi = weights[j] + t;
        return static_cast<double>(std::clamp<int64_t>(s - lo, 0, t)) /
               static_cast<double>(hi - lo + 1);
    };
    std::vector<double> odds(weights.size(), 0);
    // Sums over each score s that entry i can reach: the chance 1/T of drawing it, times the
    // chance that every rival loses to it. Earlier rivals must be strictly below s, while later
    // ones may equal it, hence s + 1. For weights {0, 0}, T is 2, and entry 0 wins with 1/2 * 1/2
    // at s = 1 plus 1/2 * 1 at s = 2, which is 3/4.
    for (size_t i = 0; i < weights.size(); ++i)
        for (int64_t s = weights[i] + 1; s <= weights[i] + t; ++s) {
            double p = 1.0 / static_cast<double>(t);
            for (size_t j = 0; j < weights.size(); ++j)
                if (j != i) p *= j < i ? below(j, s) : below(j, s + 1);
            odds[i] += p;
        }
    return odds;
}

// Measures the odds through the real GetRandomList, one draw for each seed from 0 to draws - 1, so
// a run repeats exactly. The list is rebuilt for each seed, and the winner's Index serves as its
// position because the draw has just numbered the list.
std::vector<double> seededOdds(const std::vector<int32_t>& weights, int draws) {
    std::vector<double> freq(weights.size(), 0);
    for (int seed = 0; seed < draws; ++seed) {
        auto list = withWeights(weights);
        auto got = RandomHelper::GetRandomList(&list, 1, seed);
        freq.at(static_cast<size_t>(got->at(0).Index)) += 1;
    }
    for (double& f : freq)
        f /= draws;
    return freq;
}

// MONSTILE_ASSET_DIR has to come from the build as a string. Wrapping it in std::string makes the
// + a string concatenation rather than an addition on two literals.
std::string shippedRoulette() {
    return std::string(MONSTILE_ASSET_DIR) + "/data/roulette.json";
}

// ---- The draw ----------------------------------------------------------------------------------

TEST(WeightedDraw, EqualWeightsFavourTheFrontByTheseExactCounts) {
    // All 5^5 outcomes of five zero weights (T = 5), counted one by one.
    std::array<int, 5> wins{};
    // Each code is read as five base-5 digits, one per entry, and digit + 1 is that entry's score.
    // Entry 0 wins with score d whenever the other four are at most d, so it wins 1 + 16 + 81 +
    // 256 + 625 = 979 times. The last entry needs the others strictly below d, which gives 0 + 1 +
    // 16 + 81 + 256 = 354.
    for (int code = 0; code < 3125; ++code) {
        // Scores start at 1, so entry 0 always replaces the -1. After that the strict comparison
        // leaves a tie with the earlier entry.
        int best = -1, winner = 0;
        for (int i = 0, c = code; i < 5; ++i, c /= 5)
            if (c % 5 + 1 > best) {
                best = c % 5 + 1;
                winner = i;
            }
        ++wins[static_cast<size_t>(winner)];
    }
    EXPECT_EQ(wins, (std::array<int, 5>{979, 754, 584, 454, 354}));
    auto odds = exactOdds({0, 0, 0, 0, 0});
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(odds[i], wins[i] / 3125.0, 1e-12) << i;
}

// Every draw of the scores, each equally likely, counted: the winner's odds are the exact ones.
TEST(WeightedDraw, EveryDrawOfTheScoresGivesTheExactOdds) {
    struct Case {
        const char* what;
        std::vector<int32_t> weights;
    };
    const std::vector<Case> cases = {
        {"five zero weights", {0, 0, 0, 0, 0}},
        {"one heavy prize at the back", {0, 0, 0, 6}},
        // Ties go to the earlier entry: 3/4 against 1/4.
        {"two zero weights", {0, 0}},
        {"mixed weights", {3, 1, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Highest is called directly here, not through GetRandomList, so the test numbers the
        // entries itself. The tally below relies on Index being the position.
        auto list = withWeights(c.weights);
        for (size_t i = 0; i < list.size(); ++i)
            list[i].Index = static_cast<int32_t>(i);
        // The window is taken from the code under test while exactOdds works out its own T, so a
        // disagreement between the two shows up as wrong odds. For {0, 0, 0, 6} T is 1 + 1 + 1 + 7
        // = 10, which makes 10^4 outcomes to count.
        const int64_t window = RandomHelper::ScoreWindow(list);
        const size_t n = list.size();
        std::vector<double> wins(n, 0);
        std::vector<int64_t> draws(n, 1), scores(n);
        double outcomes = 0;
        // Each entry's draw runs 1 to the window, like the digits of a counter.
        for (size_t carry = 0; carry < n;) {
            for (size_t i = 0; i < n; ++i)
                scores[i] = c.weights[i] + draws[i];
            wins.at(static_cast<size_t>(RandomHelper::Highest(list, scores, 1).at(0).Index)) += 1;
            outcomes += 1;
            // Adds one to the first draw, and on passing the window resets it to 1 and carries
            // into the next. With two entries and a window of 2 the order is (1,1), (2,1), (1,2),
            // (2,2). When the last draw wraps too, carry reaches n and the outer loop ends, with
            // each combination counted once.
            for (carry = 0; carry < n && ++draws[carry] > window; ++carry)
                draws[carry] = 1;
        }
        const auto want = exactOdds(c.weights);
        for (size_t i = 0; i < n; ++i)
            EXPECT_NEAR(wins[i] / outcomes, want[i], 1e-12) << "prize " << i;
    }
}

// The seeded draw follows the same odds on the shipped weights.
TEST(WeightedDraw, SeededDrawsFollowTheOdds) {
    // These weights are literals, so a change to roulette.json does not reach this test. With
    // 20000 draws the standard error of a frequency is at most sqrt(0.25 / 20000), about 0.0035,
    // so the tolerance of 0.012 leaves more than three of them. Fewer draws would need a wider
    // tolerance.
    const std::vector<int32_t> shipped = {40, 14, 12, 9, 0};
    const auto want = exactOdds(shipped);
    const auto got = seededOdds(shipped, 20000);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 0.012) << "prize " << i;
    // Ties exactOdds to a value worked out by hand, since the comparison above trusts it as the
    // reference.
    EXPECT_NEAR(exactOdds({0, 0})[0], 0.75, 1e-12);
}

TEST(WeightedDraw, NumbersTheListAndReturnsEntriesWithTheirPlace) {
    // The 99s are deliberately wrong positions: they must be gone after the first draw. The
    // weights 5 to 9 identify the entries independently of Index, so a returned copy can be traced
    // to its place.
    std::vector<RandomObject> list = {{99, 5}, {99, 6}, {99, 7}, {99, 8}, {99, 9}};
    for (int seed = 0; seed < 50; ++seed) {
        auto got = RandomHelper::GetRandomList(&list, 3, seed);
        ASSERT_TRUE(got);
        ASSERT_EQ(got->size(), 3u);
        // The caller's own list is numbered in place and keeps its order; only the returned list
        // holds the picks.
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].Index, static_cast<int>(i));
        std::vector<int> picked;
        for (auto& e : *got) {
            // Weight 5 + position marks each entry.
            EXPECT_EQ(e.Index, e.Weight - 5);
            picked.push_back(e.Index);
        }
        // adjacent_find sees only neighbouring duplicates, so the positions must be sorted first.
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end())
            << "an entry twice";
    }
}

TEST(WeightedDraw, ShortListsAndNoCountComeBackUndrawn) {
    struct Case {
        size_t size;
        int count;
    };
    // Two reasons for no draw are covered: a count that is at least the list's size, and a count
    // of zero or less. Both give back the whole list, even for a count of 0, and an empty list
    // gives an empty result rather than a null one.
    const std::vector<Case> cases = {{1, 1}, {3, 3}, {2, 5}, {5, 0}, {5, -2}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " entries, count " + std::to_string(c.count));
        std::vector<RandomObject> list;
        // Index starts at 42 so that any renumbering would show. The undrawn path must leave Index
        // alone, in the result and in the caller's list; openRoulette depends on this to choose
        // its prize.
        for (size_t i = 0; i < c.size; ++i)
            list.push_back({static_cast<int32_t>(42 + i), static_cast<int32_t>(i)});
        auto got = RandomHelper::GetRandomList(&list, c.count, 7);
        ASSERT_TRUE(got);
        ASSERT_EQ(got->size(), c.size);
        for (size_t i = 0; i < c.size; ++i) {
            EXPECT_EQ((*got)[i].Index, static_cast<int32_t>(42 + i));
            EXPECT_EQ((*got)[i].Weight, static_cast<int32_t>(i));
            EXPECT_EQ(list[i].Index, static_cast<int32_t>(42 + i));
        }
    }
}

TEST(WeightedDraw, NoListGivesNothing) {
    // A null list yields a null result, which a caller must tell apart from the empty result an
    // empty list yields. The second call also leaves out the seed.
    EXPECT_FALSE(RandomHelper::GetRandomList(nullptr, 1, 7));
    EXPECT_FALSE(RandomHelper::GetRandomList(nullptr, 0));
}

TEST(WeightedDraw, TheRouletteDrawKeepsOnePrize) {
    test::TestGame g;
    g.world().registerScreen("Draw",
                             [](mt::World& w) { w.create("draw").add<game::RandomHelperDemo>(); });
    g.open("Draw");
    auto* demo = g.world().find("draw")->get<game::RandomHelperDemo>();
    // The list is filled in only after the screen is open, because the component does not exist
    // before that. The test passes no seed to Random_data, so it can check how many prizes remain
    // and their range, but not which one wins.
    demo->RandomList = withWeights({1, 1, 1, 1, 1});
    demo->Random_data();
    ASSERT_EQ(demo->temp.size(), 1u);
    EXPECT_GE(demo->temp[0].Index, 0);
    EXPECT_LT(demo->temp[0].Index, 5);
}

// ---- The shipped weights and their loader --------------------------------------------------

TEST(RouletteFile, ShippedWeightsMakeCoinsLikeliestAndTheBoxRarest) {
    auto prizes = game::loadRoulette(shippedRoulette());
    ASSERT_EQ(prizes.size(), 5u);
    std::vector<int32_t> weights;
    // Index must equal the position in the file, because the panel uses it to choose the
    // highlight, the animation and the payout.
    for (size_t i = 0; i < prizes.size(); ++i) {
        EXPECT_EQ(prizes[i].Index, static_cast<int32_t>(i));
        weights.push_back(prizes[i].Weight);
    }
    auto odds = exactOdds(weights);
    // Every draw has exactly one winner, so the odds must add up to 1. min_element returns the
    // first smallest value, so an answer of 4 means the last prize is strictly rarer than each one
    // before it.
    EXPECT_NEAR(std::accumulate(odds.begin(), odds.end(), 0.0), 1.0, 1e-9);
    EXPECT_EQ(std::max_element(odds.begin(), odds.end()) - odds.begin(), 0);
    EXPECT_EQ(std::min_element(odds.begin(), odds.end()) - odds.begin(), 4);
}

// A scratch directory that lives as long as the object. The process id in its name keeps test
// programs running side by side apart, but two objects in one process would share the path and the
// first destroyed would delete it for both, so a test holds one at a time.
class TempDir {
  public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("roulette_test_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& name, const std::string& text) {
        std::string file = (path_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. Opening it also truncates, which lets a test reuse one
        // name for many texts.
        std::ofstream(file) << text;
        return file;
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Each case lists pieces that must all occur in the error message, so the wording around them may
// change but the position, the record and the reason may not be lost.
TEST(RouletteFile, RejectsMalformedFiles) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> fragments;
    };
    // Puts the text under test in third place, with valid records around it. Before it stand 1 +
    // 13 + 2 + 13 + 2 = 31 characters, so errors point at column 32, and records are counted from
    // 0, so it is record 2. Changing this template shifts the columns expected below. Passing two
    // records as the text makes six in all.
    auto five = [](const std::string& third) {
        return "[{\"Weight\": 1}, {\"Weight\": 1}, " + third +
               ", {\"Weight\": 1}, {\"Weight\": 1}]";
    };
    const std::vector<Case> cases = {
        {"not JSON", "[{\"Weight\": 1},\n oops]", {":2:", "syntax error"}},
        {"empty", "", {"syntax error"}},
        {"not a list", "{\"Weight\": 1}", {"five in all"}},
        {"four prizes",
         "[{\"Weight\": 1}, {\"Weight\": 1}, {\"Weight\": 1}, {\"Weight\": 1}]",
         {"five in all"}},
        {"six prizes", five("{\"Weight\": 1}, {\"Weight\": 1}"), {"five in all"}},
        // The third record begins at column 32 of five()'s line.
        {"a prize that is not a record", five("3"), {":1:32: record 2", "must be an object"}},
        {"no weight", five("{\"Prize\": \"swap\"}"), {":1:32: record 2", "missing \"Weight\""}},
        {"a fractional weight",
         five("{\"Weight\": 1.5}"),
         {":1:32: record 2", "\"Weight\" must be a whole number"}},
        {"a weight in quotes",
         five("{\"Weight\": \"12\"}"),
         {":1:32: record 2", "\"Weight\" must be a whole number"}},
        {"a negative weight", five("{\"Weight\": -1}"), {":1:32: record 2", "0 to 1000000"}},
        {"a weight too large", five("{\"Weight\": 1000001}"), {":1:32: record 2", "0 to 1000000"}},
        {"a weight beyond a double", five("{\"Weight\": 1e400}"), {":1:", "1e400"}},
        {"a misspelt member",
         five("{\"Weight\": 1, \"Wieght\": 2}"),
         {":1:32: record 2", "unknown member \"Wieght\""}},
        {"a weight given twice",
         five("{\"Weight\": 1, \"Weight\": 2}"),
         {":1:46: member \"Weight\" is given twice in one object"}},
        {"a prize the game does not pay",
         five("{\"Weight\": 1, \"Prize\": \"gold\"}"),
         {":1:32: record 2", "no prize is called \"gold\"", "\"1000 coins\", \"undo\""}},
        {"a prize out of its place",
         five("{\"Weight\": 1, \"Prize\": \"bomb\"}"),
         {":1:32: record 2", "this prize is \"swap\", not \"bomb\""}},
        {"a prize that is no text",
         five("{\"Weight\": 1, \"Prize\": 2}"),
         {":1:32: record 2", "\"Prize\" must be a text"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = dir.write("bad.json", c.text);
        // Only DataError counts as a proper refusal; another exception type would escape and fail
        // the test. ADD_FAILURE does not stop the test, so the remaining cases still run after one
        // is accepted.
        try {
            game::loadRoulette(file);
            ADD_FAILURE() << "accepted";
        } catch (const mt::DataError& e) {
            std::string msg = e.what();
            // The message must name the file as well, since line and column alone do not say which
            // file to mend.
            EXPECT_NE(msg.find(file), std::string::npos) << msg;
            for (const auto& f : c.fragments)
                EXPECT_NE(msg.find(f), std::string::npos) << msg;
        }
    }
    EXPECT_THROW(game::loadRoulette(dir.path("absent.json")), mt::DataError);
}

TEST(RouletteFile, AcceptsTheWholeWeightRangeAndNamedPrizes) {
    TempDir dir;
    // Both ends of the range, 0 and 1000000, are accepted, matching the refusal of -1 and 1000001
    // above. Prize is optional, and where it is given it must be the name belonging to that
    // position, as "undo" is for the second record.
    std::string file =
        dir.write("ok.json", "[{\"Weight\": 0}, {\"Weight\": 1000000, \"Prize\": \"undo\"}, "
                             "{\"Weight\": 3}, {\"Weight\": 4}, {\"Weight\": 5}]");
    auto prizes = game::loadRoulette(file);
    ASSERT_EQ(prizes.size(), 5u);
    EXPECT_EQ(prizes[0].Weight, 0);
    EXPECT_EQ(prizes[1].Weight, 1000000);
    EXPECT_EQ(prizes[4].Weight, 5);
}

// ---- The flying bonus ----------------------------------------------------------------------

// Seconds of frames until the bonus's visibility differs from `now`, or -1 past `limit`.
double secondsUntilBonusIs(ItemScreen& p, bool want, double limit) {
    // Runs the game at 60 frames a second and looks after each frame, so the result is at least
    // 1/60 even if the bonus is already in the wanted state. Time stays advanced on return, so
    // calls in a row measure consecutive phases. Tests expect -1 to show that nothing changed
    // within the limit.
    for (int f = 1; f <= static_cast<int>(limit * 60); ++f) {
        p.g.frames(1);
        if (p.shown("Fly_obj") == want) return f / 60.0;
    }
    return -1;
}

// The timer sums frame times in single precision: a few frames of slack.
constexpr double kSlack = 0.25;

TEST(FlyingBonus, ComesAfterThreeMinutesAndStaysFortyFiveSeconds) {
    ItemScreen p;
    // The timer may already have run while the screen was being set up, so its reading is added to
    // the measured wait. A result of -1 would fall far outside the slack and fail too.
    double start = p.fly->timer;
    ASSERT_FALSE(p.shown("Fly_obj"));
    EXPECT_NEAR(start + secondsUntilBonusIs(p, true, 200), 180, kSlack);
    EXPECT_NEAR(secondsUntilBonusIs(p, false, 60), 45, kSlack);
    // The next round counts from the moment it flew off.
    EXPECT_NEAR(secondsUntilBonusIs(p, true, 200), 180, kSlack);
    EXPECT_NEAR(secondsUntilBonusIs(p, false, 60), 45, kSlack);
}

TEST(FlyingBonus, ATappedBonusDoesNotFlyOff) {
    ItemScreen p;
    ASSERT_GT(secondsUntilBonusIs(p, true, 200), 0);
    // Empties the record of sounds, so that the next check hears only what the tap causes.
    p.g.sounds();
    p.fly->OpenChoose();
    EXPECT_EQ(p.heard(), std::vector<std::string>{"se_corvanet_onepoint08"});
    // 120 seconds is well past the 45 after which an untouched bonus would have left.
    EXPECT_EQ(secondsUntilBonusIs(p, false, 120), -1);
}

TEST(FlyingBonus, TheOpenRouletteHoldsItBackAndClosingStartsAfresh) {
    ItemScreen p;
    // Closed before 225 s of the timer, then long after it.
    for (float openFor : {20.0f, 120.0f}) {
        SCOPED_TRACE(openFor);
        ASSERT_GT(secondsUntilBonusIs(p, true, 200), 0);
        p.g.sounds();
        p.tap("Fly_montser");
        EXPECT_EQ(p.heard(), (std::vector<std::string>{"se_corvanet_onepoint08", "button-3"}));
        EXPECT_TRUE(p.fly->IsChoose);
        EXPECT_TRUE(p.fly->IsOpen);
        EXPECT_TRUE(p.shown("Random_Obj"));
        EXPECT_FALSE(p.shown("Fly_obj"));
        EXPECT_FALSE(p.board->enabled);

        // The bonus must stay hidden for as long as the roulette is open, including past the
        // moment when its stay would have ended.
        EXPECT_EQ(secondsUntilBonusIs(p, true, openFor), -1);
        EXPECT_TRUE(p.shown("Random_Obj"));

        p.g.click("Roll_close_x");
        EXPECT_EQ(p.heard(), std::vector<std::string>{"se_corvanet_se_switch02"});
        EXPECT_FALSE(p.shown("Random_Obj"));
        EXPECT_FALSE(p.fly->IsOpen);
        EXPECT_FALSE(p.fly->IsChoose);
        EXPECT_TRUE(p.fly->Fly_montser->activeSelf());
        EXPECT_TRUE(p.board->enabled);
        // A full wait and a full stay follow the closing. The loop's next pass then starts with
        // the bonus gone and a fresh timer, as the first one did.
        EXPECT_NEAR(secondsUntilBonusIs(p, true, 200), 180, kSlack);
        EXPECT_NEAR(secondsUntilBonusIs(p, false, 60), 45, kSlack);
    }
}

TEST(FlyingBonus, TheEndOfTheStageRemovesItForGood) {
    struct Case {
        const char* what;
        const char* screen;
        Board tiles;
        const char* page;
        int settle;     // frames from the swipe to the page (a defeat waits for the strikes)
        int budget = 0; // steps left before the swipe; 0 leaves the stage's own
    };
    // In the locked board the swipe moves 16 32 64 one cell right, leaving the bottom-left corner,
    // under an 8 and beside the 16, for the new tile. In the last case the single 2 has room to
    // slide, so the swipe counts and uses up the one step left.
    const std::vector<Case> cases = {
        // The stage's target is 8: the merge itself wins.
        {"a victory", "Play_1", {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Win_page", 75},
        // The spawn 0.1 s later fills the last cell and no neighbours match.
        {"a locked board",
         "Play_2",
         {2, 4, 2, 4, 4, 2, 4, 2, 8, 4, 8, 4, 16, 32, 64, 0},
         "Lose_page",
         67},
        {"the steps ran out",
         "Play_2",
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "Lose_page",
         67,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemScreen p({}, c.screen);
        // The bonus has to be on screen before the stage ends; otherwise its absence afterwards
        // would prove nothing.
        ASSERT_GT(secondsUntilBonusIs(p, true, 200), 0);
        p.setTiles(c.tiles);
        if (c.budget) p.step->Cur_target = c.budget;
        p.g.swipe(1, 0);
        p.g.frames(c.settle);
        EXPECT_TRUE(p.shown(c.page));
        EXPECT_FALSE(p.shown("Fly_obj"));
        EXPECT_FALSE(p.fly->enabled);
        // 500 seconds is longer than two full rounds of 225, so a timer still running would have
        // shown the bonus again.
        EXPECT_EQ(secondsUntilBonusIs(p, true, 500), -1);
    }
}

TEST(FlyingBonus, TheTutorialHoldsTheTimer) {
    ItemScreen p({}, "Play_0");
    ASSERT_TRUE(p.shown("Tech_Control"));
    // 240 seconds would be enough for the bonus to come if the timer ran. It must read exactly 0
    // afterwards, so the wait measured after the tutorial closes is the full 180.
    EXPECT_EQ(secondsUntilBonusIs(p, true, 240), -1);
    EXPECT_EQ(p.fly->timer, 0);
    p.g.click("Game_Continue");
    EXPECT_FALSE(p.shown("Tech_Control"));
    EXPECT_NEAR(secondsUntilBonusIs(p, true, 200), 180, kSlack);
}

// ---- The roulette panel --------------------------------------------------------------------

// The bonus shown and tapped, as a player would open the roulette; prize `k` lined up.
void openRoulette(ItemScreen& p, int k) {
    // Puts the timer past the 180-second mark so that the next frame shows the bonus, saving three
    // minutes of frames. The prize is set before the roll button is clicked, since that is when
    // the list is drawn. The sounds of opening are dropped at the end so that callers hear only
    // their own.
    p.fly->timer = 181;
    p.g.frames(1);
    p.tap("Fly_montser");
    // A one-entry list comes back undrawn, with the Index it holds.
    p.draw->RandomList = {{k, 0}};
    p.g.sounds();
}

TEST(Roulette, RollButtonLooksPressedForAMoment) {
    ItemScreen p;
    openRoulette(p, 0);
    // The two pictures differ in address, and that is what the checks compare. They must be
    // assigned before the click that swaps them.
    mt::Picture rest{"rest", "", {1, 1}, false}, down{"down", "", {1, 1}, false};
    p.roll->check_0 = &rest;
    p.roll->check_down = &down;
    p.g.click("Roll_Bonus");
    EXPECT_EQ(p.heard().front(), "pic_click");
    EXPECT_EQ(p.roll->Roll_Bonus->picture(), &down);
    // The button is still down at 0.25 s and back at 0.35 s, so the change falls between the two.
    p.g.seconds(0.25f);
    EXPECT_EQ(p.roll->Roll_Bonus->picture(), &down);
    p.g.seconds(0.1f);
    EXPECT_EQ(p.roll->Roll_Bonus->picture(), &rest);
}

TEST(Roulette, ARollSpinsToItsPrizeAndPaysTwoSecondsLater) {
    struct Case {
        int prize;
        const char* key;
        int32_t gain;
    };
    const std::vector<Case> cases = {
        {0, "Coins", 1000}, {1, "ItemA", 1}, {2, "ItemB", 1}, {3, "ItemC", 1}, {4, "ItemD", 1},
    };
    const char* keys[5] = {"Coins", "ItemA", "ItemB", "ItemC", "ItemD"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prize);
        ItemScreen p;
        openRoulette(p, c.prize);
        // Amounts are compared with what the player held before the roll, so the test does not
        // depend on the starting stock.
        std::map<std::string, int32_t> before;
        for (auto* k : keys)
            before[k] = p.get(k);

        p.g.click("Roll_Bonus");
        EXPECT_EQ(p.heard(), (std::vector<std::string>{"pic_click", "good"}));
        auto* anim = p.component<mt::Animator>("Random_Obj");
        EXPECT_TRUE(anim->enabled);
        ASSERT_NE(anim->current(), nullptr);
        EXPECT_EQ(anim->current()->name, "Roll_anim_" + std::to_string(c.prize));
        EXPECT_EQ(p.roll->late_get_index, c.prize);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(p.shown("Roll_arr_" + std::to_string(k)), k == c.prize) << k;
        EXPECT_FALSE(p.shown("roll_click"));

        // 118 frames are about 1.97 seconds and the four more below make about 2.03, so the
        // payment is pinned to the two-second mark from both sides.
        p.g.frames(118);
        for (auto* k : keys)
            EXPECT_EQ(p.get(k), before[k]) << "paid early: " << k;
        EXPECT_FALSE(p.shown("roll_click"));
        p.g.frames(4);
        // The prize's own amount grows by its gain and the other four stay put. Turning c.key into
        // a std::string makes this compare the text, where two char pointers would compare
        // addresses.
        for (auto* k : keys)
            EXPECT_EQ(p.get(k) - before[k], k == std::string(c.key) ? c.gain : 0) << k;
        EXPECT_TRUE(p.shown("roll_click"));
        // Three more seconds go by to show that the payment happens once and is not repeated while
        // the banner stays up.
        p.g.seconds(3);
        EXPECT_EQ(p.get(c.key) - before[c.key], c.gain) << "paid twice";
    }
}

TEST(Roulette, OneRollABonus) {
    ItemScreen p;
    // A prize other than 0, so that closing has a highlight to put back.
    openRoulette(p, 2);
    int32_t swaps = p.get("ItemB");
    p.g.click("Roll_Bonus");
    EXPECT_TRUE(p.locked("Roll_Bonus"));
    EXPECT_FALSE(p.shown("Roll_close_x"));
    p.g.seconds(0.5f);
    p.g.sounds();
    // A second click during the spin must do nothing at all, and the silence shows that it never
    // reached the roll. The count below then confirms a single payment.
    p.g.click("Roll_Bonus");
    EXPECT_TRUE(p.heard().empty());
    p.g.seconds(4);
    EXPECT_EQ(p.get("ItemB") - swaps, 1);
    // Paid, but still one roll: the button waits for the roulette to close.
    EXPECT_TRUE(p.locked("Roll_Bonus"));

    p.g.click("Roll_anim_close");
    EXPECT_FALSE(p.shown("Random_Obj"));
    EXPECT_TRUE(p.board->enabled);
    EXPECT_FALSE(p.locked("Roll_Bonus"));
    // The roulette is closed at this point, so its parts are judged by their own active flags
    // rather than by what is on screen. Highlight 0 is the resting state, and the 2 left by the
    // roll must be off.
    EXPECT_TRUE(p.roll->Roll_arr[0]->activeSelf());
    for (int k = 1; k < 5; ++k)
        EXPECT_FALSE(p.roll->Roll_arr[static_cast<size_t>(k)]->activeSelf()) << k;
    EXPECT_FALSE(p.roll->roll_click->activeSelf());
    EXPECT_FALSE(p.component<mt::Animator>("Random_Obj")->enabled);
    EXPECT_TRUE(p.roll->gameObject().findChild("Roll_close_x")->activeSelf());
}

// Closing before a roll and taking the prize after one close alike: the bonus waits its three
// minutes afresh, and the roulette it opens next stands ready for a roll.
TEST(Roulette, EitherWayOutPutsTheBonusAndThePanelBack) {
    struct Case {
        const char* way;
        bool rolled; // the prize is taken from the banner a paid roll shows
    };
    const std::vector<Case> cases = {{"Roll_close_x", false}, {"Roll_anim_close", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        ItemScreen p;
        openRoulette(p, 3);
        if (c.rolled) {
            p.g.click("Roll_Bonus");
            // 2.1 seconds takes the roll just past its payment at two seconds, which brings up the
            // banner with its closing button. The sounds up to here are dropped so that both ways
            // out are compared on the closing sound alone.
            p.g.seconds(2.1f);
            p.g.sounds();
        }
        ASSERT_TRUE(p.shown(c.way));
        p.g.click(c.way);
        EXPECT_EQ(p.heard(), std::vector<std::string>{"se_corvanet_se_switch02"});
        EXPECT_FALSE(p.shown("Random_Obj"));
        EXPECT_FALSE(p.fly->IsOpen);
        EXPECT_FALSE(p.fly->IsChoose);
        EXPECT_TRUE(p.board->enabled);
        EXPECT_NEAR(secondsUntilBonusIs(p, true, 200), 180, kSlack);

        // The check goes on to the next opening because leftovers of a roll, such as a locked
        // button, a hidden close button or a wrong highlight, would only trouble the player then.
        p.tap("Fly_montser");
        ASSERT_TRUE(p.shown("Random_Obj"));
        EXPECT_FALSE(p.locked("Roll_Bonus"));
        EXPECT_TRUE(p.shown("Roll_close_x"));
        EXPECT_FALSE(p.shown("roll_click"));
        EXPECT_FALSE(p.component<mt::Animator>("Random_Obj")->enabled);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(p.shown("Roll_arr_" + std::to_string(k)), k == 0) << k;
    }
}

TEST(Roulette, TheBannerSaysWhatTheDrawnPrizeWas) {
    const char* banners[5] = {"獲得 1000 金幣", "獲得 時光回朔 ×1", "獲得 移形換位 ×1",
                              "獲得 強力炸彈 ×1", "獲得 潘朵拉的盒子 ×1"};
    const char* keys[5] = {"Coins", "ItemA", "ItemB", "ItemC", "ItemD"};
    ItemScreen p;
    // Saved before the first roll, because the forced prizes below overwrite the list on the same
    // screen.
    const std::vector<RandomObject> shipped = p.draw->RandomList;
    // Every prize once (a one-entry list comes back undrawn), then real draws on the shipped
    // weights; one screen throughout, so that each banner has an earlier one to replace.
    for (int roll = 0; roll < 10; ++roll) {
        SCOPED_TRACE(roll);
        p.fly->timer = 181;
        p.g.frames(1);
        p.tap("Fly_montser");
        ASSERT_TRUE(p.shown("Random_Obj"));
        EXPECT_TRUE(p.shown("Roll_title"));
        EXPECT_EQ(p.text("Roll_title"), "幸運轉盤");
        if (roll < 5)
            p.draw->RandomList = {{roll, 0}};
        else
            p.draw->RandomList = shipped;
        std::map<std::string, int32_t> before;
        for (auto* k : keys)
            before[k] = p.get(k);
        p.g.click("Roll_Bonus");
        p.g.seconds(2.1f);
        int k = p.roll->late_get_index;
        // These two stop the test if they fail, because k indexes the banner and key arrays right
        // after.
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
        ASSERT_TRUE(p.shown("Roll_prize_text"));
        EXPECT_EQ(p.text("Roll_prize_text"), banners[k]);
        // The banner names what was paid.
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(p.get(keys[j]) > before[keys[j]], j == k) << keys[j];
        p.g.click("Roll_anim_close");
    }
}

TEST(Roulette, StripScrollsDownAndWrapsToTheTop) {
    struct Case {
        float speed, fromY, toY;
    };
    // One frame moves the strip by speed / 60: a speed of 20 gives 1/3 and a speed of 60 gives 1.
    // Arriving at -5.5 is still within the run, but a frame that starts there goes to the top. The
    // strip then stands at exactly 7 however far below it was, as the start at -9 shows.
    const std::vector<Case> cases = {
        {20, 0, -1.0f / 3},
        {60, -4.5f, -5.5f},
        {60, -5.5f, 7},
        {60, -9, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " from " + std::to_string(c.fromY));
        ItemScreen p;
        openRoulette(p, 0);
        p.roll->mSpeed = c.speed;
        mt::GameObject* strip = p.roll->Roll_imge;
        // An x of 1.5 is off the roulette's own line on purpose: a plain step must keep it, and a
        // wrap must replace it.
        strip->setWorldPosition({1.5f, c.fromY, 0});
        p.g.frames(1);
        mt::Vec3 at = strip->worldPosition();
        EXPECT_NEAR(at.y, c.toY, 1e-4);
        // A wrapped strip lines up with the roulette again.
        EXPECT_NEAR(at.x, c.toY == 7 ? p.roll->gameObject().worldPosition().x : 1.5f, 1e-4);
    }
}

} // namespace

// Stage flow: preset tiles and music, the step budget and best score, the star rating, the
// judge, the result page and its exits, the hub's welcome and new-game reset, the tutorial.
#include "assault/tower_control.h"
#include "board/IconControl.h"
#include "items/FlyControl.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "screens/Common.h"
#include "screens/Screens.h"
#include "services/ProgressKeys.h"
#include "stage/LevelControl.h"
#include "stage/PassControl.h"
#include "stage/Play_Score_Control.h"
#include "stage/ReStart_Control.h"
#include "stage/Score_Control.h"
#include "stage/Step_control.h"
#include "stage/Tech_Control.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using game::StageRecord;
using Tiles = std::array<int, 16>;

// Cells are numbered row by row, four to a row, so the 2 stands in the top left corner and a swipe
// to the right takes it to cell 3. Many tests read that cell to see whether a swipe was taken.
const Tiles kLoneTwo = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A rated story stage whose town does not fall by accident, with thresholds 1, 3 and 5.
StageRecord storyStage() {
    // It starts from a shipped record, so whatever is not set here keeps Play_2's values, among
    // them the screen name that the retry test expects.
    StageRecord s = test::shippedStage("Play_2");
    s.IsStory = true;
    // The level picks the key the rating is stored under, so these tests read Stars_4. With a
    // budget of 100 and two opening spawns, 98 steps are left at the start, far from running out
    // by accident.
    s.Level = 4;
    s.Cur_Story = 3;
    s.Cur_target = 100;
    s.onestar_target = 1;
    s.twostar_target = 3;
    s.threestar_target = 5;
    s.MaxHP = 1e6f;
    s.IsTarget = false;
    s.next_open_level_point = 7;
    s.Tutorial = false;
    s.Level_Arr.clear();
    return s;
}

// One game serves a whole test, and many tests open a stage several times in a loop. The store
// lives on between those openings: a key that a case does not set again keeps what the case before
// it wrote.
class Stage : public ::testing::Test {
  protected:
    test::TestGame g;

    // Keys are stored before the screen opens, as earlier screens would; the opening spawns land.
    void open(const StageRecord& stage = storyStage(),
              const std::map<std::string, int>& keys = {}) {
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        test::openStage(g, stage);
        // These cases are about the judge's rules: its page shows at once, without the pause
        // the layout gives the falling town.
        pass().Win_page_delay = 0;
        g.frames(20);
        // Both results are thrown away on purpose. Reading empties the record, so what a test
        // counts later begins after the opening and does not include its sounds and log lines.
        g.sounds();
        g.logLines();
    }
    // These accessors search again at each call, because open() may have brought a new screen with
    // new objects since the last one. A reference kept across an open() would point at an object
    // of the old screen. The result is dereferenced unchecked, so a stage must be up.
    game::GameControl& board() { return *g.world().findObjectOfType<game::GameControl>(); }
    game::PassControl& pass() { return *g.world().findObjectOfType<game::PassControl>(); }
    game::Step_control& step() { return *g.world().findObjectOfType<game::Step_control>(); }
    game::Play_Score_Control& score() {
        return *g.world().findObjectOfType<game::Play_Score_Control>();
    }
    bool shown(const std::string& name) { return test::shown(g.world(), name); }
    // The name must belong to an object that carries a text label, shown or not. A hidden page's
    // label can be read as well, so a test of what is visible needs shown() too.
    std::string text(const std::string& name) {
        return g.world().find(name)->get<mt::TextLabel>()->text();
    }
    int key(const std::string& k) { return g.store().getInt(k); }

    // One move that changes the board and merges nothing: a lone 2 slides to the right edge.
    void changingMove() {
        // Setting the tiles first makes each such move alike, whatever the earlier spawns put on
        // the board. The slide changes the board, so a new monster spawns and one step is counted.
        // The frames after the swipe let both finish.
        test::setTiles(g.world(), kLoneTwo);
        g.swipe(1, 0);
        g.frames(12);
    }

    // The screen a button led to: the runtime logs a name that has no layout yet.
    std::string ledTo(const std::vector<std::string>& log) {
        // A line starting with Screen 'Story' gives Story: the head is 8 characters, and the cut
        // runs from there to the next quote. Without such a line the change is a real one, so one
        // frame is run to let it happen and the current screen is the answer.
        const std::string head = "Screen '";
        for (auto& line : log)
            if (line.rfind(head, 0) == 0)
                return line.substr(head.size(), line.find('\'', head.size()) - head.size());
        g.frames(1);
        return g.world().currentScreen();
    }
    // This one takes the log itself and so empties it. A test that also looks for another line in
    // the log has to fetch it once and pass it to the version above.
    std::string ledTo() { return ledTo(g.logLines()); }
};

// ---------------------------------------------------------------- preset tiles and music

TEST_F(Stage, ALockedStayTileNeverMovesNorTakesAMerge) {
    StageRecord s = storyStage();
    // The fields are cell, value, may move, takes merges and bonus mark, in that order. Both
    // freedoms are off here, and the test checks after each swipe that neither has come back.
    s.Level_Arr = {{5, -1, false, false, false}};
    open(s);
    game::GameNumber& cell = *board().Number_arr[5];
    ASSERT_EQ(cell.Num, -1);
    auto* icons = g.world().findObjectOfType<game::IconControl>();
    EXPECT_EQ(board().NumberDisplay_arr[5]->box_image->picture(), icons->Icon_stay);
    EXPECT_TRUE(shown("NumberDisplay_arr_5"));

    // A movable -1 beside it: the two would merge if the locked one took merges.
    for (int k = 0; k < 16; ++k)
        if (k != 5) board().Number_arr[k]->SetNum(k == 4 ? -1 : 0);
    for (int k = 0; k < 16; ++k)
        board().NumberDisplay_arr[k]->ShowNum();
    // Cell 4 is just left of cell 5, so the first swipe presses the movable -1 straight against
    // the locked one. The later ones push it in all four directions, with new monsters arriving in
    // between. A merge would bring the count of -1 tiles from two to one.
    const std::pair<float, float> moves[] = {{1, 0},  {0, 1},  {1, 0},  {0, -1},
                                             {-1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (auto [dx, dy] : moves) {
        g.swipe(dx, dy);
        g.frames(12);
        Tiles t = test::tiles(g.world());
        EXPECT_EQ(t[5], -1);
        EXPECT_EQ(std::count(t.begin(), t.end(), -1), 2) << "no -1 merged";
        EXPECT_FALSE(cell.CanMove);
        EXPECT_FALSE(cell.CanCombie);
    }
}

TEST_F(Stage, ABuffEntryMarksOnlyItsOwnCell) {
    StageRecord s = storyStage();
    // Two presets, of which only the first carries the mark. Were the mark tied to being a preset,
    // cell 2 would show it as well.
    s.Level_Arr = {{9, 4, true, true, true}, {2, 8, true, true, false}};
    open(s);
    EXPECT_EQ(board().Number_arr[9]->Num, 4);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g.world().find("box_buff_" + std::to_string(k))->activeSelf(), k == 9);
    }
    EXPECT_TRUE(shown("box_buff_9"));
}

TEST(StageMusic, EveryTrackComesUpOverManyOpenings) {
    const std::set<std::string> tracks(std::begin(game::LevelControl::kTracks),
                                       std::end(game::LevelControl::kTracks));
    std::set<std::string> heard;
    // The seeds are fixed, so a run repeats exactly. The loop ends as soon as the number of names
    // heard equals the number of tracks, and 60 openings is the most it tries. An unknown name
    // would fail the check inside and also the comparison of the sets at the end.
    for (uint32_t seed = 1; seed <= 60 && heard.size() < tracks.size(); ++seed) {
        test::TestGame g(seed);
        g.open("Play_2");
        g.seconds(1.5f); // the music player fades the old track out first
        std::string music = g.audio().music();
        EXPECT_EQ(tracks.count(music), 1u) << music;
        heard.insert(music);
    }
    EXPECT_EQ(heard, tracks);
}

// ---------------------------------------------------------------- step budget and best score

TEST(StageBudget, EveryShippedStageShowsItsBudgetLessTheOpeningSpawns) {
    test::TestGame g;
    for (const StageRecord& s : game::loadStages(test::stagesPath())) {
        // The endless mode counts its steps upwards from a negative start, so taking the opening
        // spawns off its budget makes no sense there.
        if (s.Screen == "Play_limit") continue;
        SCOPED_TRACE(s.Screen);
        g.open(s.Screen);
        auto* step = g.world().findObjectOfType<game::Step_control>();
        // Each of the two opening spawns takes one step, so a budget of 20 shows as 18. A preset
        // tile costs nothing, or the stages with presets would fail here.
        EXPECT_EQ(step->Step_text->text(), std::to_string(s.Cur_target - 2));
    }
}

TEST_F(Stage, TheBudgetRunsOutAtTheLastChangingMove) {
    StageRecord s = storyStage();
    s.Cur_target = 10;
    // The stored progress is there to be left alone: the defeat at the end must change neither the
    // rating, nor the total, nor the point reached. The budget of 10 less two spawns gives the 8
    // checked next.
    open(s, {{"Stars_4", 2}, {"Stars", 2}, {"Pass_level", 6}});
    EXPECT_EQ(text("Step_text"), "8");
    EXPECT_EQ(step().Cur_target, 8);
    for (int move = 1; move <= 7; ++move) {
        changingMove();
        EXPECT_EQ(step().Cur_target, 8 - move);
        EXPECT_EQ(text("Step_text"), std::to_string(8 - move));
        // A swipe that moves nothing is slipped in when 4 steps are left. The 2 already stands at
        // the right edge, so the count must still be 4 afterwards, and the loop goes on to 3 as if
        // nothing had happened.
        if (move == 4) {
            // Nothing moves: no spawn, no step.
            test::setTiles(g.world(), {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            g.swipe(1, 0);
            g.frames(12);
            EXPECT_EQ(step().Cur_target, 4);
            EXPECT_EQ(test::tiles(g.world())[3], 2);
        }
    }
    EXPECT_FALSE(shown("Lose_page"));
    EXPECT_TRUE(board().enabled);
    changingMove();
    EXPECT_EQ(step().Cur_target, 0);
    EXPECT_EQ(text("Step_text"), "0");
    // The board goes to sleep in the move that spends the last step, while the page is still to
    // come. The time that follows lets the monsters on their way reach the town, since their blows
    // could still win the stage.
    EXPECT_FALSE(board().enabled);
    g.seconds(test::kStrikesLand);
    EXPECT_TRUE(shown("Lose_page"));
    EXPECT_FALSE(shown("Win_page"));
    EXPECT_FALSE(board().enabled);
    EXPECT_EQ(test::countOf(g.sounds(), "loser"), 1);

    test::setTiles(g.world(), kLoneTwo);
    g.swipe(1, 0);
    EXPECT_EQ(test::tiles(g.world()), kLoneTwo) << "the board stopped";
    // A defeat leaves the progress alone.
    EXPECT_EQ(key("Stars_4"), 2);
    EXPECT_EQ(key("Stars"), 2);
    EXPECT_EQ(key("Pass_level"), 6);
}

TEST_F(Stage, AddStepWithoutABestScoreKeeperChangesNothing) {
    open();
    int before = step().Cur_target;
    std::string label = text("Step_text");
    // A stage that counts down has no keeper of a best score. The call must then leave the count,
    // its label and the stored best alone, and not start counting upwards.
    step().AddStep();
    EXPECT_EQ(step().Cur_target, before);
    EXPECT_EQ(text("Step_text"), label);
    EXPECT_EQ(key("BestScore"), 0);
}

TEST_F(Stage, TheEndlessBestScoreOnlyRises) {
    StageRecord s = test::shippedStage("Play_limit");
    s.Cur_target = -2; // the count reads 0 after the opening spawns
    s.MaxHP = 1e6f;
    open(s, {{"Limit_game", 1}, {"BestScore", 50}});
    // The reference may be kept through board().again() below, which starts a new game on the same
    // screen without opening it anew.
    auto& best = *g.world().findObjectOfType<game::Score_Control>();
    EXPECT_EQ(step().Cur_target, 0);
    EXPECT_EQ(text("Best_Score_text"), "50");

    step().Cur_target = 48;
    // From 48 each move adds one. At 49 and at 50 the best stays 50, and at 51 it rises for the
    // first time, so reaching the old best is no improvement. The stored value and the label have
    // to follow in the same move.
    for (int count : {49, 50, 51, 52}) {
        changingMove();
        EXPECT_EQ(step().Cur_target, count);
        EXPECT_EQ(key("BestScore"), std::max(50, count));
        EXPECT_EQ(text("Best_Score_text"), std::to_string(std::max(50, count)));
    }
    while (step().Cur_target < 80)
        step().AddStep();
    EXPECT_EQ(key("BestScore"), 80);

    board().again();
    g.frames(20);
    EXPECT_EQ(step().Cur_target, 0);
    EXPECT_EQ(text("Step_text"), "0");
    // The new game gets as far as 60, below the 80 of the game before. The value held in memory,
    // the stored one and the label must all stay at 80, which shows that starting over does not
    // reset the best.
    while (step().Cur_target < 60)
        step().AddStep();
    EXPECT_EQ(best.BestScore, 80);
    EXPECT_EQ(key("BestScore"), 80);
    EXPECT_EQ(text("Best_Score_text"), "80");
}

// ---------------------------------------------------------------- star rating

TEST_F(Stage, TheStarRatingShowsTheBestBadgeEarnedAndNeverLowersTheStoredOne) {
    struct Case {
        int left, stored;
        const char* badge;
        int after;
    };
    // With thresholds 1, 3 and 5 the steps left give three stars from 5 up, two at 3 and 4, one at
    // 1 and 2, and none at 0. The badge shows what this victory earned, while the last column is
    // the higher of that and the stored rating.
    const std::vector<Case> cases = {
        {4, 0, "TwoStars", 2},
        {4, 2, "TwoStars", 2},
        {4, 3, "TwoStars", 3},
        {3, 1, "TwoStars", 2},
        {5, 0, "ThreeStars", 3},
        {9, 2, "ThreeStars", 3},
        {2, 0, "OneStar", 1},
        {1, 0, "OneStar", 1},
        {1, 2, "OneStar", 2},
        {0, 0, "ZeroStar", 0},
        {0, 3, "ZeroStar", 3},
        // A stored rating beyond three counts as three: an earned three replaces it.
        {5, 99, "ThreeStars", 3},
    };
    const char* badges[] = {"ZeroStar", "OneStar", "TwoStars", "ThreeStars"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " left, " + std::to_string(c.stored) + " stored");
        open(storyStage(), {{"Stars_4", c.stored}});
        // The steps left are set directly and the victory is called by hand, so a case does not
        // have to play its way to the count it needs.
        step().Cur_target = c.left;
        pass().Winer();
        for (const char* b : badges)
            EXPECT_EQ(shown(b), std::string(b) == c.badge) << b;
        EXPECT_EQ(key("Stars_4"), c.after);
        // The total equals the one rating because the other eight levels have none stored. Where
        // the stored rating was the better one, the total counts that and not the badge shown.
        EXPECT_EQ(key("Stars"), c.after);
        g.seconds(0.6f);
        if (std::string(c.badge) != "ZeroStar") {
            EXPECT_FLOAT_EQ(g.world().find(c.badge)->localScale.x, 1) << "the badge pops in";
        }
    }
}

// A save may hold any rating (an old or edited file): each counts as its clamp to 0..3 in the
// total, at a victory and on the hub alike.
TEST_F(Stage, StoredRatingsOutsideZeroToThreeCountAsTheirClamp) {
    struct Case {
        const char* what;
        std::array<int32_t, 9> ratings;
        int32_t total;
    };
    const int32_t top = INT32_MAX, bottom = INT32_MIN;
    // Adding nine values of INT32_MAX would overflow, so each must be brought into range before
    // the sum. In the mix 5, 100 and the top count 3 each, -1 and the bottom count 0, and 2, 3, 0
    // and 1 stand as they are: 3+0+2+3+3+0+0+1+3 = 15.
    const std::vector<Case> cases = {
        {"all at the top of int32", {top, top, top, top, top, top, top, top, top}, 27},
        {"all at the bottom of int32",
         {bottom, bottom, bottom, bottom, bottom, bottom, bottom, bottom, bottom},
         0},
        {"one at the top after a rating", {3, top, 0, 0, 0, 0, 0, 0, 0}, 6},
        {"a mix", {5, -1, 2, 3, 100, bottom, 0, 1, top}, 15},
    };
    StageRecord unrated = storyStage();
    // On an unrated stage the victory stores no rating of its own, so the total is made from the
    // nine given values and nothing else.
    unrated.IsStory = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GameStart is set so that the hub takes the player for one already welcomed.
        std::map<std::string, int> keys = {{"Pass_level", 6}, {"GameStart", 1}};
        for (int n = 0; n < 9; ++n)
            keys["Stars_" + std::to_string(n)] = c.ratings[static_cast<size_t>(n)];
        open(unrated, keys);
        pass().Winer();
        EXPECT_EQ(key("Stars"), c.total) << "at the victory";
        // The final stage opens through a total above 20.
        EXPECT_EQ(key("Pass_level"), c.total > 20 ? 19 : 7);

        // A total that cannot be right is put in before the hub opens. If the hub only showed what
        // the victory had stored, this -1 would still be there.
        g.store().setInt("Stars", -1);
        g.open("Main");
        EXPECT_EQ(key("Stars"), c.total) << "on the hub";
        EXPECT_EQ(g.world().find("star_value")->get<mt::TextLabel>()->text(),
                  std::to_string(c.total));
        for (int n = 0; n < 9; ++n)
            EXPECT_EQ(key("Stars_" + std::to_string(n)), c.ratings[static_cast<size_t>(n)])
                << "the stored rating is left as it is";
    }
}

TEST_F(Stage, AStageWithoutRatingShowsNoBadgeAndStoresNoStars) {
    StageRecord s = storyStage();
    s.IsStory = false;
    open(s, {{"Stars_4", 1}});
    // Nine steps left would earn three stars on a rated stage, so a missing badge and the
    // unchanged rating of 1 can only come from the stage being unrated.
    step().Cur_target = 9;
    pass().Winer();
    for (const char* b : {"ZeroStar", "OneStar", "TwoStars", "ThreeStars"})
        EXPECT_FALSE(shown(b)) << b;
    EXPECT_EQ(key("Stars_4"), 1);
}

// ---------------------------------------------------------------- judge

TEST_F(Stage, ATargetStageIsWonByAMergeThatReachesTheTarget) {
    struct Case {
        int pair;
        bool wins;
    };
    StageRecord s = storyStage();
    s.IsTarget = true;
    s.targetvalue = 512;
    // Two 128s make 256 and fall short of 512, two 256s meet it exactly, and two 512s go beyond
    // it. Reaching the target and passing it both win.
    for (Case c : {Case{128, false}, Case{256, true}, Case{512, true}}) {
        SCOPED_TRACE(c.pair * 2);
        // A total of 24 stars lifts the cap on merges. With none, the largest monster allowed is
        // 8, and pairs like these would run into the cap instead of reporting a target.
        open(s, {{"Stars", 24}});
        test::setTiles(g.world(), {c.pair, c.pair, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        g.swipe(1, 0);
        EXPECT_EQ(test::tiles(g.world())[3], c.pair * 2);
        // Decided in the move itself, before the new monster reaches the town.
        EXPECT_EQ(shown("Win_page"), c.wins);
        EXPECT_EQ(board().enabled, !c.wins);
    }
}

TEST_F(Stage, OnlyAReportOfZeroOrLessWinsAStageWithoutATarget) {
    struct Case {
        int value;
        bool wins;
    };
    for (Case c : {Case{2, false}, Case{512, false}, Case{65536, false}, Case{131072, false},
                   Case{0, true}, Case{-3, true}}) {
        SCOPED_TRACE(c.value);
        open();
        // The report is made by hand, which allows values that no merge yields, such as 0 and -3.
        // The stage is opened again for each value, since a stage once won would show its page for
        // the next one too.
        pass().GetWin_value(c.value);
        EXPECT_EQ(shown("Win_page"), c.wins);
    }
    // The same rule through a real swipe: two 8192s merge into 16384, which the cap allows at 24
    // stars, and the stage goes on because it has no target.
    open(storyStage(), {{"Stars", 24}});
    test::setTiles(g.world(), {8192, 8192, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    EXPECT_EQ(test::tiles(g.world())[3], 16384);
    EXPECT_FALSE(shown("Win_page")) << "a merge is no victory here";
}

// Every way to win plays the jingle once, also when two come together: the town's fall, a merge
// that reaches the target, two such merges in one swipe, the test mode; and after each of them the
// opening monsters fell the town as well.
TEST_F(Stage, EveryWayToWinPlaysTheJingleOnce) {
    struct Case {
        const char* what;
        bool target;
        bool testMode;
        Tiles swiped; // set and swiped right as the stage stands; all 0: no swipe
    };
    // An all-zero board stands for "no swipe" in the table. No case could want to swipe an empty
    // board, so the value is free to serve as the mark.
    const Tiles none{};
    const std::vector<Case> cases = {
        {"the town falls", false, false, none},
        {"a merge reaches the target",
         true,
         false,
         {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"two merges reach it in one swipe",
         true,
         false,
         {2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the test mode", false, true, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageRecord s = storyStage();
        // With one point of health the opening monsters bring the town down within the three
        // seconds below. In the target and test mode cases the stage is already won by then, so a
        // second victory arrives and must not play the jingle again.
        s.MaxHP = 1; // the opening monsters fell it
        s.IsTarget = c.target;
        s.targetvalue = 4;
        g.store().setInt("Stars", 24);
        g.store().setInt("Test_mode", c.testMode ? 1 : 0);
        // The record of sounds is emptied before the stage opens and not after, because in the
        // test mode the victory comes with the opening. The fixture's open() is passed over for
        // the same reason: it runs 20 frames and then drops the sounds.
        g.sounds();
        test::openStage(g, s);
        // The swipe follows the opening at once, so the merge reaches the target before the blows
        // land. In the third case two rows hold a pair of 2s each, and both 4s report the target
        // in one move.
        if (c.swiped != none) {
            test::setTiles(g.world(), c.swiped);
            g.swipe(1, 0);
        }
        g.seconds(3);
        EXPECT_TRUE(shown("Win_page"));
        EXPECT_LE(g.world().findObjectOfType<game::tower_control>()->nowHP, 0) << "it fell too";
        EXPECT_EQ(test::countOf(g.sounds(), "Win_sound"), 1);
    }
}

TEST(StageJudge, TestModeWinsEveryStageAsItOpens) {
    test::TestGame g;
    g.store().setInt("Test_mode", 1);
    for (const StageRecord& s : game::loadStages(test::stagesPath())) {
        SCOPED_TRACE(s.Screen);
        g.open(s.Screen);
        // This test keeps the pause the layout sets before the win page, so it has to wait it out
        // before it looks for the page.
        g.seconds(1.25f);
        EXPECT_TRUE(test::shown(g.world(), "Win_page"));
        auto& board = *g.world().findObjectOfType<game::GameControl>();
        EXPECT_FALSE(board.enabled);
        Tiles t = test::tiles(g.world());
        // At least two cells are filled by the opening spawns, and stages with presets have more.
        // Winning at once must not cut the setting up of the board short.
        EXPECT_GE(16 - std::count(t.begin(), t.end(), 0), 2) << "the board is still laid out";
        // A spawn pays 30 coins, so the two opening ones make 60. While Limit_game is 1 they pay
        // nothing. The label is compared with the same field afterwards, so the page cannot have
        // been filled in before the spawns paid.
        EXPECT_EQ(board.coins_sum, g.store().getInt("Limit_game") == 1 ? 0 : 60)
            << "its opening spawns pay";
        EXPECT_EQ(g.world().find("CoinsText")->get<mt::TextLabel>()->text(),
                  std::to_string(board.coins_sum))
            << "the page shows what it pays";
    }
}

TEST_F(Stage, TheWinPageComesAfterAPauseButTheVictoryIsKeptAtOnce) {
    open(storyStage());
    // open() has set the pause to 0, so it is given back here, after the opening and before the
    // victory that reads it.
    pass().Win_page_delay = 1.2f;
    step().Cur_target = 9;
    pass().Winer();
    EXPECT_FALSE(board().enabled);
    EXPECT_EQ(key("Stars_4"), 3) << "stored at the victory, not when the page shows";
    g.seconds(1.0f);
    EXPECT_FALSE(shown("Win_page"));
    // One second has passed, and this move adds 12 frames, a fifth of a second. Cell 3, where the
    // 2 would have slid, must stay empty. With the quarter second after it the clock is past 1.2
    // seconds and the page has to be up.
    changingMove();
    EXPECT_EQ(board().Number_arr[3]->Num, 0) << "the board takes no swipe in the pause";
    g.seconds(0.25f);
    EXPECT_TRUE(shown("Win_page"));
    EXPECT_TRUE(shown("ThreeStars"));
    EXPECT_EQ(text("CoinsText"), std::to_string(board().coins_sum));
}

// ---------------------------------------------------------------- the cap on the panel

TEST_F(Stage, ThePanelShowsTheLargestMonsterTheStarsAllow) {
    struct Case {
        int stars;
        const char* shows;
        int32_t monster; // the tile whose picture stands beside it, 0 for none
    };
    // The stars in the table are the stored total, not a rating. At 21 the label says in words
    // that there is no limit, and the picture beside it is hidden, because no single monster could
    // stand for that.
    const Case cases[] = {
        {0, "8", 8},
        {5, "256", 256},
        {13, "4096", 4096},
        {20, "32768", 32768},
        // Every monster merges: two 65536s make twice 65536.
        {21, "沒有上限", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        open(storyStage(), {{"Stars", c.stars}});
        EXPECT_TRUE(shown("Cap_caption"));
        EXPECT_EQ(text("Cap_text"), c.shows);
        EXPECT_EQ(shown("Cap_monster"), c.monster != 0);
        if (!c.monster) continue;
        auto* icons = g.world().findObjectOfType<game::IconControl>();
        EXPECT_EQ(g.world().find("Cap_monster")->get<mt::Sprite>()->picture(),
                  icons->GetSprite(game::GameNumber::monsterId(c.monster)));
    }
}

TEST(Endless, ItsPanelShowsNoCap) {
    test::TestGame g;
    g.store().setInt("Limit_game", 1);
    g.open("Play_limit");
    g.frames(2);
    // The objects must be absent, not merely hidden: the endless layout does not make them at all.
    // Code that looks them up has to expect null there.
    EXPECT_EQ(g.world().find("Cap_caption"), nullptr);
    EXPECT_EQ(g.world().find("Cap_warning"), nullptr);
}

// ---------------------------------------------------------------- ways out of a stage

// Where a tap on a way out of the stage has led once the frame is over: "" when it stayed.
std::string leftFor(test::TestGame& g, unsigned changesBefore) {
    // The number of changes is compared, not the name of the screen, because retry leads from
    // Play_2 to Play_2. Callers take the count before they click. The one frame is needed since a
    // tap only asks for the change.
    g.frames(1);
    return g.world().screenChanges() == changesBefore ? "" : g.world().currentScreen();
}

TEST_F(Stage, RetryAndBackToTheMapAskFirstOnceMovesHaveBeenMade) {
    struct Case {
        const char* button;
        const char* question;
        const char* yes;
        const char* leadsTo;
    };
    const Case cases[] = {
        {"retry", "要重新挑戰這一關嗎？\n已走的步數會作廢。", "重新挑戰", "Play_2"},
        {"back_main", "要回到地圖嗎？\n這一關的進度會消失。", "回到地圖", "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        // The count is taken just before the tap, after the opening has added its own change.
        // Taken earlier, it would make a button that does nothing look as if it had left the
        // stage.
        unsigned changes = g.world().screenChanges();
        g.click(c.button);
        EXPECT_FALSE(shown("Confirm_page")) << "an untouched board has nothing to lose";
        EXPECT_EQ(leftFor(g, changes), c.leadsTo);

        open();
        changingMove();
        // The board as it stands after the first move, spawn included. It is compared again once
        // the question has been declined, to show that neither the question nor the tap that
        // closed it moved a tile.
        const Tiles played = test::tiles(g.world());
        changes = g.world().screenChanges();
        g.click(c.button);
        ASSERT_TRUE(shown("Confirm_page"));
        EXPECT_EQ(text("Confirm_text"), c.question);
        EXPECT_EQ(text("Confirm_yes_label"), c.yes);
        EXPECT_FALSE(board().enabled) << "no swipe under the question";
        g.click("Confirm_no");
        EXPECT_FALSE(shown("Confirm_page"));
        EXPECT_TRUE(board().enabled);
        EXPECT_EQ(leftFor(g, changes), "");
        EXPECT_EQ(test::tiles(g.world()), played) << "the stage goes on as it was";

        g.click(c.button);
        // The key is pressed from inside a frame, where the game reads its input. The question
        // takes the key, and the stage goes on.
        g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::Escape); });
        EXPECT_FALSE(shown("Confirm_page")) << "Escape keeps playing too";
        EXPECT_TRUE(board().enabled);

        g.click(c.button);
        g.click("Confirm_yes");
        // `changes` still dates from before the first question. Neither declining nor Escape
        // changed the screen, as checked above, so the count has to move now for the first time.
        EXPECT_EQ(leftFor(g, changes), c.leadsTo);
    }
}

TEST_F(Stage, KeepingOnPlayingLeavesASleepingBoardAsleep) {
    open();
    changingMove();
    // Put to sleep by hand, as an item does while it waits for a cell to be picked. Closing the
    // question must bring back the state the board had before it, not simply wake it. Otherwise a
    // swipe could move tiles under the waiting item.
    board().enabled = false; // an item waits for its cell
    g.click("retry");
    ASSERT_TRUE(shown("Confirm_page"));
    g.click("Confirm_no");
    EXPECT_FALSE(board().enabled);
}

// ---------------------------------------------------------------- endless mode

void openNamed(test::TestGame& g, const std::string& screen) {
    game::openNamedScreen(g.world(), screen);
    // Opening by name may take more than one frame, so the loop runs until nothing is pending. The
    // 20 frames after it let the opening spawns land, as in the fixture's open().
    while (g.world().loadPending())
        g.frames(1);
    g.frames(20);
}

TEST(Endless, TheCommandLineOpensItWithItsFlag) {
    test::TestGame g;
    openNamed(g, "Play_limit");
    EXPECT_EQ(g.store().getInt("Limit_game"), 1);
    EXPECT_EQ(g.world().findObjectOfType<game::Step_control>()->Cur_target, 0) << "counts up";
    // No stars are stored, which on an ordinary stage caps monsters at 8. Two 8s making 16
    // therefore shows that the flag lifts the cap here.
    test::setTiles(g.world(), {8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    EXPECT_EQ(test::tiles(g.world())[3], 16) << "the widest merge cap, not the no-star one";
    // Opening an ordinary stage by name has to take the flag back, or that stage would be played
    // by the endless rules.
    openNamed(g, "Play_3");
    EXPECT_EQ(g.store().getInt("Limit_game"), 0);
}

TEST(Endless, AVictoryThereMarksNoEnding) {
    test::TestGame g;
    g.store().setInt("Test_mode", 1);
    // The test mode wins the endless game as it opens, so its win page can be collected from. The
    // stored point must still be 4 afterwards, since the endless mode stands outside the map, and
    // ending C must not be marked.
    g.store().setInt("Pass_level", 4);
    openNamed(g, "Play_limit");
    g.seconds(1.25f);
    g.click("Win_AddCoins");
    EXPECT_EQ(g.store().getInt("Game_FinlEnd_C"), 0);
    EXPECT_EQ(g.store().getInt("Pass_level"), 4);
}

TEST(Endless, ItsEndPageShowsTheStepsTheBestAndANewRecord) {
    struct Case {
        int storedBest;
        const char* best;
        bool record;
    };
    // The bottom row slides to the right and leaves cell 12 as the only free one. The monster that
    // spawns there has 8 above it and 16 beside it, and no other neighbours on the board are
    // equal, so the game is over after a single step.
    const Tiles lockable = {2, 4, 2, 4, 4, 2, 4, 2, 8, 4, 8, 4, 16, 32, 64, 0};
    // The game ends at one step. A stored best of 0 is beaten, a best of 1 is only equalled, which
    // is no record, and a best of 5 stands and is shown instead.
    for (Case c : {Case{0, "1", true}, Case{1, "1", false}, Case{5, "5", false}}) {
        SCOPED_TRACE(c.storedBest);
        test::TestGame g;
        g.store().setInt("BestScore", c.storedBest);
        openNamed(g, "Play_limit");
        test::setTiles(g.world(), lockable);
        g.swipe(1, 0);
        g.frames(12);
        g.seconds(test::kStrikesLand);
        ASSERT_TRUE(test::shown(g.world(), "Lose_page"));
        auto text = [&](const char* n) { return g.world().find(n)->get<mt::TextLabel>()->text(); };
        EXPECT_EQ(text("StepsText"), "1");
        EXPECT_EQ(text("BestText"), c.best);
        EXPECT_EQ(test::shown(g.world(), "NewRecord"), c.record);
    }
}

TEST(Endless, StartingOverAsksOnceMovesHaveBeenMadeAndCountsFromZeroAgain) {
    test::TestGame g;
    openNamed(g, "Play_limit");
    auto& board = *g.world().findObjectOfType<game::GameControl>();
    // Nothing has been played yet, so the first tap starts over without asking. The screen is not
    // opened anew, which is why the reference to the board above stays good for the whole test.
    g.click("again");
    EXPECT_FALSE(test::shown(g.world(), "Confirm_page"));
    g.frames(12);
    test::setTiles(g.world(), kLoneTwo);
    g.swipe(1, 0);
    g.frames(12);
    g.click("again");
    ASSERT_TRUE(test::shown(g.world(), "Confirm_page"));
    EXPECT_EQ(g.world().find("Confirm_text")->get<mt::TextLabel>()->text(),
              "要重新開始嗎？\n這一局會就此結束。");
    g.click("Confirm_yes");
    g.frames(12);
    EXPECT_FALSE(test::shown(g.world(), "Confirm_page"));
    // The count of moves is what decides whether the question is asked. It has to be back at 0
    // after starting over, although the opening spawns have been laid out again by then.
    EXPECT_EQ(board.Moves, 0);
    EXPECT_TRUE(board.enabled);
    g.click("again");
    EXPECT_FALSE(test::shown(g.world(), "Confirm_page")) << "a new game has nothing to lose yet";
}

TEST_F(Stage, AVictoryTotalsTheStarsAndOpensTheNextPoint) {
    struct Case {
        std::array<int, 9> stars;
        int storedPass, next;
        int total, pass;
    };
    const std::array<int, 9> twenty = {3, 3, 3, 3, 3, 3, 2, 0, 0};
    const std::array<int, 9> twentyOne = {3, 3, 3, 3, 3, 3, 2, 1, 0};
    // The stored point only rises: 5 stays when the stage opens 3, and 2 becomes 3. A total of 21
    // opens point 19 whatever the stage itself opens, while 20 does not, so the two star lists
    // differ by a single star.
    const std::vector<Case> cases = {
        {twenty, 5, 3, 20, 5},     {twenty, 2, 3, 20, 3},
        {twentyOne, 5, 3, 21, 19}, {twentyOne, 0, 7, 21, 19},
        {{}, 10, 4, 0, 10},        {{}, 4, 4, 0, 4},
        {{}, 0, 1, 0, 1},          {{3, 3, 3, 3, 3, 3, 3, 3, 3}, 19, 19, 27, 19},
    };
    StageRecord s = storyStage();
    s.IsStory = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stars) + " Pass_level " +
                     std::to_string(c.storedPass));
        // The total starts at 99, which none of these ratings can add up to. The victory therefore
        // has to count the nine ratings afresh and not add to the old figure.
        std::map<std::string, int> keys = {{"Pass_level", c.storedPass}, {"Stars", 99}};
        for (int i = 0; i < 9; ++i)
            keys["Stars_" + std::to_string(i)] = c.stars[i];
        s.next_open_level_point = c.next;
        open(s, keys);
        pass().Winer();
        EXPECT_EQ(key("Stars"), c.total);
        EXPECT_EQ(key("Pass_level"), c.pass);
    }
}

TEST_F(Stage, TheStarJustEarnedCountsTowardsTheTotal) {
    StageRecord s = storyStage();
    s.Level = 8;
    std::map<std::string, int> keys = {{"Pass_level", 5}};
    // These add up to 20, one short of the final stage, and level 8, the one being played, has
    // none. The star earned now makes 21. Were the total taken before the rating is stored, it
    // would be 20 and the stage would open point 7 only.
    const int stars[9] = {3, 3, 3, 3, 3, 3, 2, 0, 0};
    for (int i = 0; i < 9; ++i)
        keys["Stars_" + std::to_string(i)] = stars[i];
    open(s, keys);
    step().Cur_target = 1; // one star
    pass().Winer();
    EXPECT_EQ(key("Stars_8"), 1);
    EXPECT_EQ(key("Stars"), 21);
    EXPECT_EQ(key("Pass_level"), 19);
}

TEST_F(Stage, ADefeatTouchesNoProgress) {
    std::map<std::string, int> keys = {{"Pass_level", 6}, {"Stars", 13}};
    // The ratings run 0, 1, 2, 3 and round again, which adds up to 12, while the stored total is
    // 13. The difference is deliberate: a defeat that counted the stars afresh would change the
    // total and be noticed.
    for (int i = 0; i < 9; ++i)
        keys["Stars_" + std::to_string(i)] = i % 4;
    open(storyStage(), keys);
    board().coins_sum = 90;
    pass().Loser();
    g.seconds(test::kStrikesLand);
    EXPECT_TRUE(shown("Lose_page"));
    EXPECT_EQ(text("LoseCoinsText"), "90");
    EXPECT_EQ(test::countOf(g.sounds(), "loser"), 1);
    for (auto& [k, v] : keys)
        EXPECT_EQ(key(k), v) << k;
}

// The spawn that locks the board (or spends the last step) sends a monster: its blow lands before
// the stage is judged, and exactly one result page opens, the right one.
TEST_F(Stage, AStrikeOnItsWayDecidesALostBoardBeforeItsPage) {
    struct Case {
        const char* what;
        Tiles tiles;
        int budget;
        bool townFalls;
        const char* page;
    };
    const Tiles lockable = {2, 4, 2, 4, 4, 2, 4, 2, 8, 4, 8, 4, 16, 32, 64, 0};
    const std::vector<Case> cases = {
        {"locked, and the blow fells the town", lockable, 50, true, "Win_page"},
        {"locked, and the town stands", lockable, 50, false, "Lose_page"},
        {"out of steps, and the blow fells the town", kLoneTwo, 3, true, "Win_page"},
        {"out of steps, and the town stands", kLoneTwo, 3, false, "Lose_page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageRecord s = storyStage();
        s.Cur_target = c.budget;
        open(s);
        // The monsters of the opening have to be done first. Without this wait their blows could
        // still be on the way and decide the town in place of the one the test is about.
        g.seconds(test::kStrikesLand);
        test::setTiles(g.world(), c.tiles);
        g.swipe(1, 0);
        g.frames(12);
        ASSERT_FALSE(board().enabled);
        EXPECT_FALSE(shown("Lose_page")) << "judged with a blow still on its way";
        auto& town = *g.world().findObjectOfType<game::tower_control>();
        // The town's health is set after the move, while the last monster is still travelling. At
        // 1 its blow wins the stage, and at a million the loss stands. Setting it before the swipe
        // could let an earlier blow decide.
        town.nowHP = c.townFalls ? 1.0f : 1e6f;
        g.sounds();
        g.seconds(test::kStrikesLand);
        EXPECT_TRUE(shown(c.page));
        // The two answers are added up, so the check fails for both pages at once as well as for
        // none. The next lines do the same with the two sounds.
        EXPECT_EQ(shown("Win_page") + shown("Lose_page"), 1);
        auto sounds = g.sounds();
        EXPECT_EQ(test::countOf(sounds, "Win_sound") + test::countOf(sounds, "loser"), 1);
        // Wake() is the way back for a sleeping board, so it has to refuse here. Its answer is
        // false once the stage is decided.
        EXPECT_FALSE(board().Wake()) << "a decided stage takes no more swipes";
    }
}

// The last step's spawn pays its coins before the step is spent: the page shows what it pays.
TEST_F(Stage, TheLossPageShowsWhatItPays) {
    StageRecord s = storyStage();
    s.Cur_target = 3;
    open(s);
    // The sum is set before the last move, so that move's spawn adds its 30 and the page has to
    // show 540. A page filled in too early would say 510.
    board().coins_sum = 510;
    int before = key("Coins");
    changingMove();
    g.seconds(test::kStrikesLand);
    ASSERT_TRUE(shown("Lose_page"));
    EXPECT_EQ(text("LoseCoinsText"), "540");
    g.click("Lose_AddCoins");
    // The purse gains 10 for the step as it is played and 540 at the button. `before` was read
    // ahead of the move, so both are in the difference.
    EXPECT_EQ(key("Coins"), before + 10 + 540);
}

// ---------------------------------------------------------------- result page

TEST_F(Stage, TheBonusMultiplierIsTwoToSeven) {
    open();
    board().coins_sum = 90;
    std::set<int> drawn;
    // Each call draws a new multiplier. With six possible values, 300 draws leave practically no
    // chance of missing one, so the set at the end shows that both ends, 2 and 7, can be drawn.
    for (int i = 0; i < 300; ++i) {
        score().ShowCoinsText_Bonus();
        int m = score().random_temp;
        ASSERT_GE(m, 2);
        ASSERT_LE(m, 7);
        ASSERT_EQ(text("multiple"), std::to_string(m));
        ASSERT_EQ(score().sum_temp, 90 * m);
        ASSERT_EQ(text("CoinsBonusText"), std::to_string(90 * m));
        drawn.insert(m);
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(Stage, TheCollectButtonsPayThePlainOrTheMultipliedTotal) {
    struct Case {
        int coins;
        const char* button;
        bool bonus;
    };
    for (Case c : {Case{0, "Win_AddCoins", false}, Case{0, "Win_AddCoins_Bonus", true},
                   Case{120, "Win_AddCoins", false}, Case{120, "Win_AddCoins_Bonus", true}}) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.coins));
        open();
        board().coins_sum = c.coins;
        int before = key("Coins");
        pass().Winer();
        EXPECT_EQ(text("CoinsText"), std::to_string(c.coins));
        EXPECT_EQ(text("CoinsBonusText"), std::to_string(c.coins * score().random_temp));
        // The multiplier is read after the victory has drawn it and before the button is clicked,
        // so it is the one shown on the page. With 120 coins and a multiplier of 4, the plain
        // button pays 120 and the other 480.
        int paid = c.bonus ? c.coins * score().random_temp : c.coins;
        g.click(c.button);
        EXPECT_EQ(key("Coins"), before + paid);
        // The screen has not changed yet: a second tap on either button pays nothing more.
        g.click("Win_AddCoins");
        g.click("Win_AddCoins_Bonus");
        EXPECT_EQ(key("Coins"), before + paid);
    }
}

// The purse counted the merges and the steps as they were played; the page says so, apart from
// the total its buttons pay, so the purse, the page and the hub tell one story.
TEST_F(Stage, TheResultPagesTellWhatThePlayPaidApartFromWhatTheirButtonsPay) {
    struct Case {
        const char* page;
        const char* paid;
        const char* reward;
    };
    for (Case c : {Case{"Win_page", "Win_paid_text", "CoinsText"},
                   Case{"Lose_page", "Lose_paid_text", "LoseCoinsText"}}) {
        SCOPED_TRACE(c.page);
        open(storyStage(), {{"Coins", 1000}});
        test::setTiles(g.world(), {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        g.swipe(1, 0);
        g.frames(12);
        if (std::string(c.page) == "Win_page") {
            pass().Winer();
        } else {
            // A loss waits for the monsters on their way before its page opens, and a victory in
            // this fixture does not. Only this branch needs the extra time.
            pass().Loser();
            g.seconds(test::kStrikesLand);
        }
        ASSERT_TRUE(shown(c.page));
        // What has reached the purse so far, read before a collect button is clicked. The page
        // must show the same figure with a plus sign, while the reward label shows the sum its
        // buttons have yet to pay.
        const int paid = key("Coins") - 1000;
        EXPECT_GE(paid, 40 + 10) << "the merge of two 2s and its step";
        EXPECT_EQ(text(c.paid), mt::cat({"+", std::to_string(paid)}));
        EXPECT_EQ(text(c.reward), std::to_string(board().coins_sum));
    }
}

TEST_F(Stage, ALossPaysThePlainTotalAndLeadsToTheHub) {
    open();
    board().coins_sum = 150;
    int before = key("Coins");
    pass().Loser();
    g.seconds(test::kStrikesLand);
    EXPECT_FALSE(shown("Win_AddCoins_Bonus"));
    g.logLines();
    g.click("Lose_AddCoins");
    g.click("Lose_AddCoins");
    EXPECT_EQ(key("Coins"), before + 150) << "a loss page pays once too";
    EXPECT_EQ(ledTo(), "Main");
}

TEST_F(Stage, TheLossPageSaysWhyTheStageWasLost) {
    struct Case {
        const char* what;
        int budget;
        Tiles tiles;
        const char* hint;
    };
    // The lone 2 leaves one cell for the spawn; the full board is locked once it lands.
    const Tiles lockable = {2, 4, 2, 4, 4, 2, 4, 2, 8, 4, 8, 4, 16, 32, 64, 0};
    // In the first case 3 steps less the two opening spawns leave one, and the board has plenty of
    // room. In the second the steps are ample and the single free cell is filled. Each loss thus
    // has one cause, and the hint must name it.
    const std::vector<Case> cases = {
        {"the steps ran out", 3, kLoneTwo, "步數用完了！\n下次省著點走吧。"},
        {"the board locked", 50, lockable, "方格塞滿，再也動不了了！\n記得留空位給新魔物。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageRecord s = storyStage();
        s.Cur_target = c.budget;
        open(s);
        test::setTiles(g.world(), c.tiles);
        g.swipe(1, 0);
        g.frames(12);
        g.seconds(test::kStrikesLand);
        ASSERT_TRUE(shown("Lose_page"));
        EXPECT_EQ(text("Lose_hint"), c.hint);
    }
}

TEST_F(Stage, ADecidedStageShowsNoCapWarningAndKeepsItsBoardAsleep) {
    // No stars: two 8s meeting pass the cap, and a monster on its way fells the town.
    StageRecord s = storyStage();
    s.MaxHP = 1;
    open(s, {{"Stars", 0}});
    test::setTiles(g.world(), {8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    EXPECT_TRUE(shown("caveat")) << "the cap is met before the strike lands";
    g.seconds(3);
    EXPECT_TRUE(shown("Win_page"));
    EXPECT_FALSE(shown("caveat")) << "the win page's buttons stay in reach";

    test::setTiles(g.world(), {8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The merge is called straight on the cells, because the sleeping board would not take a
    // swipe. That leads past the first guard and shows that the warning itself checks whether the
    // stage has been decided.
    board().Number_arr[1]->Double(board().Number_arr[0]);
    EXPECT_FALSE(shown("caveat")) << "a decided stage warns of nothing";
    EXPECT_FALSE(board().Wake());
    EXPECT_FALSE(board().enabled);
}

TEST_F(Stage, AVictoryLeadsToTheStoryPartNotYetSeenOrToTheHub) {
    struct Case {
        bool isStory;
        float schedule;
        const char* exit; // a button, or "" for win_back_main
        const char* to;
    };
    // The stage's story section is 3. A schedule of 2.5 is below it, so the part is still to be
    // told, while 3.0 counts as seen. An unrated stage leads to the hub even at 2.5, so the rating
    // is looked at as well as the schedule.
    const std::vector<Case> cases = {
        {true, 2.5f, "Win_AddCoins", "Story"},
        {true, 2.5f, "Win_AddCoins_Bonus", "Story"},
        {true, 2.5f, "", "Story"},
        {true, 3.0f, "Win_AddCoins", "Main"},
        {true, 5.0f, "Win_AddCoins_Bonus", "Main"},
        {false, 0.0f, "Win_AddCoins", "Main"},
        {false, 0.0f, "Win_AddCoins_Bonus", "Main"},
        {false, 2.5f, "", "Main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exit) + " story " + std::to_string(c.isStory) + " at " +
                     std::to_string(c.schedule));
        StageRecord s = storyStage(); // Cur_Story 3
        s.IsStory = c.isStory;
        // The game is shared by the cases, so the keys that lead to the story are set back first.
        // Otherwise the 1 and the 3 written by one case would still be there for the next.
        g.store().setInt("ChapterAB", 0);
        g.store().setInt("Section", 0);
        g.store().setFloat("Story_schedule", c.schedule);
        open(s);
        pass().Winer();
        g.logLines();
        if (*c.exit)
            g.click(c.exit);
        else
            score().win_back_main();
        // Reading the log empties it, so it is fetched once and used twice: for the chapter line
        // and for the screen the exit led to.
        auto log = g.logLines();
        char chapter[64];
        // The format drops needless zeros, so 2.5 gives "2.5" and 3.0 gives just "3", which is how
        // the log line has to read.
        std::snprintf(chapter, sizeof chapter, "目前第幾章%g", c.schedule);
        EXPECT_EQ(test::countOf(log, chapter), 1);
        EXPECT_EQ(ledTo(log), c.to);
        bool story = std::string(c.to) == "Story";
        EXPECT_EQ(key("ChapterAB"), story ? 1 : 0);
        EXPECT_EQ(key("Section"), story ? 3 : 0);
        // Leaving for the story does not itself mark the part as seen. The schedule stays as it
        // was stored.
        EXPECT_FLOAT_EQ(g.store().getFloat("Story_schedule"), c.schedule);
        EXPECT_EQ(key("Game_FinlEnd_C"), 0);
    }
}

TEST_F(Stage, AStoredStoryProgressOutsideItsRangeCountsAsTheNearerEndAfterAVictory) {
    struct Case {
        float schedule;
        const char* countsAs; // as the log shows it
        const char* to;
    };
    // The range is 0 to 8. Values above it and infinity count as 8, past section 3, and lead to
    // the hub. Values below it count as 0 and lead to the story. NaN compares with nothing, so it
    // needs a fixed answer, and that is 0.
    const std::vector<Case> cases = {
        {1e10f, "8", "Main"},      {INFINITY, "8", "Main"}, {-1e10f, "0", "Story"},
        {-INFINITY, "0", "Story"}, {NAN, "0", "Story"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule);
        g.store().setFloat("Story_schedule", c.schedule);
        open(); // a story stage of section 3
        pass().Winer();
        g.logLines();
        g.click("Win_AddCoins");
        auto log = g.logLines();
        EXPECT_EQ(test::countOf(log, std::string("目前第幾章") + c.countsAs), 1);
        EXPECT_EQ(ledTo(log), c.to);
    }
}

TEST_F(Stage, WinningTheFinalStageRecordsEndingCWithEitherCollectButton) {
    struct Case {
        const char* exit;
        bool ending;
    };
    StageRecord s = storyStage();
    s.next_open_level_point = 19;
    // Section 7 lies above the schedule of 2 set below, so without the ending a story part would
    // come next. The collect buttons must go to the hub all the same, and the exit without an
    // ending shows that the story would indeed have followed.
    s.Cur_Story = 7; // a story part would follow
    for (Case c : {Case{"Win_AddCoins", true}, Case{"Win_AddCoins_Bonus", true}, Case{"", false}}) {
        SCOPED_TRACE(*c.exit ? c.exit : "win_back_main");
        for (const char* k : {"Game_FinlEnd_C", "End_Trip", "ChapterAB"})
            g.store().setInt(k, 0);
        g.store().setFloat("Story_schedule", 2);
        open(s);
        board().coins_sum = 60;
        int before = key("Coins");
        pass().Winer();
        // Computed before the click, while the multiplier on the page is known. The exit without a
        // button pays nothing, the plain one 60, and the other this product.
        int bonus = 60 * score().random_temp;
        g.logLines();
        if (*c.exit)
            g.click(c.exit);
        else
            score().win_back_main();
        EXPECT_EQ(key("Game_FinlEnd_C"), c.ending ? 1 : 0);
        EXPECT_EQ(key("End_Trip"), c.ending ? 1 : 0);
        // Ending C also moves the story to its end, 8, so that no part is left to be told. The way
        // out without a button leaves the 2 alone.
        EXPECT_FLOAT_EQ(g.store().getFloat("Story_schedule"), c.ending ? 8 : 2);
        EXPECT_EQ(ledTo(), c.ending ? "Main" : "Story");
        int paid = !*c.exit ? 0 : std::string(c.exit) == "Win_AddCoins" ? 60 : bonus;
        EXPECT_EQ(key("Coins"), before + paid);
    }
}

// ---------------------------------------------------------------- hub welcome and reset

// The hub does not exist yet: a screen with the audio players and the restart controller.
void hubScreen(mt::World& w) {
    game::layout::ensureAudioPlayers(w);
    // The mask is made hidden and handed to the controller before the first frame, when the
    // controller decides whether to show it. Only a first visit turns it on.
    mt::GameObject& mask = w.create("Fist_mask");
    mask.setActive(false);
    w.create("ReStart_Control").add<game::ReStart_Control>().Fist_mask = &mask;
}

class Hub : public ::testing::Test {
  protected:
    test::TestGame g;
    void SetUp() override { g.world().registerScreen("Hub", hubScreen); }
    void open() {
        // The frame after the opening gives the controller the chance to run, and with it the
        // welcome. Keys meant to influence the welcome must be stored before this call.
        g.open("Hub");
        g.frames(1);
    }
    game::ReStart_Control& restart() {
        return *g.world().findObjectOfType<game::ReStart_Control>();
    }
    int key(const std::string& k) { return g.store().getInt(k); }
};

TEST_F(Hub, TheWelcomeGivesItemsOnceAndStartsTheHubMusic) {
    // The gift is three of ItemA, two of ItemB, one of ItemC and none of ItemD. Starting from 2
    // gives 5, while a gift that set the count would give 3.
    g.store().setInt("ItemA", 2); // bought earlier: the gift adds to it
    open();
    EXPECT_TRUE(test::shown(g.world(), "Fist_mask"));
    EXPECT_EQ(key("GameStart"), 1);
    EXPECT_EQ(key("ItemA"), 5);
    EXPECT_EQ(key("ItemB"), 2);
    EXPECT_EQ(key("ItemC"), 1);
    EXPECT_EQ(key("ItemD"), 0);
    g.seconds(1.5f);
    EXPECT_EQ(g.audio().music(), "game_corvanet_5_town19");
    restart().Close_mask();
    EXPECT_FALSE(test::shown(g.world(), "Fist_mask"));

    // GameStart is 1 by now, so the second visit shows no mask and gives nothing. Without that key
    // each visit would hand out the items again.
    open();
    EXPECT_FALSE(test::shown(g.world(), "Fist_mask"));
    EXPECT_EQ(key("ItemA"), 5);
    EXPECT_EQ(key("ItemB"), 2);
    EXPECT_EQ(key("ItemC"), 1);
}

TEST_F(Hub, TheWelcomeGiftStopsAtTheTopOfACount) {
    // One below the top plus three would overflow, so the count stops at INT32_MAX. ItemC starts
    // at the bottom and gains its one as usual: a negative count is not lifted to 0 first.
    g.store().setInt("ItemA", INT32_MAX - 1);
    g.store().setInt("ItemB", INT32_MAX);
    g.store().setInt("ItemC", INT32_MIN);
    open();
    EXPECT_EQ(key("ItemA"), INT32_MAX);
    EXPECT_EQ(key("ItemB"), INT32_MAX);
    EXPECT_EQ(key("ItemC"), INT32_MIN + 1);
}

TEST_F(Hub, ANewGameClearsTheStoryProgressAndKeepsTheRest) {
    std::vector<std::string> cleared = {"Task9", "Task10", "Task11", "Pass_level", "ChapterAB",
                                        "Section", "StoryEnd", "GameStart",
                                        // the choices already answered with mercy
                                        "Story_spared_B2_2", "Story_spared_A5_13"};
    // The cards of new things already shown.
    cleared.insert(cleared.end(), game::kNewsKeys.begin(), game::kNewsKeys.end());
    for (int n = 0; n <= 6; ++n)
        cleared.push_back("cloud_IsFirst_" + std::to_string(n));
    for (int n = 0; n <= 8; ++n)
        cleared.push_back("Stars_" + std::to_string(n));
    // "Stars" belongs to what is kept although the nine ratings behind it are cleared. The total
    // is counted afresh on other occasions, not by the reset.
    std::vector<std::string> kept = {
        "Coins",          "ItemA",          "ItemB",          "ItemC",    "ItemD",
        "Game_FinlEnd_A", "Game_FinlEnd_B", "Game_FinlEnd_C", "End_Trip", "Stars",
        "Test_mode",      "BGM_Stuats",     "SE_Status"};
    for (int n = 0; n <= 15; ++n)
        kept.push_back("Monster" + std::to_string(n) + "_level");
    for (int n = 0; n <= 8; ++n)
        kept.push_back("Task" + std::to_string(n));

    // The hub is opened before the keys are filled in. The other way round, its welcome could add
    // to the items and set GameStart after the test had noted its values.
    open();
    std::map<std::string, int> before;
    // Each key gets a number of its own, none of them 0. A cleared key is then told from one never
    // touched, and a kept key that took over another's value would show.
    int v = 1;
    for (auto& k : cleared)
        g.store().setInt(k, v++);
    for (auto& k : kept)
        g.store().setInt(k, before[k] = v++);
    // The schedule is stored as a float, so it is set and checked apart from the list of whole
    // numbers.
    g.store().setFloat("Story_schedule", 4.5f);
    g.sounds();
    g.logLines();

    restart().RestartGame();
    EXPECT_EQ(test::countOf(g.sounds(), "button-3"), 1);
    for (auto& k : cleared)
        EXPECT_EQ(key(k), 0) << k;
    for (auto& [k, was] : before)
        EXPECT_EQ(key(k), was) << k;
    EXPECT_EQ(g.store().getFloat("Story_schedule"), 0.0f);
    g.frames(1);
    EXPECT_EQ(g.world().currentScreen(), "Logo") << "a new game starts from the splash";

    // The next hub visit welcomes again.
    int itemA = key("ItemA");
    open();
    EXPECT_EQ(key("ItemA"), itemA + 3);
    EXPECT_EQ(key("GameStart"), 1);
}

TEST_F(Hub, TheTestSwitchSetsAndClearsTestMode) {
    open();
    g.sounds();
    restart().test_win_open();
    EXPECT_EQ(key("Test_mode"), 1);
    restart().test_win_close();
    EXPECT_EQ(key("Test_mode"), 0);
    EXPECT_EQ(test::countOf(g.sounds(), "button-3"), 2);
}

// ---------------------------------------------------------------- tutorial

TEST(Tutorial, TheBoardWaitsForTheTutorialButton) {
    const StageRecord first = test::shippedStage("Play_0");
    ASSERT_TRUE(first.Tutorial);
    // A set, so that two entries for one cell would count as one filled cell in the sum below.
    std::set<int> presetCells;
    for (auto& d : first.Level_Arr)
        presetCells.insert(d.Index);
    test::TestGame g;
    g.open("Play_0");
    g.frames(20);
    auto& board = *g.world().findObjectOfType<game::GameControl>();
    auto& fly = *g.world().findObjectOfType<game::FlyControl>();
    EXPECT_TRUE(test::shown(g.world(), "Tech_Control"));
    EXPECT_FALSE(board.enabled);
    EXPECT_FALSE(fly.enabled);
    Tiles before = test::tiles(g.world());
    EXPECT_EQ(16 - std::count(before.begin(), before.end(), 0),
              2 + static_cast<long>(presetCells.size()))
        << "the board is laid out behind the card: presets and the two opening spawns";
    // Two opposite directions, so that at least one of them could have moved something on this
    // board. Both must be ignored while the card is up.
    g.swipe(1, 0);
    g.swipe(-1, 0);
    g.frames(12);
    EXPECT_EQ(test::tiles(g.world()), before) << "no swipe is taken while the card is up";

    g.sounds();
    g.click("Game_Continue");
    EXPECT_EQ(test::countOf(g.sounds(), "button-3"), 1);
    EXPECT_FALSE(test::shown(g.world(), "Tech_Control"));
    EXPECT_TRUE(board.enabled);
    EXPECT_TRUE(fly.enabled);
    g.frames(20);
    // The button only wakes what was already laid out. Setting up the board at this point would
    // bring two more spawns and change the tiles.
    EXPECT_EQ(test::tiles(g.world()), before) << "the button starts play, not the board";

    test::setTiles(g.world(), kLoneTwo);
    g.swipe(1, 0);
    EXPECT_EQ(test::tiles(g.world())[3], 2);
}

TEST(Tutorial, ItsButtonWakesNothingOnAStageTheTestModeHasWon) {
    test::TestGame g;
    g.store().setInt("Test_mode", 1);
    g.open("Play_0");
    g.seconds(1.25f);
    ASSERT_TRUE(test::shown(g.world(), "Win_page"));
    // The card is put back by hand and its button called directly, as the win has left no card to
    // click. The button must ask whether the stage is decided before it wakes the board and the
    // bonus.
    g.world().find("Tech_Control")->setActive(true);
    g.world().find("Tech_Control")->get<game::Tech_Control>()->Game_Continue();
    EXPECT_FALSE(g.world().findObjectOfType<game::GameControl>()->enabled);
    EXPECT_FALSE(g.world().findObjectOfType<game::FlyControl>()->enabled);
}

// ---------------------------------------------------------------- cards of new things

// A stage of no kind of its own, and a player who has met nothing yet.
class News : public ::testing::Test {
  protected:
    test::TestGame g;

    static StageRecord plainStage() {
        StageRecord s = storyStage();
        s.IsStory = false;
        return s;
    }
    // The keys are written with no stage up, as the hub would write them.
    void open(const StageRecord& stage, const std::map<std::string, int>& keys = {}) {
        g.world().registerScreen("Nothing", [](mt::World&) {});
        g.open("Nothing");
        // The keys of the cards are cleared first and the caller's keys written after, so a case
        // can still set one of them. As this happens on each open(), a test that wants the second
        // visit of a player has to open the stage in another way.
        test::forgetNews(g.store());
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        test::openStage(g, stage);
        g.frames(20);
    }
    bool shown(const std::string& name) { return test::shown(g.world(), name); }
    game::GameControl& board() { return *g.world().findObjectOfType<game::GameControl>(); }
    game::FlyControl& fly() { return *g.world().findObjectOfType<game::FlyControl>(); }
    std::string text(const std::string& name) {
        return g.world().find(name)->get<mt::TextLabel>()->text();
    }
    // The card up, and the board and the bonus held behind it.
    void expectHeldBy(const std::string& card) {
        EXPECT_TRUE(shown(card));
        EXPECT_FALSE(board().enabled);
        EXPECT_FALSE(fly().enabled);
    }
    void expectPlaying() {
        // The loop knows only the cards in the list below. A new card has to be added there, or
        // these tests would not notice that it is up.
        for (const char* card : kCards)
            EXPECT_FALSE(shown(card)) << card;
        EXPECT_TRUE(board().enabled);
        EXPECT_TRUE(fly().enabled);
    }
    static constexpr const char* kCards[] = {"News_target", "News_walls", "News_crates",
                                             "News_stars",  "News_items", "News_cap"};
};

TEST_F(News, AStagesOwnNewThingIsToldAsItOpensOnceAGame) {
    struct Case {
        const char* card;
        const char* key;
        std::function<void(StageRecord&)> kind;
    };
    const std::vector<Case> cases = {
        {"News_target", "News_target",
         [](StageRecord& s) {
             s.IsTarget = true;
             s.targetvalue = 64;
         }},
        {"News_walls", "News_walls",
         [](StageRecord& s) {
             s.Level_Arr = {{5, -1, false, false, false}};
         }},
        {"News_crates", "News_crates",
         [](StageRecord& s) {
             s.Level_Arr = {{6, -2, true, false, false}};
         }},
        {"News_stars", "News_stars", [](StageRecord& s) { s.IsStory = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        StageRecord s = plainStage();
        c.kind(s);
        open(s);
        expectHeldBy(c.card);
        // The key is checked while the card is still up and before the tap, so it must be written
        // when the card appears and not when it is dismissed.
        EXPECT_EQ(g.store().getInt(c.key), 1) << "told once, even if the game closes now";
        g.sounds();
        g.click("News_ok");
        EXPECT_EQ(test::countOf(g.sounds(), "button-3"), 1);
        expectPlaying();

        // Opened without the fixture's open(), which would forget the news and bring the card
        // back. With the key still stored, play starts at once.
        test::openStage(g, s);
        g.frames(20);
        expectPlaying();
    }
    // The news has been forgotten again here, and still no card comes. A stage without a kind of
    // its own has nothing to tell.
    open(plainStage());
    expectPlaying();
}

TEST_F(News, TheCardsSayWhatIsNewWithTheStagesOwnFigures) {
    StageRecord s = plainStage();
    s.IsStory = true;
    s.onestar_target = 2;
    s.twostar_target = 9;
    s.threestar_target = 15;
    s.IsTarget = true;
    s.targetvalue = 64;
    // Both kinds are on one stage, so only one card can be up. The labels of both are read without
    // a tap, which means that each card's figures are filled in without waiting for its turn.
    open(s);
    EXPECT_EQ(text("News_target_text"), "合成出 64 就過關，不必擊倒敵城！");
    EXPECT_EQ(text("News_target_monster_value"), "64");
    EXPECT_EQ(text("News_stars_need_1"), "2");
    EXPECT_EQ(text("News_stars_need_2"), "9");
    EXPECT_EQ(text("News_stars_need_3"), "15");
    EXPECT_EQ(text("News_stars_caption"), "過關時剩下的步數");
}

TEST_F(News, SeveralNewThingsComeOneCardAfterAnother) {
    StageRecord s = plainStage();
    s.IsStory = true;
    s.Level_Arr = {{5, -1, false, false, false}, {6, -2, true, false, false}};
    open(s);
    for (const char* card : {"News_walls", "News_crates", "News_stars"}) {
        SCOPED_TRACE(card);
        expectHeldBy(card);
        EXPECT_EQ(test::countOf({"News_walls", "News_crates", "News_stars"}, card), 1);
        // The cards that are up are counted over the whole list, the expected one included, so a
        // sum of 1 shows that no other is visible behind it. The frame after the tap lets the next
        // card come.
        int up = 0;
        for (const char* other : kCards)
            up += shown(other);
        EXPECT_EQ(up, 1) << "one card at a time";
        g.click("News_ok");
        g.frames(1);
    }
    expectPlaying();
}

TEST_F(News, TheTutorialComesFirstAndAVerdictLeavesNoCard) {
    StageRecord s = plainStage();
    s.Tutorial = true;
    s.IsTarget = true;
    s.targetvalue = 64;
    open(s);
    EXPECT_TRUE(shown("Tech_Control"));
    EXPECT_FALSE(shown("News_target"));
    g.click("Game_Continue");
    g.frames(1);
    expectHeldBy("News_target");

    // The stage opens won, and open() has just cleared the key. The 0 checked at the end therefore
    // means that this opening marked nothing as told: the player can still meet the card on a
    // stage that is played.
    g.store().setInt("Test_mode", 1);
    s.Tutorial = false;
    open(s);
    g.seconds(1.25f);
    EXPECT_TRUE(shown("Win_page"));
    EXPECT_FALSE(shown("News_target")) << "a stage won as it opens has nothing to teach";
    EXPECT_EQ(g.store().getInt("News_target"), 0);
}

TEST_F(News, TheItemBarsCardComesWithItsOpeningWhenThereIsAnItemToUse) {
    for (int owned : {0, 1}) {
        SCOPED_TRACE(owned);
        // 24 stars lift the cap on merges, so its card cannot get in the way of this one. With no
        // item owned, the same move must bring nothing.
        open(plainStage(), {{"ItemC", owned}, {"Stars", 24}});
        expectPlaying();
        test::setTiles(g.world(), kLoneTwo);
        g.swipe(1, 0);
        EXPECT_FALSE(shown("News_items")) << "not while the tile slides";
        // The card waits for the move to come to rest. It may not cover the board while the tile
        // is still sliding, so it is looked for twice, right after the swipe and again here.
        g.frames(20);
        EXPECT_EQ(shown("News_items"), owned == 1);
        if (owned) {
            expectHeldBy("News_items");
            g.click("News_ok");
            expectPlaying();
        }
    }
}

TEST_F(News, TheCapsCardComesWithTheFirstMonsterAtTheCap) {
    open(plainStage(), {{"Stars", 3}}); // the cap is 64
    // The cells not listed are empty. No tile is at 64 yet, and two frames with these tiles must
    // bring no card.
    test::setTiles(g.world(), {32, 0, 16, 16});
    g.frames(2);
    expectPlaying();
    g.swipe(1, 0); // 32 0 16 16 becomes 0 0 32 32: below the cap still
    g.frames(12);
    expectPlaying();
    g.swipe(1, 0); // two 32s make 64
    g.frames(12);
    EXPECT_EQ(test::tiles(g.world())[3], 64);
    expectHeldBy("News_cap");
    EXPECT_EQ(text("News_cap_text"), "64 是星星允許的最大魔物，\n兩隻合體就會結束關卡。");
    EXPECT_EQ(text("News_cap_monster_value"), "64");
    // The card takes the key for itself. Were the key passed on, the pause page would open in the
    // same frame.
    g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::Escape); });
    expectPlaying();
    EXPECT_FALSE(shown("Pause_page")) << "Escape closed the card and nothing more";

    // A player who could merge anything meets no cap.
    open(plainStage(), {{"Stars", 21}});
    // Both tiles are at or beyond the largest monster a cap could name. With 21 stars there is no
    // cap to reach, so they bring no card.
    test::setTiles(g.world(), {65536, 131072});
    g.frames(2);
    expectPlaying();
}

} // namespace

// The monster roster, the monster pool and its strikes, the town with its bar and damage
// numbers, and the hub gallery.
#include "assault/Animatk_control.h"
#include "assault/Dis_atk.h"
#include "assault/HP_control.h"
#include "assault/MonsterArr.h"
#include "assault/Monster_attack.h"
#include "assault/Monster_march.h"
#include "assault/PoolDisAtk.h"
#include "assault/PoolMonster.h"
#include "assault/Town_dis_text.h"
#include "assault/Town_effect.h"
#include "assault/tower_control.h"
#include "board/PoolBoxEffect.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "services/AudioControl.h"
#include "stage/PassControl.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Monster_attack;
using game::tower_control;

// ---------------------------------------------------------------- roster

struct RosterCase {
    // One row: the kind and level put in, then the attack and price expected from setlevel.
    int id, level, atk, price;
};

// The rows fit attack = factor * a + base, where a = level * q and q goes up by one after levels
// 20, 40, 60 and 80. Kind 0 has factor 2 and base 1: level 20 gives 2 * 20 + 1 = 41, level 21
// gives 2 * 42 + 1 = 85. The price is a rate per kind times level + 1, so kind 13 at level 100
// costs 1500 * 101 = 151500. Change a factor and its rows here must change with it.
TEST(Roster, SetLevelFollowsTheTable) {
    // The last kind's blow is fixed, and so is its price.
    const std::vector<RosterCase> cases = {
        {0, 0, 1, 100},
        {6, 0, 100, 200},
        {0, 1, 3, 200},
        {0, 20, 41, 2100},
        {0, 21, 85, 2200},
        {13, 100, 105000, 151500},
        // Each kind's factors at level 30 (a = 60), so a slip in one row shows.
        {0, 30, 121, 3100},
        {1, 30, 182, 3410},
        {2, 30, 485, 3720},
        {3, 30, 606, 4030},
        {4, 30, 365, 4340},
        {5, 30, 305, 4650},
        {6, 30, 580, 6200},
        {7, 30, 480, 6820},
        {8, 30, 1580, 7750},
        {9, 30, 1220, 10850},
        {10, 30, 2600, 15500},
        {11, 30, 3600, 21700},
        {12, 30, 5200, 31000},
        {13, 30, 17000, 46500},
        {14, 30, 12200, 62000},
        // The step of q at 40/41, 60/61, 80/81.
        {4, 40, 485, 5740},
        {3, 41, 1236, 5460},
        {5, 60, 905, 9150},
        {7, 61, 1584, 13640},
        {9, 80, 3040, 28350},
        {12, 81, 12100, 82000},
        {15, 0, 99999, 99999},
        {15, 57, 99999, 99999},
        {15, 100, 99999, 99999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.id) + " level " + std::to_string(c.level));
        Monster_attack m;
        m.id = c.id;
        m.setlevel(c.level);
        EXPECT_EQ(m.level, c.level);
        EXPECT_EQ(m.atk, c.atk);
        EXPECT_EQ(m.needCoins, c.price);
    }
}

// The ids lie just below, just above and far past the roster's 0 to 15. The odd values 7 and 8 are
// planted first, so an attack or price written for an unknown kind would show.
TEST(Roster, IdOutsideTheRosterSetsOnlyTheLevel) {
    for (int id : {-1, 16, 99}) {
        SCOPED_TRACE(id);
        Monster_attack m;
        m.id = id;
        m.atk = 7;
        m.needCoins = 8;
        m.setlevel(30);
        EXPECT_EQ(m.level, 30);
        EXPECT_EQ(m.atk, 7);
        EXPECT_EQ(m.needCoins, 8);
    }
}

// Status 0 turns to 1 when the total reaches the kind's stars, equality included: 5 of 5 readies
// it, 4 of 5 does not. Statuses 1 and 2 must stay as they are, even when the total is far above
// the need or, for 2, below it.
TEST(Roster, TryunlockReadiesOnlyALockedKindWithEnoughStars) {
    struct Case {
        int status, stars, total, after;
    };
    const std::vector<Case> cases = {
        {0, 5, 4, 0},  {0, 5, 5, 1},  {0, 5, 6, 1}, {0, 0, 0, 1},
        {1, 5, 27, 1}, {2, 5, 27, 2}, {2, 5, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + " total " + std::to_string(c.total));
        Monster_attack m;
        m.M_Status = c.status;
        m.M_Stars = c.stars;
        m.Tryunlock(c.total);
        EXPECT_EQ(m.M_Status, c.after);
    }
}

// ---------------------------------------------------------------- play screen

struct Box {
    // Edges in world units, with y growing upwards.
    float left, bottom, right, top;
};

// Builds the box around the object's world position from the sprite's size and world scale,
// ignoring rotation. The scale's sign is dropped, so a mirrored sprite does not come out with left
// and right swapped. A name that is not found fails the test and gives an empty box at the origin;
// an object that is found must carry a Sprite.
Box boxOf(const mt::World& w, const std::string& name) {
    const mt::GameObject* obj = w.find(name);
    EXPECT_NE(obj, nullptr) << name;
    if (!obj) return {};
    const auto* sprite = obj->get<mt::Sprite>();
    mt::Vec3 p = obj->worldPosition(), s = obj->worldScale();
    mt::Vec2 size = sprite->size();
    float hw = size.x * std::abs(s.x) / 2, hh = size.y * std::abs(s.y) / 2;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A stage without a target whose town does not fall by accident; float health keeps whole
// strikes exact at this size.
game::StageRecord assaultStage(float maxHP = 1e6f) {
    // Starts from a shipped stage and changes just what would disturb a strike test. The default
    // health of 1e6 is well under 2^24 = 16777216, up to which a float holds whole numbers
    // exactly, so taking 32 from it lowers it by exactly 32.
    game::StageRecord s = test::shippedStage("Play_2");
    s.MaxHP = maxHP;
    s.IsTarget = false;
    s.Cur_target = 1000;
    s.Tutorial = false;
    s.Level_Arr.clear();
    return s;
}

// Each test gets a fresh game. The accessors search the world on each call instead of keeping
// pointers, because several tests call open() more than once and the objects of the earlier stage
// must not be used after that.
class Assault : public ::testing::Test {
  protected:
    test::TestGame g;

    // Opens the stage and lets the opening spawns' monsters strike and close.
    void open(const game::StageRecord& stage = assaultStage()) {
        // Stored before the stage opens, so that the stage is set up with it in place.
        g.store().setInt("Stars", 24); // the widest merge cap
        test::openStage(g, stage);
        g.seconds(1.2f);
        // Reading the sounds and the log here discards what the opening made, so a later count
        // holds just what the test itself caused.
        g.sounds();
        g.logLines();
    }
    tower_control& town() { return *g.world().findObjectOfType<tower_control>(); }
    game::PoolMonster& pool() { return *g.world().findObjectOfType<game::PoolMonster>(); }
    game::GameControl& board() { return *g.world().findObjectOfType<game::GameControl>(); }
    game::PoolDisAtk& numbers() { return *g.world().findObjectOfType<game::PoolDisAtk>(); }
    float fill() { return town().town_HP->HPbar->fillAmount; }
    std::string lastNumber() { return town().DisATK->New_text->text_create->text(); }
    mt::Sprite& townImage() { return *g.world().find("town_image")->get<mt::Sprite>(); }
    std::string hpText() { return g.world().find("HP_text")->get<mt::TextLabel>()->text(); }
    // A number starts at one of the town's places for numbers, strayed by at most the jitter.
    static void expectAtAPlace(const game::Town_dis_text& n) {
        // Compares the number's local position with the places in turn, per axis. The extra 1e-5
        // takes up float rounding for a number strayed by the full jitter.
        mt::Vec3 at = n.gameObject().localPosition;
        bool placed = false;
        for (mt::Vec3 place : game::Dis_atk::kPlaces)
            placed = placed || (std::abs(at.x - place.x) <= game::Dis_atk::kJitter.x + 1e-5f &&
                                std::abs(at.y - place.y) <= game::Dis_atk::kJitter.y + 1e-5f);
        EXPECT_TRUE(placed) << at.x << ", " << at.y;
    }

    // Lists copies in pool order, closed ones included. The tests lean on that order, since the
    // pool hands out the first free copy, and on the pointers, which show whether a copy was
    // reused or newly made.
    std::vector<Monster_attack*> copiesOf(int id) {
        std::vector<Monster_attack*> out;
        for (auto* m : pool().Monster_Pool)
            if (m->id == id) out.push_back(m);
        return out;
    }
    // Resets the town to full health after the opening strikes.
    void fullHealth(float hp) {
        // Both values are set before DisplayHP, which redraws the bar from them. Without this the
        // opening strikes would leave the town below its maximum and the fractions expected later
        // would be off.
        town().MaxHP = hp;
        town().nowHP = hp;
        town().DisplayHP();
    }
};

// A row of four 2s swiped right makes two 4s, and a 4 summons kind 1, so one move needs two copies
// at once. The single merge later on must take the first closed copy back and leave the second one
// asleep.
TEST_F(Assault, TwoMergesInOneMoveSummonTwoCopiesAndLaterSummonsReuseTheFirst) {
    open();
    test::setTiles(g.world(), {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    auto copies = copiesOf(1);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies[0]->gameObject().activeSelf());
    EXPECT_TRUE(copies[1]->gameObject().activeSelf());

    // A march closes after about 1 s, so by 1.2 s both copies are free again.
    g.seconds(1.2f);
    EXPECT_FALSE(copies[0]->gameObject().activeSelf());
    EXPECT_FALSE(copies[1]->gameObject().activeSelf());

    test::setTiles(g.world(), {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    // Comparing the whole list of pointers shows that no third copy was made and that the order
    // stayed the same.
    EXPECT_EQ(copiesOf(1), copies);
    EXPECT_TRUE(copies[0]->gameObject().activeSelf());
    EXPECT_FALSE(copies[1]->gameObject().activeSelf());
}

TEST_F(Assault, ACopyStrikesWithTheAttackOfTheSavedLevel) {
    // Saved before open(), since the copy's attack comes from the level stored when the stage is
    // set up.
    g.store().setInt("Monster1_level", 10); // 3 * 10 + 2
    open();
    test::setTiles(g.world(), {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    auto copies = copiesOf(1);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->atk, 32);
    EXPECT_EQ(copies[0]->tower_shake, &town());

    // Stop at the first strike of the new monster; the move's own spawn brings a weaker one.
    float before = town().nowHP;
    // Steps one frame at a time and stops at the first loss, with 60 frames, or 1 s, as the limit.
    // A longer step could take in the strike of the tile spawned by the move, and the difference
    // would no longer be 32.
    for (int i = 0; i < 60 && town().nowHP == before; ++i)
        g.frames(1);
    EXPECT_FLOAT_EQ(before - town().nowHP, 32);
    EXPECT_EQ(lastNumber(), "-32");
}

// Takes a copy of each kind from the pool and follows it for 72 frames, 1.2 s at 60 frames a
// second, which covers the whole march. A strike is seen as a change in the town's health, so even
// the weakest kind's blow of 1 has to register.
TEST_F(Assault, EveryKindStrikesOnceMidMarchAndClosesAtTheEnd) {
    open();
    for (int id = 0; id < 16; ++id) {
        SCOPED_TRACE("kind " + std::to_string(id));
        Monster_attack* m = pool().getobj(id);
        ASSERT_NE(m, nullptr);
        // No merge summoned this copy, so the test hands it the town it is to strike.
        m->tower_shake = &town();
        float hp = town().nowHP;
        int strikes = 0, strikeFrame = -1, closeFrame = -1;
        std::vector<mt::HeadlessAudio::Played> played;
        for (int f = 1; f <= 72; ++f) {
            g.frames(1);
            if (town().nowHP != hp) {
                ++strikes;
                strikeFrame = f;
                // Moving the reference along keeps one strike from being counted again on the
                // frames after it.
                hp = town().nowHP;
                // Sounds are taken just on a frame with a strike. The list holds whatever has
                // played since the last take, with the punch expected at its end.
                for (auto& p : g.audio().takeEffects())
                    played.push_back(p);
            }
            // Keeps the first frame on which the monster is closed; later frames must not
            // overwrite it.
            if (closeFrame < 0 && !m->gameObject().activeSelf()) closeFrame = f;
        }
        EXPECT_EQ(strikes, 1);
        EXPECT_GE(strikeFrame, 30); // about 0.7 s into the march
        EXPECT_LE(strikeFrame, 50);
        EXPECT_GE(closeFrame, 55); // about 1 s
        EXPECT_LE(closeFrame, 63);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.back().name, "punch2a");
        EXPECT_NEAR(played.back().volume, 0.3f, 0.3f * game::kVolumeJitter);
    }
}

// The pause lasts 2 s, about twice a march, so a monster that ignored it would have struck and
// closed by then. After the pause 1.1 s is enough for the whole march, which shows that it waited
// and was not lost.
TEST_F(Assault, PausedMarchesWaitAndAClosedMonsterLeavesTheList) {
    open();
    Monster_attack* m = pool().getobj(2);
    m->tower_shake = &town();
    // Put on the list by hand, so that the last check has an entry whose removal it can see.
    board().enemy_list.push_back(&m->gameObject());
    auto& anim = *g.world().findObjectOfType<game::Animatk_control>();
    float hp = town().nowHP;
    anim.Ani_stop();
    g.seconds(2);
    EXPECT_EQ(town().nowHP, hp);
    EXPECT_TRUE(m->gameObject().activeSelf());
    anim.Ani_continue();
    g.seconds(1.1f);
    EXPECT_LT(town().nowHP, hp);
    EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_TRUE(board().enemy_list.empty());
}

// A march keeps to the road: it sets off from `from` and ends at the gate in its own lane, within
// the spread, at its own pace.
void expectInRoad(const Monster_attack& m, mt::Vec3 from) {
    // Must run before any frame passes, as it expects the monster still at its start. It then asks
    // the march for its position at Arrival, which should be the gate moved sideways by Lateral
    // and along the road by Ahead. The Animator has to run at the same Pace.
    const auto& march = *m.gameObject().get<game::Monster_march>();
    mt::Vec3 p = m.gameObject().localPosition;
    EXPECT_FLOAT_EQ(p.x, from.x);
    EXPECT_FLOAT_EQ(p.y, from.y);
    EXPECT_GT(march.Spread, 0);
    EXPECT_LE(std::abs(march.Lateral), march.Spread);
    EXPECT_LE(std::abs(march.Ahead), game::Monster_march::kStagger);
    mt::Vec3 end = march.at(march.Arrival);
    EXPECT_FLOAT_EQ(end.x, march.Gate.x + march.Lateral);
    EXPECT_FLOAT_EQ(end.y, march.Gate.y + march.Ahead);
    float jitter = game::Monster_march::kPaceJitter;
    EXPECT_LE(std::abs(march.Pace - 1), jitter + 1e-6f);
    EXPECT_FLOAT_EQ(m.gameObject().getInChildren<mt::Animator>()->speed, march.Pace);
}

// Measures the object that carries the Animator, not the monster's own position, so movement added
// by the animation counts too.
mt::Vec3 bodyOf(const Monster_attack* m) {
    return m->gameObject().getInChildren<mt::Animator>()->gameObject().worldPosition();
}

TEST_F(Assault, MonstersSummonedTogetherMarchInLanesOfTheirOwn) {
    open();
    test::setTiles(g.world(), {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.swipe(1, 0);
    auto copies = copiesOf(1);
    ASSERT_EQ(copies.size(), 2u);
    // The two merges land in cells 3 and 2, in that order.
    expectInRoad(*copies[0], board().Number_arr[3]->gameObject().worldPosition());
    // The copies are in the order of their merges, so the first is held against cell 3 and the
    // second against cell 2.
    expectInRoad(*copies[1], board().Number_arr[2]->gameObject().worldPosition());
    const auto& a = *copies[0]->gameObject().get<game::Monster_march>();
    const auto& b = *copies[1]->gameObject().get<game::Monster_march>();
    // Lanes lie between -Spread and +Spread, so this asks for a gap of more than a quarter of the
    // full width.
    EXPECT_GT(std::abs(a.Lateral - b.Lateral), a.Spread / 2) << "lanes too close to tell apart";
    // Forty frames, about 0.67 s, take the pair close to the strike, where the marches narrow
    // towards the same gate and are most likely to meet.
    for (int f = 1; f <= 40; ++f) {
        g.frames(1);
        mt::Vec3 p = bodyOf(copies[0]), q = bodyOf(copies[1]);
        EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 0.15f)
            << "two monsters of one kind marching as one, frame " << f;
    }
}

// From the tile that sent it, over the board and up the road: a march is seen on its way, and it
// reaches the gate as it strikes.
TEST_F(Assault, AMonsterFliesFromItsTileUpTheRoadToTheGate) {
    // Merges two 8s from three sides of the board and follows the monster frame by frame until it
    // strikes. Cells count from the top left, four to a row, so 9 moves up its column into 1 and
    // 13 moves left into 12. The 16 they make summons kind 3.
    open();
    const float boardTop = game::GameControl::kCentre.y + 2.35f;
    struct Case {
        int cell, partner;
        float dx, dy; // the swipe that merges the partner into the cell
    };
    for (const Case& c : {Case{12, 13, -1, 0}, Case{3, 2, 1, 0}, Case{1, 9, 0, 1}}) {
        const int cell = c.cell;
        SCOPED_TRACE("cell " + std::to_string(cell));
        // Lets the monster of the case before close, so that one active copy of kind 3 remains to
        // be found.
        g.seconds(1.2f);
        std::array<int32_t, 16> tiles{};
        tiles[static_cast<size_t>(cell)] = 8;
        tiles[static_cast<size_t>(c.partner)] = 8;
        test::setTiles(g.world(), tiles);
        g.swipe(c.dx, c.dy);
        auto copies = copiesOf(3);
        Monster_attack* m = nullptr;
        // Reuse may leave closed copies in the list; the one marching now is the active one.
        for (auto* c : copies)
            if (c->gameObject().activeSelf()) m = c;
        ASSERT_NE(m, nullptr);
        mt::Vec3 from = board().Number_arr[cell]->gameObject().worldPosition();
        mt::Vec3 p = m->gameObject().localPosition;
        EXPECT_NEAR(p.x, from.x, 1e-4);
        EXPECT_NEAR(p.y, from.y, 1e-4);
        const auto& march = *m->gameObject().get<game::Monster_march>();
        float hp = town().nowHP, lastY = p.y;
        int onTheRoad = 0;
        // The loop ends on the frame of the strike, so p holds the place the blow was struck from
        // when it is compared with the gate below.
        for (int f = 0; f < 60 && town().nowHP == hp; ++f) {
            g.frames(1);
            p = m->gameObject().localPosition;
            EXPECT_GE(p.y, lastY - 1e-4f) << "a march never turns back";
            lastY = p.y;
            if (p.y > boardTop) ++onTheRoad;
        }
        ASSERT_LT(town().nowHP, hp) << "no strike";
        EXPECT_NEAR(p.x, march.Gate.x + march.Lateral, 0.05f);
        EXPECT_NEAR(p.y, march.Gate.y + march.Ahead, 0.05f);
        // Nine frames at 60 a second make 0.15 s.
        EXPECT_GE(onTheRoad, 9) << "a march seen on the road for at least 0.15 s";
    }
}

// M_close frees the copy at once, so the next getobj must return the same one, set back to the
// kind's Start with a newly drawn lane. Thirty draws should give more than 20 different lanes; a
// few repeats are allowed, but a lane kept from the last march is not.
TEST_F(Assault, ACopyBackFromThePoolTakesAFreshLaneFromTheKindsStart) {
    open();
    std::set<float> lanes;
    Monster_attack* first = nullptr;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        Monster_attack* m = pool().getobj(2);
        ASSERT_NE(m, nullptr);
        if (!first) first = m;
        EXPECT_EQ(m, first);
        expectInRoad(*m, m->gameObject().get<game::Monster_march>()->Start);
        lanes.insert(m->gameObject().get<game::Monster_march>()->Lateral);
        m->M_close();
    }
    EXPECT_GT(lanes.size(), 20u);
}

// ---------------------------------------------------------------- town

TEST_F(Assault, FourStrikesOf30FellATownOf100AndAFifthChangesNothing) {
    open(assaultStage(100));
    fullHealth(100);
    // Health left after each blow of 30 on 100: 70, 40, 10. The fourth takes it to -20, which is
    // why the fill is then checked as at most 0 and not as exactly 0.
    const float bars[] = {0.7f, 0.4f, 0.1f};
    for (float bar : bars) {
        town().Town_hurt(30);
        EXPECT_NEAR(fill(), bar, 1e-5);
        EXPECT_TRUE(board().enabled);
        EXPECT_FALSE(test::shown(g.world(), "Win_page"));
    }
    EXPECT_TRUE(g.logLines().empty());
    town().Town_hurt(30);
    EXPECT_LE(fill(), 0);
    auto log = g.logLines();
    EXPECT_EQ(test::countOf(log, "gmaeover"), 1);
    EXPECT_FALSE(board().enabled);
    // The win page waits a little over a second after the fall.
    g.seconds(1.25f);
    EXPECT_TRUE(test::shown(g.world(), "Win_page"));
    g.frames(12);
    // Empties the sounds of the win, so a second Win_sound would be counted on its own below.
    g.sounds();

    // After the fall a blow still throws its number and shakes the town, but health, bar, log and
    // win sound must stay as they are.
    float hp = town().nowHP, bar = fill();
    town().Town_hurt(30);
    EXPECT_EQ(town().nowHP, hp);
    EXPECT_EQ(fill(), bar);
    EXPECT_EQ(lastNumber(), "-30");
    EXPECT_EQ(test::countOf(g.logLines(), "gmaeover"), 0);
    EXPECT_EQ(test::countOf(g.sounds(), "Win_sound"), 0);
    // The shake needs a frame to move the town off its rest before the distance is measured.
    g.frames(1);
    mt::Vec3 p = town().gameObject().worldPosition(), rest = tower_control::kRestPosition;
    EXPECT_GT(std::hypot(p.x - rest.x, p.y - rest.y), 0.01f) << "the fallen town still shakes";
}

// Zero counts as fallen: 60 + 40 and 99 + 1 land exactly on it, 70 + 31 goes past it, while 99 and
// 50 + 49 leave one point and the town stands. The stage is opened anew for each case, as a fallen
// town cannot be struck back to life.
TEST_F(Assault, TheTownFallsAtTheStrikeThatTakesItToZero) {
    struct Case {
        std::vector<int> strikes;
        bool falls;
    };
    const std::vector<Case> cases = {{{100}, true},    {{60, 40}, true}, {{99, 1}, true},
                                     {{70, 31}, true}, {{99}, false},    {{50, 49}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.strikes));
        open(assaultStage(100));
        fullHealth(100);
        for (int v : c.strikes)
            town().Town_hurt(v);
        EXPECT_EQ(test::countOf(g.logLines(), "gmaeover"), c.falls ? 1 : 0);
        EXPECT_EQ(board().enabled, !c.falls);
        g.seconds(1.25f);
        EXPECT_EQ(test::shown(g.world(), "Win_page"), c.falls);
    }
}

TEST_F(Assault, EndlessModeShowsOneForEveryStrike) {
    // Must be stored before the stage opens for the endless rules to apply.
    g.store().setInt("Limit_game", 1);
    game::StageRecord s = test::shippedStage("Play_limit");
    s.MaxHP = 100;
    open(s);
    fullHealth(100);
    for (int value : {30, 7, 45})
        town().Town_hurt(value);
    EXPECT_EQ(lastNumber(), "-1");
    // The blows keep their real size behind the shown 1: 100 - 30 - 7 - 45 = 18.
    EXPECT_FLOAT_EQ(town().nowHP, 18);
    EXPECT_FALSE(test::shown(g.world(), "HP_text")) << "the endless town's health is unwritten";
    int shownOne = 0;
    for (auto* n : numbers().DisAtk_Pool)
        shownOne += n->text_create->text() == "-1";
    // At least three and not exactly three, because numbers from the opening strikes may sit in
    // the pool reading the same.
    EXPECT_GE(shownOne, 3);
}

// Ten blows 0.1 s apart are all in flight when the last wait ends, the oldest being 1 s old, so
// the pool has to hold ten. After 1.4 s more they have faded, and the next blow must take entry 0
// again without growing the pool.
TEST_F(Assault, DamageNumbersComeFromAPoolThatReusesTheFirstFadedOne) {
    open();
    g.seconds(1.5f); // the opening strikes' numbers fade
    for (auto* n : numbers().DisAtk_Pool)
        ASSERT_FALSE(n->gameObject().activeSelf());
    for (int i = 0; i < 10; ++i) {
        town().Town_hurt(5);
        g.seconds(0.1f);
    }
    ASSERT_EQ(numbers().DisAtk_Pool.size(), 10u);
    for (auto* n : numbers().DisAtk_Pool)
        EXPECT_TRUE(n->gameObject().activeSelf());
    g.seconds(1.4f);
    for (auto* n : numbers().DisAtk_Pool)
        EXPECT_FALSE(n->gameObject().activeSelf());
    town().Town_hurt(5);
    EXPECT_EQ(numbers().DisAtk_Pool.size(), 10u);
    EXPECT_EQ(town().DisATK->New_text, numbers().DisAtk_Pool[0]);
    EXPECT_TRUE(numbers().DisAtk_Pool[0]->gameObject().activeSelf());
    expectAtAPlace(*numbers().DisAtk_Pool[0]);
}

// What a number covers as drawn: the game's digits are about 0.58 of the font size wide with
// their outline, and 0.9 of it high.
struct Drawn {
    // World edges of a number as seen, kept apart from Box because it is worked out from text and
    // font size and not from a sprite.
    float left, bottom, right, top;
};

// The width follows the count of characters, the minus sign included: "-32" has three, so it spans
// 0.58 * 3 = 1.74 font sizes before scaling. The length in bytes serves as that count, since the
// text is plain digits and a minus.
Drawn drawnOf(const game::Town_dis_text& n) {
    const mt::TextLabel& l = *n.text_create;
    mt::Vec3 p = n.gameObject().worldPosition(), s = n.gameObject().worldScale();
    float hw = 0.58f * l.fontSize * s.x * static_cast<float>(l.text().size()) / 2;
    float hh = 0.9f * l.fontSize * s.y / 2;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

// Blows that land together (a swipe's merges, a spawn) each get a number of their own to read.
TEST_F(Assault, NumbersThrownTogetherNeverOverlap) {
    // Bursts mix short and long numbers, as a long one reaches further into its neighbours'
    // places, and go up to seven at once. They run on a wide and on an upright screen; at 390 by
    // 844 half the view's width is just 0.46 of half its height, so places near the sides are
    // tight.
    const std::vector<std::vector<int>> bursts = {{5, 6, 7},
                                                  {5, 32, 100, 7, 1000, 2},
                                                  {1, 1, 1, 1, 1, 1, 1},
                                                  {100, 120, 500},
                                                  {5, 6, 7, 250000, 300000}};
    for (mt::Vec2 screen : {mt::Vec2{1024, 768}, mt::Vec2{390, 844}})
        for (const auto& burst : bursts) {
            SCOPED_TRACE(testing::PrintToString(burst) + " on " + std::to_string(screen.x));
            // Set before open(), so the stage is laid out for this shape.
            g.world().camera().screenSize = screen;
            open();
            // Lets the numbers of the opening strikes fade, or they would take up places meant for
            // the burst.
            g.seconds(1.5f);
            const mt::Camera& cam = g.world().camera();
            float halfH = cam.orthographicSize, halfW = halfH * screen.x / screen.y;
            std::vector<game::Town_dis_text*> thrown;
            for (int value : burst) {
                town().Town_hurt(value);
                thrown.push_back(town().DisATK->New_text);
                expectAtAPlace(*thrown.back());
            }
            // Pointers in a set count once, so a smaller set would mean that one label was handed
            // out twice while still in flight.
            ASSERT_EQ(std::set<game::Town_dis_text*>(thrown.begin(), thrown.end()).size(),
                      burst.size());
            float now = 0;
            // Moments in a number's life, in seconds after the throw. Each pass advances by the
            // difference, so the steps are 0.3, 0.2, 0.3 and 0.3.
            for (float at : {0.3f, 0.5f, 0.8f, 1.1f}) {
                g.seconds(at - now);
                now = at;
                for (auto* n : thrown) {
                    Drawn d = drawnOf(*n);
                    EXPECT_TRUE(d.left >= -halfW && d.right <= halfW && d.top <= halfH)
                        << n->text_create->text() << " leaves the view at " << at << " s";
                    if (at > 0.8f) continue; // read by now: it may fade under the bar
                    for (const char* over : {"side_plate", "Coin_plate", "town_HP"})
                        EXPECT_FALSE(
                            overlap({d.left, d.bottom, d.right, d.top}, boxOf(g.world(), over)))
                            << n->text_create->text() << " under " << over << " at " << at;
                }
                // Starting j past i compares each pair once. Two numbers are apart when they are
                // clear of each other on at least one axis; touching edges are allowed.
                for (size_t i = 0; i < thrown.size(); ++i)
                    for (size_t j = i + 1; j < thrown.size(); ++j) {
                        Drawn a = drawnOf(*thrown[i]), b = drawnOf(*thrown[j]);
                        bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom ||
                                     b.top <= a.bottom;
                        EXPECT_TRUE(apart)
                            << thrown[i]->text_create->text() << " and "
                            << thrown[j]->text_create->text() << " at " << at << " s";
                    }
            }
        }
}

// A number is read at a glance: it pops up past its size, settles large, rises and fades.
TEST_F(Assault, ANumberPopsUpLargeThenRisesAndFades) {
    // Follows one light number through its life: the pop within 12 frames (0.2 s), its settled
    // size at 0.3 s, half faded somewhere by 1 s and back in the pool by 1.35 s. The times add up
    // from step to step, so a change to one wait shifts the checks after it.
    open(assaultStage(100));
    fullHealth(100);
    g.seconds(1.5f);
    town().Town_hurt(5);
    // Holding the reference is fine here, since no other blow can take the label over before the
    // test ends.
    game::Town_dis_text& n = *town().DisATK->New_text;
    const mt::GameObject& obj = n.gameObject();
    const mt::Vec3 start = obj.localPosition;
    const float size = n.Size;
    float peak = 0;
    for (int f = 0; f < 12; ++f) {
        g.frames(1);
        peak = std::max(peak, obj.localScale.x);
    }
    EXPECT_GT(peak, size * 1.25f) << "it pops";
    g.seconds(0.1f);
    EXPECT_FLOAT_EQ(obj.localScale.x, size) << "and settles";
    EXPECT_GE(n.text_create->fontSize * obj.worldScale().y, 0.45f) << "large enough to read";
    EXPECT_GT(obj.localPosition.y, start.y + 0.1f) << "it rises";
    EXPECT_FLOAT_EQ(obj.localPosition.x, start.x) << "straight up, keeping its place apart";
    EXPECT_FLOAT_EQ(n.text_create->color.a, 1);
    g.seconds(0.7f);
    EXPECT_LT(n.text_create->color.a, 1) << "it fades";
    EXPECT_GT(n.text_create->color.a, 0);
    g.seconds(0.35f);
    EXPECT_FALSE(obj.activeSelf()) << "and goes back";
}

// A blow of a quarter of the town's health or more shows larger, in a hotter colour.
TEST_F(Assault, AHeavyBlowShowsAHeavyNumber) {
    // With 100 health the line is at 25, and 25 itself is heavy while 24 is not. Both numbers are
    // in flight together, so they are two different labels and can be compared side by side.
    open(assaultStage(100));
    fullHealth(100);
    g.seconds(1.5f);
    town().Town_hurt(24);
    game::Town_dis_text& light = *town().DisATK->New_text;
    town().Town_hurt(25);
    game::Town_dis_text& heavy = *town().DisATK->New_text;
    EXPECT_GT(heavy.Size, light.Size);
    EXPECT_EQ(heavy.text_create->color, game::Town_dis_text::kHeavyColor);
    EXPECT_EQ(light.text_create->color, game::Town_dis_text::kColor);
    // The blow that fells the town reads heavy, however light.
    for (int blow : {20, 20}) {
        // After 24 and 25 the town has 51 left. The second 20 takes more than half of the 31 then
        // remaining and still reads light, so the quarter is measured against full health and not
        // against what is left.
        town().Town_hurt(blow);
        EXPECT_EQ(town().DisATK->New_text->Size, game::Town_dis_text::kSize);
    }
    // 11 left minus 11 is 0: far below a quarter, but the felling blow.
    town().Town_hurt(11);
    EXPECT_LE(town().nowHP, 0);
    EXPECT_EQ(town().DisATK->New_text->Size, game::Town_dis_text::kHeavySize);
}

// Gaps in frames between strikes; the shake lasts 0.1 s (6 frames).
void strikeAndSettle(test::TestGame& g, tower_control& town, const std::vector<int>& gaps) {
    // Moves the town away first. A shake that returned to wherever it began would end at (3, 3)
    // and fail; it has to come back to the fixed rest position.
    town.gameObject().setWorldPosition({3, 3, 0});
    town.Town_hurt(1);
    for (int gap : gaps) {
        g.frames(gap);
        town.Town_hurt(1);
    }
    // Three times the length of a shake, so the last one is surely over.
    g.seconds(0.3f);
}

// Allows for small rounding on each axis, as the shake moves through floats on its way back.
void expectAtRest(const tower_control& town) {
    const mt::Vec3 rest = tower_control::kRestPosition;
    mt::Vec3 p = town.gameObject().worldPosition();
    EXPECT_NEAR(p.x, rest.x, 1e-4);
    EXPECT_NEAR(p.y, rest.y, 1e-4);
    EXPECT_NEAR(p.z, rest.z, 1e-4);
}

TEST_F(Assault, AShakeEndsAtTheRestingPosition) {
    open();
    // The gaps here are longer than the 6 frames of a shake, so each one ends before the next
    // begins.
    for (const auto& gaps : std::vector<std::vector<int>>{{}, {8}, {7, 10}}) {
        SCOPED_TRACE(testing::PrintToString(gaps));
        strikeAndSettle(g, town(), gaps);
        expectAtRest(town());
    }
}

TEST_F(Assault, OverlappingShakesEndAtTheRestingPosition) {
    open();
    // The gaps here are shorter than 6 frames, so a new shake starts while the town is still
    // displaced. Taking that displaced spot as the rest would let the town drift a little with
    // each blow.
    for (const auto& gaps : std::vector<std::vector<int>>{{1}, {2, 3}, {1, 1, 1, 1}, {4, 2, 5}}) {
        SCOPED_TRACE(testing::PrintToString(gaps));
        strikeAndSettle(g, town(), gaps);
        expectAtRest(town());
    }
}

// The text never goes below 0, however large the blow: 500 on 120 reads 0. Fractions go up, so
// 100.5 reads 101 and the half point left after a blow of 100 reads 1; a standing town does not
// show 0.
TEST_F(Assault, TheBarWritesTheHealthLeftInWholePoints) {
    struct Case {
        float maxHP;
        std::vector<int> strikes;
        const char* text;
    };
    const std::vector<Case> cases = {
        {120, {}, "120 / 120"},     {120, {47}, "73 / 120"}, {120, {47, 72}, "1 / 120"},
        {120, {47, 73}, "0 / 120"}, {120, {500}, "0 / 120"}, {100.5f, {100}, "1 / 101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        open(assaultStage(c.maxHP));
        fullHealth(c.maxHP);
        for (int v : c.strikes)
            town().Town_hurt(v);
        EXPECT_EQ(hpText(), c.text);
        EXPECT_TRUE(test::shown(g.world(), "HP_text"));
    }
}

TEST_F(Assault, TheFallenTownCrumblesToItsRuinsAndSettles) {
    open(assaultStage(120));
    fullHealth(120);
    const mt::Picture* standing = g.world().pictures().get("town/town");
    const mt::Picture* ruins = g.world().pictures().get("town/town_fallen");
    ASSERT_NE(ruins, nullptr);
    mt::GameObject& image = townImage().gameObject();
    // Taken before the blows, as the collapse moves and scales the image and must give both back.
    const mt::Vec3 rest = image.localPosition, scale = image.localScale;
    town().Town_hurt(100);
    EXPECT_EQ(townImage().picture(), standing);
    // Together with the 100 before it this is exactly 120, while the 20 points left after the
    // first blow kept the standing picture.
    town().Town_hurt(20);
    EXPECT_EQ(hpText(), "0 / 120");
    // The walls give early in the pause before the win page.
    g.seconds(0.5f);
    EXPECT_EQ(townImage().picture(), ruins);
    EXPECT_TRUE(test::shown(g.world(), "Town_dust"));
    EXPECT_TRUE(test::shown(g.world(), "Town_debris")) << "stones fly";
    EXPECT_TRUE(test::shown(g.world(), "Town_shock")) << "a ring spreads";
    // The ruins come to rest where the town stood, the dust has settled.
    g.seconds(0.7f);
    // By now 1.2 s have passed since the fall, just short of the win page.
    EXPECT_EQ(townImage().picture(), ruins);
    EXPECT_EQ(image.localPosition, rest);
    EXPECT_EQ(image.localScale, scale);
    EXPECT_FLOAT_EQ(image.localRotation, 0);
    EXPECT_FALSE(test::shown(g.world(), "Town_dust"));
    // Stones and ring may outlast the dust by a frame or two.
    g.frames(2);
    EXPECT_FALSE(test::shown(g.world(), "Town_debris"));
    EXPECT_FALSE(test::shown(g.world(), "Town_shock"));
    EXPECT_FALSE(image.get<mt::Animator>()->enabled);
    // A strike on the ruins flashes them, and they stay ruins.
    town().Town_hurt(5);
    g.seconds(0.5f);
    EXPECT_EQ(townImage().picture(), ruins);
    EXPECT_EQ(image.localPosition, rest);
}

TEST_F(Assault, AStrikeFlashesTheTownAndTheFlashLeavesNoTint) {
    open();
    const mt::Color plain{1, 1, 1, 1};
    // The gaps run from none through blows on successive frames to one 12 frames later. A flash
    // that took the half-tinted colour of the one before as its base would leave the town tinted
    // for good.
    for (const auto& gaps : std::vector<std::vector<int>>{{}, {3}, {1, 1, 1}, {5, 2}, {12}}) {
        SCOPED_TRACE(testing::PrintToString(gaps));
        town().Town_hurt(1);
        // The tint is checked one frame after the blow, before it has had time to fade.
        g.frames(1);
        EXPECT_FALSE(townImage().color == plain) << "no flash";
        for (int gap : gaps) {
            g.frames(gap);
            town().Town_hurt(1);
        }
        // Longer than a flash lasts, counted from the last blow.
        g.seconds(0.4f);
        mt::Color c = townImage().color;
        EXPECT_NEAR(c.r, 1, 1e-5);
        EXPECT_NEAR(c.g, 1, 1e-5);
        EXPECT_NEAR(c.b, 1, 1e-5);
        EXPECT_NEAR(c.a, 1, 1e-5);
    }
}

TEST_F(Assault, ABlowLeavesAChunkOnTheBarThatDrainsAfterAMoment) {
    open(assaultStage(100));
    fullHealth(100);
    // Gives the chunk left by the opening strikes time to settle, so it starts at a full 1.
    g.seconds(1);
    mt::GameObject* chunkObj = g.world().find("HPchunk");
    ASSERT_NE(chunkObj, nullptr);
    mt::Sprite& chunk = *chunkObj->get<mt::Sprite>();
    mt::GameObject& bar = *g.world().find("town_HP");
    const mt::Vec3 rest = bar.localScale;
    EXPECT_FLOAT_EQ(chunk.fillAmount, 1);
    // Two blows 0.1 s apart, 100 - 20 - 10 = 70. The bar falls to 0.7 at once, while the chunk
    // holds at 1 for 0.25 s after the second blow, is on its way down at 0.45 s and meets the bar
    // by 0.95 s.
    town().Town_hurt(20);
    g.frames(6);
    town().Town_hurt(10); // a second blow before the first chunk drains joins it
    EXPECT_NEAR(fill(), 0.7f, 1e-5) << "the bar itself drops at once";
    EXPECT_GT(bar.localScale.x, rest.x) << "and jolts";
    g.seconds(0.25f);
    EXPECT_FLOAT_EQ(chunk.fillAmount, 1) << "the chunk stays a moment";
    g.seconds(0.2f);
    EXPECT_GT(chunk.fillAmount, 0.7f);
    EXPECT_LT(chunk.fillAmount, 1) << "then drains";
    g.seconds(0.5f);
    EXPECT_NEAR(chunk.fillAmount, 0.7f, 1e-5);
    EXPECT_EQ(bar.localScale, rest);
    // The killing blow drains the chunk to an empty bar, not past it.
    town().Town_hurt(500);
    g.seconds(1.5f);
    // Health is 70 - 500 = -430 here, so an unlimited chunk would end at -4.3.
    EXPECT_FLOAT_EQ(chunk.fillAmount, 0);
}

TEST_F(Assault, EveryBlowThrowsASparkAtTheGateFromAPool) {
    open();
    g.seconds(1);
    // Gathers the sparks now alight; the pool itself also keeps those that have died.
    auto sparks = [&] {
        std::vector<mt::GameObject*> out;
        for (auto* fx : g.world().findObjectOfType<game::Town_effect>()->Sparks->BoxEffect_Pool)
            if (fx->activeSelf()) out.push_back(fx);
        return out;
    };
    for (int i = 0; i < 3; ++i)
        town().Town_hurt(1);
    auto shown = sparks();
    ASSERT_EQ(shown.size(), 3u);
    mt::Vec3 gate = tower_control::kRestPosition + game::Town_effect::kSparkAt;
    for (auto* fx : shown) {
        mt::Vec3 p = fx->worldPosition();
        // The spread plus 0.3 leaves room for a spark's own movement after it appears.
        EXPECT_LE(std::abs(p.x - gate.x), game::Town_effect::kSparkSpread.x + 0.3f);
        EXPECT_LE(std::abs(p.y - gate.y), game::Town_effect::kSparkSpread.y + 0.3f);
    }
    g.seconds(0.4f);
    EXPECT_TRUE(sparks().empty()) << "a spark flares and dies";
    town().Town_hurt(1);
    // A fourth blow after the three sparks died must reuse one, so the pool stays at three.
    EXPECT_EQ(g.world().findObjectOfType<game::Town_effect>()->Sparks->BoxEffect_Pool.size(), 3u);
}

TEST_F(Assault, AHeavierBlowShakesTheTownHarder) {
    open(assaultStage(100));
    // Restores full health, lets earlier shakes end, then returns the greatest distance from rest
    // over 15 frames, 0.25 s, which covers the whole shake. The peak is taken because a single
    // frame could catch the town near its rest.
    auto farthest = [&](int blow) {
        fullHealth(100);
        g.seconds(0.5f);
        town().Town_hurt(blow);
        float most = 0;
        for (int f = 0; f < 15; ++f) {
            g.frames(1);
            mt::Vec3 p = town().gameObject().worldPosition(), rest = tower_control::kRestPosition;
            most = std::max(most, std::hypot(p.x - rest.x, p.y - rest.y));
        }
        return most;
    };
    float light = farthest(1), heavy = farthest(40);
    EXPECT_GE(light, 0.08f) << "every blow is seen";
    // 40 of 100 against 1 of 100 must shake almost twice as far.
    EXPECT_GT(heavy, light * 1.8f);
}

// Blows draw their looks (lanes, sparks, shakes, numbers) from a generator play never uses: the
// same seed lays the same tiles however many blows were struck in between.
TEST(AssaultLooks, BlowsNeverChangeWhereTheNextTileLands) {
    // Plays a game from seed 5 with the given number of blows and returns the final tiles. The
    // frames and swipes are the same for each call, so the blows are the sole difference; one draw
    // of theirs from the generator that lays tiles would shift the spawns after it.
    auto boardAfter = [](int blows) {
        test::TestGame g(5);
        g.store().setInt("Stars", 24);
        test::openStage(g, assaultStage());
        auto& town = *g.world().findObjectOfType<tower_control>();
        auto& pool = *g.world().findObjectOfType<game::PoolMonster>();
        for (int i = 0; i < blows; ++i) {
            town.Town_hurt(1);
            pool.getobj(i % 16)->tower_shake = &town;
        }
        g.seconds(1.5f);
        test::setTiles(g.world(), {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8});
        for (int i = 0; i < 6; ++i) {
            // Goes left first, then right, in turn, so tiles keep moving and new ones are laid.
            g.swipe(i % 2 ? 1.0f : -1.0f, 0);
            g.seconds(0.3f);
        }
        std::vector<int32_t> tiles;
        for (auto* cell : g.world().findObjectOfType<game::GameControl>()->Number_arr)
            tiles.push_back(cell->Num);
        return tiles;
    };
    EXPECT_EQ(boardAfter(0), boardAfter(12));
}

// The fall both wins and reports its 0 to the judge: one victory, one jingle, with or without a
// target.
TEST_F(Assault, TheFallWinsOnce) {
    for (bool target : {false, true}) {
        SCOPED_TRACE(target);
        // A game of its own for each pass, apart from the fixture's, so nothing from the first win
        // carries over into the second.
        test::TestGame game;
        game::StageRecord s = assaultStage(50);
        s.IsTarget = target;
        s.targetvalue = 65536;
        game.store().setInt("Stars", 24);
        test::openStage(game, s);
        game.seconds(1.2f);
        game.sounds();
        auto& t = *game.world().findObjectOfType<tower_control>();
        // Rounded up, as Town_hurt gets a whole number: with 49.5 left, a cut to 49 would leave
        // the town standing.
        t.Town_hurt(static_cast<int>(std::ceil(t.nowHP)));
        auto sounds = game.sounds();
        EXPECT_EQ(test::countOf(sounds, "Win_sound"), 1);
        game.seconds(1.25f);
        EXPECT_TRUE(test::shown(game.world(), "Win_page"));
    }
}

// ---------------------------------------------------------------- layout

// The monsters need a road they can be seen on: the board's top edge stays well below the town,
// the road's picture joins the two, and the town and its bar stand whole in the view, clear of
// the stage's figures and the purse, however the window is shaped.
TEST(AssaultLayout, TheBoardLeavesARoadBelowTheTownInEveryArrangement) {
    constexpr float kRoad = 0.8f; // world units, about 60 pixels on a 720-pixel-high screen
    struct Shape {
        const char* name;
        mt::Vec2 screen;
    };
    const Shape shapes[] = {{"16:9", {1280, 720}},
                            {"4:3", {1024, 768}},
                            {"upright phone", {390, 844}},
                            {"short upright phone", {360, 640}}};
    for (const Shape& shape : shapes)
        for (const char* screen : {"Play_5", "Play_2", "Play_limit"}) {
            SCOPED_TRACE(std::string(shape.name) + " " + screen);
            test::TestGame g;
            g.world().camera().screenSize = shape.screen;
            g.open(screen);
            // Two frames let the layout take the window's shape before anything is measured.
            g.frames(2);
            const mt::World& w = g.world();
            const mt::Camera& cam = w.camera();
            float halfH = cam.orthographicSize;
            // Half the view in world units: the height comes from the camera, the width from the
            // window's shape. At 1280 by 720 it is 1.78 times the half height, at 390 by 844 just
            // 0.46.
            float halfW = halfH * cam.screenSize.x / cam.screenSize.y;
            Box board = boxOf(w, "board"), town = boxOf(w, "town_image"), road = boxOf(w, "road");
            Box bar = boxOf(w, "town_HP");
            // The gap from the board's top edge to the town's lower edge; a negative value would
            // mean that they overlap.
            EXPECT_GE(town.bottom - board.top, kRoad);
            EXPECT_LE(road.bottom, board.top) << "the road starts under the board";
            EXPECT_GE(road.top, town.bottom) << "and ends under the town";
            for (const Box& b : {town, bar}) {
                EXPECT_GE(b.left, -halfW);
                EXPECT_LE(b.right, halfW);
                EXPECT_GE(b.bottom, -halfH);
                EXPECT_LE(b.top, halfH);
            }
            for (const char* other : {"side_plate", "Coin_plate"}) {
                EXPECT_FALSE(overlap(town, boxOf(w, other))) << other;
                EXPECT_FALSE(overlap(bar, boxOf(w, other))) << other;
            }
            EXPECT_GE(board.bottom, boxOf(w, "item").top) << "the board clear of the item bar";
        }
}

// ---------------------------------------------------------------- hub gallery

// The hub does not exist yet: a screen with just the gallery and its objects.
void galleryScreen(mt::World& w) {
    // The arrays are filled after the component is added, so it must not read them before the
    // screen is built. There are 16 kinds, 0 to 15, and each needs its standing object, its
    // animation and its record.
    auto& arr = w.create("MonsterArr").add<game::MonsterArr>();
    for (int i = 0; i < 16; ++i) {
        std::string n = std::to_string(i);
        arr.M_stay_array[i] = &w.create("M_stay_array_" + n);
        arr.M_anim[i] = &w.create("M_anim_" + n);
        auto& kind = w.create("M_array_" + n).add<Monster_attack>();
        // The id picks the row of factors that setlevel uses.
        kind.id = i;
        arr.M_array[i] = &kind;
    }
    arr.call_display = &w.create("call_display");
    arr.Mask_call_system = &w.create("Mask_call_system");
    // Starts hidden, so that seeing it later proves that the summon showed it.
    arr.Mask_call_system->setActive(false);
}

// The levels are stored before the screen opens because the gallery loads them as it is created.
// One is a middle level and one the highest; kind 0 is left unsaved to show the default.
class Gallery : public ::testing::Test {
  protected:
    test::TestGame g;
    void SetUp() override {
        g.store().setInt("Monster3_level", 7);
        g.store().setInt("Monster13_level", 100);
        g.world().registerScreen("Gallery", galleryScreen);
        g.open("Gallery");
    }
    game::MonsterArr& arr() { return *g.world().findObjectOfType<game::MonsterArr>(); }
    // Returns the indexes in rising order, so a test can compare the whole list and notice an
    // object left standing by mistake.
    std::vector<int> shownOf(const std::string& prefix) {
        std::vector<int> out;
        for (int i = 0; i < 16; ++i)
            if (test::shown(g.world(), prefix + std::to_string(i))) out.push_back(i);
        return out;
    }
};

// Kind 3 at level 7 has a = 7: attack 10 * 7 + 6 = 76, price 130 * 8 = 1040. A kind without a
// saved level counts as level 0.
TEST_F(Gallery, CreationLoadsTheSavedLevels) {
    EXPECT_EQ(arr().M_array[3]->level, 7);
    EXPECT_EQ(arr().M_array[3]->atk, 76);
    EXPECT_EQ(arr().M_array[3]->needCoins, 1040);
    EXPECT_EQ(arr().M_array[13]->atk, 105000);
    EXPECT_EQ(arr().M_array[0]->level, 0);
    EXPECT_EQ(arr().M_array[0]->atk, 1);
}

TEST_F(Gallery, ShowLeavesOnlyThatKindStanding) {
    arr().show(4);
    EXPECT_EQ(shownOf("M_stay_array_"), std::vector<int>{4});
    // The second call shows that the kind shown before is hidden again.
    arr().show(15);
    EXPECT_EQ(shownOf("M_stay_array_"), std::vector<int>{15});
}

TEST_F(Gallery, SummonAnimationCoversTheHubForThreeSeconds) {
    arr().anim_show(6);
    EXPECT_EQ(shownOf("M_anim_"), std::vector<int>{6});
    EXPECT_TRUE(test::shown(g.world(), "call_display"));
    EXPECT_TRUE(test::shown(g.world(), "Mask_call_system"));
    // Checked on both sides of the 3 s mark, at 2.9 s and 3.1 s, so an end that comes early or
    // late is caught.
    g.seconds(2.9f);
    EXPECT_EQ(shownOf("M_anim_"), std::vector<int>{6});
    EXPECT_TRUE(test::shown(g.world(), "Mask_call_system"));
    g.seconds(0.2f);
    EXPECT_TRUE(shownOf("M_anim_").empty());
    EXPECT_FALSE(test::shown(g.world(), "call_display"));
    EXPECT_FALSE(test::shown(g.world(), "Mask_call_system"));
}

// ---------------------------------------------------------------- stored levels

TEST(StoredLevels, ALevelOutsideZeroToOneHundredCountsAsTheNearerEndOnTheHubAndInPlay) {
    // Values just outside the range and at the ends of the type, where level + 1 or level * q
    // would overflow if the level were used as stored.
    struct Case {
        int32_t stored, countsAs;
    };
    const Case cases[] = {{INT32_MAX, 100}, {101, 100}, {-1, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The expected figures come from setlevel at the nearer end, so this test follows the
        // table if its factors change. At level 100 the attack is 200 * 500 + 5000 = 105000.
        Monster_attack expected;
        expected.id = 13; // the strongest factors, 200 * a + 5000
        expected.setlevel(c.countsAs);
        test::TestGame g;
        g.store().setInt("Monster13_level", c.stored);
        g.world().registerScreen("Gallery", galleryScreen);
        // The same three checks serve the hub's record and the play screen's, since both must read
        // a stored level alike.
        auto same = [&](const Monster_attack& kind) {
            EXPECT_EQ(kind.level, c.countsAs);
            EXPECT_EQ(kind.atk, expected.atk);
            EXPECT_EQ(kind.needCoins, expected.needCoins);
        };
        g.open("Gallery");
        same(*g.world().findObjectOfType<game::MonsterArr>()->M_array[13]);
        test::openStage(g, assaultStage());
        auto* board = g.world().findObjectOfType<game::GameControl>();
        same(*board->Enemy_array[13]->get<Monster_attack>());
    }
}

} // namespace

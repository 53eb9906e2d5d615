// A screen turned between wide and tall arranges itself again, both ways, and keeps what it
// holds: the board, an open panel, the story's line.
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "story/Story_Play.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns a running game by rewriting its camera's screen size and letting frames run, then compares
// what stood before with what stands after. World places and scales are gathered by object name,
// the board is read from its labels, and the story is followed by its line index. A baseline has
// to be taken once moves and panels have settled, and places compare only between equal shapes.
// The last test turns nothing: it gives the camera a phone's size and insets before a screen
// opens, then measures the buttons in screen pixels.
constexpr mt::Vec2 kWide{1280, 720}, kTall{390, 844}, kSideways{844, 390};

struct Placed {
    mt::Vec3 at, scale;
};

// Where each shown part of the screen stands, by name (the first of a name).
std::map<std::string, Placed> placesOf(const mt::World& w, const std::vector<std::string>& names) {
    // A name with no object is left out without failing, while a hidden object is still found and
    // counts.
    std::map<std::string, Placed> out;
    for (const std::string& n : names)
        if (const mt::GameObject* o = w.find(n)) out[n] = {o->worldPosition(), o->worldScale()};
    return out;
}

void expectSamePlaces(const std::map<std::string, Placed>& a,
                      const std::map<std::string, Placed>& b) {
    // Catches a part that stands on one side only; with equal sizes but different names, `b.at`
    // below throws instead.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, p] : a) {
        const Placed& q = b.at(name);
        EXPECT_NEAR(p.at.x, q.at.x, 1e-4) << name;
        EXPECT_NEAR(p.at.y, q.at.y, 1e-4) << name;
        EXPECT_NEAR(p.scale.x, q.scale.x, 1e-4) << name;
        EXPECT_NEAR(p.scale.y, q.scale.y, 1e-4) << name;
    }
}

// Reads the labels as drawn, not the board's own state, so all sixteen must exist. A hidden label
// reads as 0, and the space after each cell keeps "2 4 " apart from "24 ".
std::string board(test::TestGame& g) {
    std::string cells;
    for (int k = 0; k < 16; ++k)
        cells +=
            g.world().find("Txt_" + std::to_string(k))->activeInHierarchy()
                ? g.world().find("Txt_" + std::to_string(k))->get<mt::TextLabel>()->text() + " "
                : "0 ";
    return cells;
}

// Only the size is written here; the screen rearranges itself in the frames that follow, so
// checking before they run would see the old layout.
void turn(test::TestGame& g, mt::Vec2 to) {
    g.world().camera().screenSize = to;
    g.frames(3);
}

std::vector<std::string> stageParts() {
    std::vector<std::string> names = {"board",      "retry",      "back_main",  "maker_page",
                                      "side_plate", "Step_text",  "Coin_plate", "item",
                                      "town_HP",    "Cap_warning"};
    for (int k = 0; k < 16; ++k) {
        names.push_back("Number_arr_" + std::to_string(k));
        names.push_back("NumberDisplay_arr_" + std::to_string(k));
        names.push_back("btn_arr_" + std::to_string(k));
    }
    for (int i = 0; i < 4; ++i)
        names.push_back("item_button_list_" + std::to_string(i));
    return names;
}

test::TestGame& stageIn(test::TestGame& g, mt::Vec2 shape) {
    // The store and the shape are set before the screen opens, so the stage is built for that
    // shape and not turned into it.
    g.store().setInt("GameStart", 1);
    g.store().setInt("Stars", 6);
    g.world().camera().screenSize = shape;
    g.open("Play_3");
    return g;
}

TEST(Turning, AStageTurnedTallAndBackKeepsItsBoardAndItsPlaces) {
    for (mt::Vec2 wide : {kWide, kSideways}) {
        test::TestGame g;
        stageIn(g, wide);
        g.swipe(1, 0);
        // The move has to land before the baseline is read, or tiles still under way would pass
        // for their resting places.
        g.seconds(1.5f);
        const std::string played = board(g);
        const auto places = placesOf(g.world(), stageParts());

        turn(g, kTall);
        EXPECT_EQ(board(g), played);
        // Upright: the ways out on the view's foot, the board wider than the frame's third.
        EXPECT_LT(g.world().find("retry")->worldPosition().y, -5);
        EXPECT_GT(g.world().find("board")->worldScale().x, 1.1f);

        turn(g, wide);
        EXPECT_EQ(board(g), played);
        expectSamePlaces(places, placesOf(g.world(), stageParts()));
        // A swipe still plays on the board as it stands.
        g.swipe(-1, 0);
        g.seconds(1);
        EXPECT_NE(board(g), played);
    }
}

TEST(Turning, AStageBuiltTallTurnedWideStandsAsOneBuiltWide) {
    test::TestGame tall, wide;
    stageIn(tall, kTall);
    stageIn(wide, kWide);
    turn(tall, kWide);
    expectSamePlaces(placesOf(wide.world(), stageParts()), placesOf(tall.world(), stageParts()));
    // A null result means the object is destroyed; one merely hidden would still be found.
    EXPECT_EQ(tall.world().find("Board_holder"), nullptr) << "the upright board's frame is gone";
}

TEST(Turning, TheStoryKeepsItsLineAndItsQuestion) {
    test::TestGame g;
    g.store().setInt("GameStart", 1);
    g.store().setInt("ChapterAB", 0);
    g.store().setInt("Section", 0);
    g.world().camera().screenSize = kWide;
    g.open("Story");
    g.seconds(3);
    g.click("Skip_button");
    g.seconds(3);
    // This pointer is used again after both turns, so the story's object has to outlive them: the
    // screen is rearranged around it.
    auto* play = g.world().findObjectOfType<game::Story_Play>();
    const int line = play->index;
    // The question must be open before the turn, or the checks after it would prove nothing.
    ASSERT_TRUE(g.world().find("Choose")->activeInHierarchy());
    const std::string text = play->Story_text->text();

    turn(g, kTall);
    EXPECT_EQ(play->index, line);
    EXPECT_EQ(play->Story_text->text(), text);
    EXPECT_TRUE(g.world().find("Choose")->activeInHierarchy());
    EXPECT_TRUE(g.world().find("Choose_back")->activeInHierarchy())
        << "upright, a panel of its own";

    turn(g, kWide);
    EXPECT_EQ(play->index, line);
    // When wide, the panel is hidden but still exists, so it can be dereferenced here.
    EXPECT_FALSE(g.world().find("Choose_back")->activeInHierarchy());
    g.click("choose_a");
    g.frames(2);
    EXPECT_NE(play->index, line) << "the answer still leads on";
}

TEST(Turning, TheHubIsBuiltAgainWithItsPanelOpen) {
    test::TestGame g;
    g.store().setInt("GameStart", 1);
    g.store().setInt("Fist_Game", 1);
    g.world().camera().screenSize = kWide;
    g.open("Main");
    g.click("Shop_button");
    ASSERT_TRUE(g.world().find("Shop_panel")->activeInHierarchy());
    // Unlike the story's panel, the bar does not exist at all when wide. Objects are looked up
    // afresh after each turn, as the hub is built again and older pointers could dangle.
    EXPECT_EQ(g.world().find("Bar_plate"), nullptr);

    turn(g, kTall);
    g.seconds(0.5f);
    EXPECT_EQ(g.world().currentScreen(), "Main");
    EXPECT_NE(g.world().find("Bar_plate"), nullptr) << "the upright hub's bar";
    EXPECT_TRUE(g.world().find("Shop_panel")->activeInHierarchy());

    turn(g, kWide);
    g.seconds(0.5f);
    EXPECT_EQ(g.world().find("Bar_plate"), nullptr);
    EXPECT_TRUE(g.world().find("Shop_panel")->activeInHierarchy());
}

} // namespace

namespace {

// A phone's notch and home bar, upright and turned: every button of every screen stands in the
// rest of the screen, where a finger reaches it.
TEST(SafeArea, EveryButtonStandsClearOfTheNotchAndTheHomeBar) {
    struct Phone {
        const char* name;
        mt::Vec2 screen;
        mt::Insets insets;
    };
    const Phone phones[] = {{"upright", {390, 844}, {0, 47, 0, 34}},
                            {"turned", {844, 390}, {47, 0, 47, 21}}};
    for (const Phone& phone : phones)
        for (const char* screen : {"Title", "Main", "Play_3", "Play_limit", "Story"}) {
            SCOPED_TRACE(std::string(phone.name) + " " + screen);
            test::TestGame g;
            g.store().setInt("GameStart", 1);
            g.store().setInt("Fist_Game", 1);
            mt::Camera& cam = g.world().camera();
            // Size and insets both go in before the screen opens, so its first layout already
            // knows them.
            cam.screenSize = phone.screen;
            cam.safeArea = phone.insets;
            g.open(screen);
            g.frames(2);
            const float left = phone.insets.left, top = phone.insets.top;
            // Insets count inwards from each edge: upright, the bottom limit is 844 - 34 = 810 and
            // the right one stays 390.
            const float right = phone.screen.x - phone.insets.right;
            const float bottom = phone.screen.y - phone.insets.bottom;
            for (const auto& owned : g.world().objects()) {
                const mt::GameObject& o = *owned;
                auto* b = o.get<mt::Button>();
                // Hidden buttons are passed over, and so are those more than 20 world units wide
                // before scaling.
                if (!b || !o.activeInHierarchy() || b->size.x > 20) continue;
                const mt::Vec3 at = o.worldPosition(), s = o.worldScale();
                const float ppu = cam.pixelsPerUnit();
                const mt::Vec2 c = cam.worldToScreen(at);
                // Half the width in pixels: a size of 2 at scale 0.5 and 40 pixels per unit gives
                // 20. A mirrored button has a negative scale, which without `abs` would swap its
                // edges.
                const float hw = b->size.x * std::abs(s.x) * ppu / 2;
                const float hh = b->size.y * std::abs(s.y) * ppu / 2;
                // Half a pixel of slack absorbs rounding. Screen y grows downwards, so the top
                // edge is the centre less the half height.
                EXPECT_GE(c.x - hw, left - 0.5f) << o.name;
                EXPECT_LE(c.x + hw, right + 0.5f) << o.name;
                EXPECT_GE(c.y - hh, top - 0.5f) << o.name;
                EXPECT_LE(c.y + hh, bottom + 0.5f) << o.name;
            }
        }
}

} // namespace

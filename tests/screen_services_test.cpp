// What every screen holds: the camera fit, the one frame-rate readout, and the log window's
// keys and wheel.
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/LogWindow.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/NewBehaviourScript.h"
#include "services/SaveNotice.h"
#include "services/fix_camera.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CameraFit, KeepsTheDesignFramesWidthOnEveryShape) {
    struct Case {
        // Up to 4:3 the size stays 5. On narrower shapes it grows so that half the width stays
        // 6.667: the size is 6.667 * h / w, which gives 8.889 for 768 by 1024 and 11.852 for 1080
        // by 1920.
        float w, h, size;
    };
    const Case cases[] = {
        {1024, 768, 5},        {1920, 1080, 5},      {768, 1024, 8.889f},
        {1080, 1920, 11.852f}, {720, 1280, 11.852f}, {1080, 2340, 14.444f},
        {800, 800, 6.667f},    {0, 600, 5}, // a minimised window: the base size, never NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::TestGame g;
        mt::Camera& cam = g.world().camera();
        cam.screenSize = {c.w, c.h};
        // The camera is handed over before the first frame, in which the fit sets its size.
        g.world().create("fit").add<game::fix_camera>().camera = &cam;
        g.frames(1);
        EXPECT_NEAR(cam.orthographicSize, c.size, 1e-3);
    }
}

TEST(FrameRateReadout, OneSurvivesEveryScreenLoad) {
    test::TestGame g;
    // Loads four screens in one game, so a readout made anew by each of them would pile up.
    for (const char* screen : {"Logo", "Title", "Main", "Play_3"}) {
        g.open(screen);
        g.frames(1);
    }
    EXPECT_NE(g.world().find("fpsdisplay"), nullptr);
    EXPECT_EQ(g.world().find("NewBehaviour"), nullptr);
    auto* readout = g.world().findObjectOfType<game::NewBehaviourScript>();
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(&readout->gameObject(), g.world().find("fpsdisplay"));
    EXPECT_FALSE(readout->fps_text->gameObject().activeSelf()) << "hidden unless asked for";
    // The key goes down inside the one frame that is stepped, so the readout must react to it in
    // that same frame.
    g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::FrameRate); });
    EXPECT_TRUE(readout->fps_text->gameObject().activeSelf());
    // Searching backwards from position 0 tests the beginning of the text only; the number after
    // it varies.
    EXPECT_EQ(readout->fps_text->text().rfind("FPS: ", 0), 0u);
}

TEST(LogWindow, ScrollsWhileShownAndTakesNothingWhileHidden) {
    test::TestGame g;
    auto& win = mt::LogWindow::create(g.world());
    // Written before anything scrolls, so there are older lines to go back to.
    for (int i = 0; i < 40; ++i)
        g.world().log().write("line " + std::to_string(i));
    g.engine().step([](mt::World& w) { w.input().wheelBy(3); });
    EXPECT_EQ(win.scrolled(), 0u) << "hidden: the wheel is the game's";
    g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::LogWindow); });
    ASSERT_TRUE(win.shown());
    g.engine().step([](mt::World& w) { w.input().wheelBy(3); });
    // One notch is one line back from the newest, so the count is the distance from the bottom.
    EXPECT_EQ(win.scrolled(), 3u);
    // A page down from 3 must stop at 0; the count is unsigned and would wrap to a huge number
    // below it.
    g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::PageDown); });
    EXPECT_EQ(win.scrolled(), 0u) << "never past the newest line";
    g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::PageUp); });
    // A page is one line less than the window holds, so one line stays in view from page to page.
    EXPECT_EQ(win.scrolled(), static_cast<size_t>(mt::LogWindow::kLines - 1));
    EXPECT_NE(win.label->text().find("newer lines below"), std::string::npos);
}

// A long session keeps only the newest lines; the unread ones stay readable and in order.
TEST(Log, KeepsItsNewestLinesAndTheUnreadOnes) {
    mt::Log log;
    // More than the log may hold, so it has to drop lines while this test writes.
    const size_t total = 3 * mt::Log::kKept;
    for (size_t i = 0; i < total - 5; ++i)
        log.write("old " + std::to_string(i));
    // Marks what was written so far as read; the five lines after it are the unread ones.
    log.takeNew();
    for (int i = 0; i < 5; ++i)
        log.write("new " + std::to_string(i));
    // The log may grow to twice kKept before it is cut back, so the bound is not kKept itself.
    EXPECT_LE(log.lines().size(), 2 * mt::Log::kKept);
    // A line is either still held or counted as dropped, so nothing goes missing unnoticed.
    EXPECT_EQ(log.lines().size() + log.dropped(), total);
    EXPECT_EQ(log.lines().back(), "new 4");
    EXPECT_EQ(log.takeNew(),
              (std::vector<std::string>{"new 0", "new 1", "new 2", "new 3", "new 4"}));
}

} // namespace

namespace {

// Every screen on a phone held upright (9:19.5) and on a 16:9 one held sideways, and every hub
// panel on them: each button that shows lies wholly inside the view and is at least a
// fingertip (9 mm) wide and the least touch target (6 mm) tall. Upright, a phone's 64 mm show
// 6.4 units; sideways, a 16:9 phone's 135 mm show 13.33.
TEST(PhoneShapes, EveryShownButtonLiesInsideTheViewAndTakesAFingertip) {
    struct Shape {
        const char* name;
        mt::Vec2 screen;
        float unitsPerMm;
    };
    const Shape shapes[] = {{"upright", {540, 1170}, 6.4f / 64},
                            {"sideways", {1280, 720}, 13.33f / 135}};
    // Climbs from the object through its parents, and the root counts as within itself. A null
    // root gives false.
    auto within = [](const mt::GameObject* obj, const mt::GameObject* root) {
        for (; obj; obj = obj->parent())
            if (obj == root) return true;
        return false;
    };
    constexpr float kFingertipMm = 9, kLowestMm = 6;
    struct Case {
        const char* screen;
        // Null measures the screen as it opens.
        const char* panel;
    };
    const Case cases[] = {
        {"Logo", nullptr},         {"Title", nullptr},       {"Story", nullptr},
        {"Play_0", nullptr},       {"Play_3", nullptr},      {"Play_limit", nullptr},
        {"Main", nullptr},         {"Main", "Monster_page"}, {"Main", "Task_panel"},
        {"Main", "Shop_panel"},    {"Main", "Sound_panel"},  {"Main", "NewGame_confirm"},
        {"Main", "Gallery_panel"}, {"Main", "Ending_page"},  {"Main", "Fist_mask"},
    };
    for (const Shape& shape : shapes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + " " + c.screen +
                         (c.panel ? std::string(" ") + c.panel : ""));
            // Upright a millimetre is 0.1 units, so a button needs 0.9 by 0.6 units; sideways it
            // is about 0.0987, so 0.889 by 0.592.
            const float kFingertip = kFingertipMm * shape.unitsPerMm,
                        kLowest = kLowestMm * shape.unitsPerMm;
            test::TestGame g;
            g.store().setInt("GameStart", 1);
            g.store().setInt("Fist_Game", 1);
            // Set before the screen opens, so whatever is laid out during the load already sees
            // this shape.
            g.world().camera().screenSize = shape.screen;
            g.open(c.screen);
            if (c.panel) {
                mt::GameObject* panel = g.world().find(c.panel);
                ASSERT_NE(panel, nullptr);
                panel->setActive(true);
            }
            g.frames(2);
            const mt::Camera& cam = g.world().camera();
            // The orthographic size is half the view's height; the screen's aspect turns it into
            // half the width.
            float halfW = cam.orthographicSize * cam.screenSize.x / cam.screenSize.y;
            float halfH = cam.orthographicSize;
            if (shape.screen.y > shape.screen.x) {
                // Upright, half of 6.4 units is 3.2, while the landscape frame would keep 6.667.
                EXPECT_LT(halfW, 4) << "an upright frame, not the landscape one";
            }
            for (auto [r, obj] : g.world().drawList()) {
                auto* b = obj->get<mt::Button>();
                // A button wider than 20 units is wider than either view and could not lie inside
                // it, so it is not measured.
                if (!b || !obj->activeInHierarchy() || b->size.x > 20) continue;
                // With a panel open only its own buttons are measured; those of the hub itself
                // have their turn in the case without a panel.
                if (c.panel && !within(obj, g.world().find(c.panel))) continue;
                mt::Vec3 p = obj->worldPosition(), s = obj->worldScale();
                // Half the size on either side of the centre. The scale is taken without its sign,
                // since a mirrored object has a negative one.
                float w = b->size.x * std::abs(s.x) / 2, h = b->size.y * std::abs(s.y) / 2;
                EXPECT_GE(p.x - w, -halfW - 0.01f) << obj->name;
                EXPECT_LE(p.x + w, halfW + 0.01f) << obj->name;
                EXPECT_GE(p.y - h, -halfH - 0.01f) << obj->name;
                EXPECT_LE(p.y + h, halfH + 0.01f) << obj->name;
                EXPECT_GE(2 * w, kFingertip) << obj->name << " " << 2 * w << "x" << 2 * h;
                EXPECT_GE(2 * h, kLowest) << obj->name << " " << 2 * w << "x" << 2 * h;
            }
        }
}

} // namespace

namespace {

// A store that can no longer save says so once (its own tests show it); the game then shows
// the player this notice.
TEST(SaveNotice, ThePlayerIsToldOnceThatProgressCannotBeSaved) {
    test::TestGame g;
    // Created before the first screen opens, so it has to outlive both loads in this test.
    auto& notice = game::SaveNotice::create(g.world());
    g.open("Title");
    EXPECT_FALSE(notice.panel->activeSelf());
    notice.show();
    g.frames(1);
    EXPECT_TRUE(notice.panel->activeSelf());
    EXPECT_NE(notice.text->text().find("無法儲存進度"), std::string::npos);
    g.open("Main");
    EXPECT_TRUE(notice.panel->activeSelf()) << "it stays across a screen load";
    // Counted from the last show and not from the load, with a little over so that rounding in the
    // steps does not matter.
    g.seconds(game::SaveNotice::kSeconds + 0.1f);
    EXPECT_FALSE(notice.panel->activeSelf());
}

// A save written anew is not a save lost: the player is told that, in their language, and a
// second notice keeps its own few seconds.
TEST(SaveNotice, ASaveWrittenAnewSaysSoInThePlayersLanguage) {
    test::TestGame g;
    auto& notice = game::SaveNotice::create(g.world());
    // Stored before the screen opens; with this value the notice is expected in English.
    g.store().setInt("Language", 3);
    g.open("Title");
    notice.show(true);
    g.frames(1);
    EXPECT_EQ(notice.text->text(),
              "The save was moved away\nAll your progress has been saved again");
    // The first notice has just under a second left when the second replaces it. After another 1.5
    // s the first one's time would be over, so a panel still showing proves that the time started
    // afresh.
    g.seconds(game::SaveNotice::kSeconds - 1);
    notice.show(false);
    g.seconds(1.5f);
    EXPECT_TRUE(notice.panel->activeSelf());
    EXPECT_EQ(notice.text->text(),
              "Progress cannot be saved\nThis session's progress lasts until the game closes");
}

} // namespace

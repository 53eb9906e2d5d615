// Which frames the SDL backend draws, on SDL's dummy video driver: a frame like the one on
// screen is not drawn again; any change of what it shows, anything the window went through, or
// a screenshot asked for has the next one drawn.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Picture.h"
#include "platform/Widgets.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// SetUp() builds a small still scene with a plain sprite, a picture, an ordinary label and a
// numeric one. A test then alters one thing through the kept pointers and asks drawn() whether the
// backend drew the next frame.
class DrawnFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = test::dummyWindowEngine();
        // The builder fills in the fixture's pointers when the screen loads, not when it is
        // registered, so they are null until then.
        engine_->world().registerScreen("Scene", [this](mt::World& w) {
            mt::GameObject& boxObject = w.create("box");
            box_ = &boxObject.add<mt::Sprite>();
            box_->setSize({2, 1});
            box_->color = {0.2f, 0.4f, 0.8f, 1};
            picture_ = &w.create("picture").add<mt::Sprite>(w.pictures().get("board/marker"));
            label_ = &w.create("label").add<mt::TextLabel>();
            label_->setText("Hi");
            number_ = &w.create("number").add<mt::TextLabel>();
            number_->numeric = true;
            number_->outline = 0.1f;
            number_->setText("-12");
        });
        engine_->world().loadScreen("Scene");
        // Loading may take several frames, so the engine is stepped until nothing is pending; the
        // pointers must not be used before that.
        while (engine_->world().loadPending())
            engine_->step();
    }

    // One frame without the world's own frame between: only what a case changes changes.
    bool drawn() {
        mt::Backend& b = engine_->backend();
        // Pumping comes before presenting so that a queued window event counts for this very
        // frame.
        b.pump(engine_->world());
        b.present(engine_->world());
        return b.lastPresentDrew();
    }
    // The cast is unchecked and holds only because the fixture's engine runs on the SDL backend.
    mt::SdlBackend& sdl() { return static_cast<mt::SdlBackend&>(engine_->backend()); }

    std::unique_ptr<mt::Engine> engine_;
    // These four pointers are borrowed: the objects belong to the world and are valid only while
    // the screen stays loaded.
    mt::Sprite* box_ = nullptr;
    mt::Sprite* picture_ = nullptr;
    mt::TextLabel* label_ = nullptr;
    mt::TextLabel* number_ = nullptr;
};

struct Change {
    const char* what;
    std::function<void()> make;
};

TEST_F(DrawnFrames, AFrameIsDrawnAgainOnlyWhenSomethingItShowsChanged) {
    // The picture must have loaded, so that the later case swaps one real picture for another.
    ASSERT_NE(picture_->picture(), nullptr);
    // The process ID in the name keeps test runs going on at the same time from sharing a file.
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("sdl_scene_test_" + std::to_string(::getpid()) + ".bmp"))
                                 .string();
    mt::World& w = engine_->world();
    // Each change follows the ones before it.
    const Change changes[] = {
        {"a sprite moved", [&] { box_->gameObject().localPosition.x += 0.5f; }},
        {"a sprite scaled", [&] { box_->gameObject().localScale.x = 2; }},
        {"a sprite recoloured", [&] { box_->color.g = 0.6f; }},
        {"a sprite faded", [&] { box_->color.a = 0.5f; }},
        {"a sprite filled less", [&] { box_->fillAmount = 0.5f; }},
        {"a sprite dimmed", [&] { box_->dimmed = true; }},
        {"a sprite sized",
         [&] {
             box_->setSize({3, 1});
         }},
        {"a sprite brought to the front", [&] { box_->order = 10; }},
        {"a sprite's picture changed",
         [&] { picture_->setPicture(w.pictures().get("board/board")); }},
        {"a label's text changed", [&] { label_->setText("Ho"); }},
        {"a label recoloured",
         [&] {
             label_->color = {1, 0, 0, 1};
         }},
        {"a numeric label's number changed", [&] { number_->setText("-13"); }},
        {"a numeric label moved", [&] { number_->gameObject().localPosition.y = 1; }},
        {"the camera zoomed", [&] { w.camera().orthographicSize = 6; }},
        {"the window was exposed",
         [] {
             // Nothing in the scene changes in this case, so the redraw can come only from the
             // event. A window event needs both the general type and its own kind in window.event.
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
         }},
        {"a screenshot asked for", [&] { sdl().requestScreenshot(shot); }},
        {"a label hidden", [&] { label_->enabled = false; }},
        {"a sprite hidden", [&] { box_->enabled = false; }},
        {"an object deactivated", [&] { picture_->gameObject().setActive(false); }},
    };
    // The first frames of the screen are drawn; then it stands.
    drawn();
    // The scene must be at rest before the first change, or a redraw after it would prove nothing.
    ASSERT_FALSE(drawn());
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        // Each change must cost exactly one drawn frame. The second call also shows that the scene
        // is at rest again before the next case.
        EXPECT_TRUE(drawn());
        EXPECT_FALSE(drawn()) << "drawn twice";
    }
    // The request was made inside the loop, so the frame drawn for that case must have written the
    // file.
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

} // namespace

// The window's events as the game reads them, on SDL's dummy video driver: which keys are the
// game's, where the pointer lands, the wheel, closing, and full screen on F11 or Alt+Enter.
#include "platform/Engine.h"
#include "platform/Input.h"
#include "support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The tests queue hand-made SDL events with push(), and one pump() stands for one frame: the
// backend turns what is queued into the state of the world's Input, which the test then reads.
// SetUp() spends a frame of its own so that leftovers from the window's opening are not counted in
// a test's first frame.
class WindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = test::dummyWindowEngine();
        // What the window said of its own opening.
        pump();
    }

    // True while the game goes on and false once the window is asked to close, so the tests assert
    // it before they read the input.
    bool pump() { return engine_->backend().pump(engine_->world()); }
    mt::Input& input() { return engine_->world().input(); }
    // SDL copies the event into its queue, so the by-value parameter may die on return and a
    // caller may change and push the same event again.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }

    // The defaults make a fresh press with no modifier; a non-zero repeat marks the key-down that
    // a held key keeps sending.
    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    // SDL_Event is a union and its type says which member is read, so the position goes into
    // motion or button to match. For a motion the button argument is ignored.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // The window is looked up by ID 1, so this relies on the engine's window being the first that
    // SDL numbered. The full screen constant holds more than one bit, and any of them being set
    // counts as full screen.
    bool fullScreen() const {
        return (SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    std::unique_ptr<mt::Engine> engine_;
};

struct KeyCase {
    const char* what;
    SDL_Event event;
    std::optional<mt::Key> key; // none: no key of the game's
};

TEST_F(WindowEvents, EachKeyOfTheGameIsPressedByItsKeysAndNoOtherIs) {
    using mt::Key;
    // Arrows and letters share a game key, so Left is tried through both SDLK_LEFT and SDLK_a. The
    // last three cases have no key and must press nothing.
    const KeyCase cases[] = {
        {"left arrow", key(SDLK_LEFT), Key::Left},
        {"A", key(SDLK_a), Key::Left},
        {"right arrow", key(SDLK_RIGHT), Key::Right},
        {"D", key(SDLK_d), Key::Right},
        {"up arrow", key(SDLK_UP), Key::Up},
        {"W", key(SDLK_w), Key::Up},
        {"down arrow", key(SDLK_DOWN), Key::Down},
        {"S", key(SDLK_s), Key::Down},
        {"Escape", key(SDLK_ESCAPE), Key::Escape},
        {"F1", key(SDLK_F1), Key::LogWindow},
        {"F2", key(SDLK_F2), Key::DevPanel},
        {"F3", key(SDLK_F3), Key::FrameRate},
        {"Page Up", key(SDLK_PAGEUP), Key::PageUp},
        {"Page Down", key(SDLK_PAGEDOWN), Key::PageDown},
        {"a held arrow's repeat", key(SDLK_LEFT, KMOD_NONE, 1), std::nullopt},
        {"a letter the game does not use", key(SDLK_q), std::nullopt},
        {"Enter alone", key(SDLK_RETURN), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        push(c.event);
        ASSERT_TRUE(pump());
        // All the game's keys are checked, not just the expected one, so a press that also sets a
        // second key fails. With an empty optional the expected value is false for each k.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(input().keyPressed(Key(k)), c.key && *c.key == Key(k)) << "key " << k;
        // A key counts in its own frame only.
        ASSERT_TRUE(pump());
        // Reading an empty optional is undefined, so cases without a key skip this check.
        if (c.key) {
            EXPECT_FALSE(input().keyPressed(*c.key));
        }
    }
}

struct FullScreenCase {
    const char* what;
    SDL_Event event;
    bool toggles;
};

TEST_F(WindowEvents, F11OrAltEnterTurnsFullScreenOnAndOff) {
    // The window's state carries from one case to the next: F11 turns full screen on, F11 again
    // off, left Alt+Enter on, right Alt+Enter off, and the last three cases must leave it off.
    const FullScreenCase cases[] = {
        {"F11", key(SDLK_F11), true},
        {"F11 again", key(SDLK_F11), true},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), true},
        {"right Alt+Enter", key(SDLK_RETURN, KMOD_RALT), true},
        {"Enter alone", key(SDLK_RETURN), false},
        {"Ctrl+Enter", key(SDLK_RETURN, KMOD_LCTRL), false},
        {"F11's repeat", key(SDLK_F11, KMOD_NONE, 1), false},
    };
    for (const FullScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the event is pushed, as each expectation is relative to the state the case
        // began in.
        const bool before = fullScreen();
        push(c.event);
        ASSERT_TRUE(pump());
        EXPECT_EQ(fullScreen(), c.toggles ? !before : before);
        // The full screen keys must not reach the game as key presses as well.
        for (int k = 0; k < static_cast<int>(mt::Key::Count); ++k)
            EXPECT_FALSE(input().keyPressed(mt::Key(k))) << "key " << k;
    }
}

struct PointerStep {
    const char* what;
    SDL_Event event;
    // down and up are true only in the frame of the press or release, while held stays true across
    // the frames between them.
    bool down, up, held;
    mt::Vec2 at; // where the pointer is after it
};

// The dummy window is 1024x768 pixels, a point to a pixel; a finger reports its share of it.
TEST_F(WindowEvents, TheLeftButtonOrAFingerIsThePointerInThePixelsOfTheWindow) {
    // The steps are one continuous sequence. The right button moves nothing: its release at 310,
    // 205 leaves the pointer held at 300, 200. A finger at 0.75, 0.5 lands at 0.75 * 1024 = 768
    // and 0.5 * 768 = 384.
    const PointerStep steps[] = {
        {"the right button pressed",
         mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT),
         false,
         false,
         false,
         {0, 0}},
        {"the left button pressed",
         mouse(SDL_MOUSEBUTTONDOWN, 100, 50),
         true,
         false,
         true,
         {100, 50}},
        {"the mouse moved", mouse(SDL_MOUSEMOTION, 300, 200), false, false, true, {300, 200}},
        {"the right button let go",
         mouse(SDL_MOUSEBUTTONUP, 310, 205, SDL_BUTTON_RIGHT),
         false,
         false,
         true,
         {300, 200}},
        {"the left button let go",
         mouse(SDL_MOUSEBUTTONUP, 310, 205),
         false,
         true,
         false,
         {310, 205}},
        {"a finger down", finger(SDL_FINGERDOWN, 0.5f, 0.25f), true, false, true, {512, 192}},
        {"the finger moved", finger(SDL_FINGERMOTION, 0.75f, 0.5f), false, false, true, {768, 384}},
        {"the finger lifted", finger(SDL_FINGERUP, 1, 1), false, true, false, {1024, 768}},
    };
    for (const PointerStep& s : steps) {
        SCOPED_TRACE(s.what);
        push(s.event);
        ASSERT_TRUE(pump());
        const mt::Input& in = input();
        EXPECT_EQ(in.pointerDownThisFrame(), s.down);
        EXPECT_EQ(in.pointerUpThisFrame(), s.up);
        EXPECT_EQ(in.pointerHeld(), s.held);
        EXPECT_EQ(in.position().x, s.at.x);
        EXPECT_EQ(in.position().y, s.at.y);
        // downPosition() is compared only in the frame of the press, because later steps move the
        // pointer on while at holds the current place.
        if (s.down) {
            EXPECT_EQ(in.downPosition().x, s.at.x);
            EXPECT_EQ(in.downPosition().y, s.at.y);
        }
        if (s.up) {
            EXPECT_EQ(in.upPosition().x, s.at.x);
            EXPECT_EQ(in.upPosition().y, s.at.y);
        }
    }
}

TEST_F(WindowEvents, TheWheelsNotchesOfAFrameAddUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    // Both events are queued before the one pump, so they fall in the same frame: 1.5 - 0.25 =
    // 1.25. The pump after that has no wheel event and must read 0.
    push(e);
    e.wheel.preciseY = -0.25f;
    push(e);
    ASSERT_TRUE(pump());
    EXPECT_FLOAT_EQ(input().wheel(), 1.25f);
    ASSERT_TRUE(pump());
    EXPECT_EQ(input().wheel(), 0);
}

TEST_F(WindowEvents, ClosingTheWindowEndsTheGame) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(pump());
}

// The camera follows the window's size in pixels.
TEST_F(WindowEvents, TheCameraTakesTheWindowsNewSize) {
    // No event is pushed by hand here; resizing the window has to be enough for the next pump to
    // update the camera.
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 600, 1000);
    ASSERT_TRUE(pump());
    const mt::Camera& cam = engine_->world().camera();
    EXPECT_EQ(cam.screenSize.x, 600);
    EXPECT_EQ(cam.screenSize.y, 1000);
    // The design frame's width fits the narrow window.
    EXPECT_NEAR(cam.safeHalfExtent().x, 1024.0f / 768 * 5, 1e-3);
}

} // namespace

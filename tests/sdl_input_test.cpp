// The window's events as the game reads them, on SDL's dummy video driver: which keys are the
// game's, where the pointer lands, the wheel, closing, and full screen on F11 or Alt+Enter.
#include "platform/Engine.h"
#include "platform/Input.h"
#include "support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

class WindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mt::EngineConfig c = test::headlessConfig(1, "");
        c.headless = false;
        engine_ = std::make_unique<mt::Engine>(c);
        // What the window said of its own opening.
        pump();
    }

    bool pump() { return engine_->backend().pump(engine_->world()); }
    mt::Input& input() { return engine_->world().input(); }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }

    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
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
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(input().keyPressed(Key(k)), c.key && *c.key == Key(k)) << "key " << k;
        // A key counts in its own frame only.
        ASSERT_TRUE(pump());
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
        const bool before = fullScreen();
        push(c.event);
        ASSERT_TRUE(pump());
        EXPECT_EQ(fullScreen(), c.toggles ? !before : before);
        for (int k = 0; k < static_cast<int>(mt::Key::Count); ++k)
            EXPECT_FALSE(input().keyPressed(mt::Key(k))) << "key " << k;
    }
}

// The dummy window is 1024x768 pixels, a point to a pixel; a finger reports its share of it.
TEST_F(WindowEvents, TheLeftButtonOrAFingerIsThePointerInThePixelsOfTheWindow) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
    ASSERT_TRUE(pump());
    EXPECT_FALSE(input().pointerDownThisFrame()) << "the right button";

    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_TRUE(pump());
    EXPECT_TRUE(input().pointerDownThisFrame());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().downPosition().x, 100);
    EXPECT_EQ(input().downPosition().y, 50);

    push(mouse(SDL_MOUSEMOTION, 300, 200));
    ASSERT_TRUE(pump());
    EXPECT_EQ(input().position().x, 300);
    EXPECT_EQ(input().position().y, 200);

    push(mouse(SDL_MOUSEBUTTONUP, 310, 205, SDL_BUTTON_RIGHT));
    ASSERT_TRUE(pump());
    EXPECT_FALSE(input().pointerUpThisFrame()) << "the right button";
    EXPECT_TRUE(input().pointerHeld());

    push(mouse(SDL_MOUSEBUTTONUP, 310, 205));
    ASSERT_TRUE(pump());
    EXPECT_TRUE(input().pointerUpThisFrame());
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_EQ(input().upPosition().x, 310);
    EXPECT_EQ(input().upPosition().y, 205);

    push(finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    ASSERT_TRUE(pump());
    EXPECT_TRUE(input().pointerDownThisFrame());
    EXPECT_EQ(input().downPosition().x, 512);
    EXPECT_EQ(input().downPosition().y, 192);

    push(finger(SDL_FINGERMOTION, 0.75f, 0.5f));
    ASSERT_TRUE(pump());
    EXPECT_EQ(input().position().x, 768);
    EXPECT_EQ(input().position().y, 384);

    push(finger(SDL_FINGERUP, 1, 1));
    ASSERT_TRUE(pump());
    EXPECT_TRUE(input().pointerUpThisFrame());
    EXPECT_EQ(input().upPosition().x, 1024);
    EXPECT_EQ(input().upPosition().y, 768);
}

TEST_F(WindowEvents, TheWheelsNotchesOfAFrameAddUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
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
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 600, 1000);
    ASSERT_TRUE(pump());
    const mt::Camera& cam = engine_->world().camera();
    EXPECT_EQ(cam.screenSize.x, 600);
    EXPECT_EQ(cam.screenSize.y, 1000);
    // The design frame's width fits the narrow window.
    EXPECT_NEAR(cam.safeHalfExtent().x, 1024.0f / 768 * 5, 1e-3);
}

} // namespace

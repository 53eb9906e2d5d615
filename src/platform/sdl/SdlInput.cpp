/*
 * Turns SDL's queued events into the game's input, once for each call of pump. pump takes the
 * window's current size and scale before it drains the queue, and handle then sends pointer
 * positions, converted with those values, to the world's Input. Window events go to the window and
 * the sound instead, and key presses pass through keyDown, which picks out the full screen keys
 * before it looks in the table.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/Input.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <utility>

namespace mt {

namespace {

// The arrows or W, A, S and D swipe; the function keys open the developer's views.
constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_LEFT, Key::Left},     {SDLK_a, Key::Left},
    {SDLK_RIGHT, Key::Right},   {SDLK_d, Key::Right},
    {SDLK_UP, Key::Up},         {SDLK_w, Key::Up},
    {SDLK_DOWN, Key::Down},     {SDLK_s, Key::Down},
    {SDLK_ESCAPE, Key::Escape}, {SDLK_F1, Key::LogWindow},
    {SDLK_F2, Key::DevPanel},   {SDLK_F3, Key::FrameRate},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
};

} // namespace

bool SdlInput::pump(World& world) {
    Input& in = world.input();
    in.beginFrame();
    // Read before the queue is drained, since fromPoints and fromShare scale by them: at 2 pixels
    // a point, a click at point 100 lands on pixel 200.
    pixels_ = window_->pixels();
    perPoint_ = window_->pixelsPerPoint();
    Camera& cam = world.camera();
    if (cam.screenSize.x != pixels_.x || cam.screenSize.y != pixels_.y) {
        cam.screenSize = pixels_;
        cam.fitDesignFrame();
    }
    if (world.keepScreenOn) SDL_DisableScreenSaver();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Events queued behind the quit stay unread.
        if (e.type == SDL_QUIT) return false;
        handle(e, in);
    }
    return true;
}

void SdlInput::handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        windowChanged(e.window.event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) in.pointerDown(fromPoints(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) in.pointerUp(fromPoints(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        in.pointerMove(fromPoints(e.motion.x, e.motion.y));
        break;
    // SDL gives a finger's place as a share from 0 to 1, so 0.5 across a window 1080 pixels wide
    // is pixel 540.
    case SDL_FINGERDOWN:
        in.pointerDown(fromShare(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        in.pointerUp(fromShare(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        in.pointerMove(fromShare(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_MOUSEWHEEL:
        in.wheelBy(e.wheel.preciseY);
        break;
    case SDL_KEYDOWN:
        // The repeats sent while a key is held are dropped, so one press gives one keyDown.
        if (!e.key.repeat) keyDown(e.key.keysym, in);
        break;
    default:
        break;
    }
}

void SdlInput::windowChanged(int event) {
    window_->markDamaged();
    if (event == SDL_WINDOWEVENT_MINIMIZED) audio_->pause(true);
    if (event == SDL_WINDOWEVENT_RESTORED) audio_->pause(false);
}

void SdlInput::keyDown(const SDL_Keysym& key, Input& in) {
    if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT))) {
        window_->toggleFullScreen();
        return;
    }
    // Several keycodes may share one Key; a keycode missing from the table does nothing.
    for (auto [sym, k] : kKeys)
        if (sym == key.sym) in.keyDown(k);
}

} // namespace mt

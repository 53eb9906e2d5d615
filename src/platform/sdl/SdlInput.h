// The window's events as the game's input: the pointer (the mouse's left button or a finger) in
// the window's pixels, the wheel and the game's keys; full screen on F11 or Alt+Enter, and the
// sound held while the window is minimised.
#pragma once

#include "platform/Math.h"

union SDL_Event;
struct SDL_Keysym;

namespace mt {

class Input;
class SdlAudio;
class SdlWindow;
class World;

class SdlInput {
  public:
    SdlInput(SdlWindow& window, SdlAudio& audio) : window_(&window), audio_(&audio) {}
    // Feeds this frame's events into the world's input; false once the player closes the game.
    bool pump(World& world);

  private:
    void handle(const SDL_Event& e, Input& in);
    void windowChanged(int event);
    void keyDown(const SDL_Keysym& key, Input& in);
    // A mouse position in points, and a finger's as a share of the window, in pixels.
    Vec2 fromPoints(int x, int y) const { return {float(x) * perPoint_.x, float(y) * perPoint_.y}; }
    Vec2 fromShare(float x, float y) const { return {x * pixels_.x, y * pixels_.y}; }

    SdlWindow* window_;
    SdlAudio* audio_;
    // The window's size this frame.
    Vec2 pixels_, perPoint_;
};

} // namespace mt

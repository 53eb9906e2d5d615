// The game's one resizable window and its renderer: SDL's video opened and closed, full screen
// and back, the window's icon, its size in pixels and in points, and whether its next frame must
// be drawn whole.
#pragma once

#include "platform/Math.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace mt {

class Log;

class SdlWindow {
  public:
    // Throws std::runtime_error when no window or no renderer can be had.
    SdlWindow(Log& log, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The drawn area in pixels: more than the window's size in points on a dense screen.
    Vec2 pixels() const;
    // Pixels per point across and down (the mouse reports points), 1 for a window with no size.
    Vec2 pixelsPerPoint() const;
    void toggleFullScreen();
    // The window's picture in the task bar and title bar, set once the first frame is shown; a
    // picture that cannot be read is logged and the window keeps the system's.
    void setIcon(const std::string& file);
    // Shows the frame drawn.
    void present();
    // Whatever the window went through (shown, resized, covered), its next frame is drawn whole.
    void markDamaged() { damaged_ = true; }
    // Whether it was since the last call; a new window is.
    bool takeDamage();

  private:
    void applyIcon();
    Log* log_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string iconFile_; // set when the icon waits for the first frame
    bool damaged_ = true;
};

} // namespace mt

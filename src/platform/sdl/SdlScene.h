// The frame as drawn: the world's renderables in their draw order, a hash of all they show (a
// frame like the one on screen is not drawn again), and the screenshot asked of the next frame.
#pragma once

#include "platform/sdl/SdlDrawOrder.h"

#include <cstdint>
#include <string>

struct SDL_Renderer;

namespace mt {

class Camera;
class Log;
class World;

class SdlScene {
  public:
    // The renderables of the world's active objects, in the order they are drawn.
    void gather(const World& world);
    const sdl::DrawOrder& order() const { return order_; }
    // Whether the frame gathered is to be drawn: it shows something the frame on screen does
    // not, `redraw` asks for it, or a screenshot waits for it.
    bool mustDraw(const Camera& cam, bool redraw);
    // The next frame drawn is also written to this PNG (or BMP) file.
    void requestScreenshot(const std::string& path) { screenshot_ = path; }
    // Writes the frame just drawn to the screenshot asked for, if one was; a failure is logged.
    void saveScreenshot(SDL_Renderer* renderer, Log& log);

  private:
    uint64_t hash(const Camera& cam) const;
    sdl::DrawOrder order_;
    // The hash of the frame on screen.
    uint64_t shown_ = 0;
    std::string screenshot_;
};

} // namespace mt

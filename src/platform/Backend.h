// A machine the world runs on: the SDL2 window or the headless test bench.
#pragma once

#include <string>

namespace mt {

class AudioDevice;
class World;

class Backend {
  public:
    virtual ~Backend() = default;
    virtual AudioDevice& audio() = 0;
    // Feeds this frame's events into the world's input; false once the player closes the game.
    virtual bool pump(World& world) = 0;
    virtual void present(World& world) = 0;
    // Whether the last present changed what is on screen (a frame like the one before is not
    // drawn again).
    virtual bool lastPresentDrew() const = 0;
    // Length of the coming frame in seconds.
    virtual float frameDelta(World& world) = 0;
    // Opens a web page in the system's browser.
    virtual void openUrl(const std::string& url) = 0;
    // A short buzz of the device, where it has a motor the game may drive.
    virtual bool canVibrate() const = 0;
    virtual void vibrate(int milliseconds) = 0;
};

} // namespace mt

// A machine the world runs on: the SDL2 window or the headless test bench.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace mt {

class AudioDevice;
class HeadlessAudio;
class Log;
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
    // Saves the next frame drawn as a PNG at `path`; false where nothing is drawn.
    virtual bool requestScreenshot(const std::string&) { return false; }
    // The sounds asked for, where the backend records them instead of playing them (the
    // headless bench); none elsewhere.
    virtual HeadlessAudio* recorder() { return nullptr; }
};

// Makes the backend an engine runs on, given the engine's log: the app chooses which.
using BackendMaker = std::function<std::unique_ptr<Backend>(Log&)>;

} // namespace mt

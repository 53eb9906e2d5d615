// The script runner: plays the game headless from a file of commands and prints what is asked.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace mt {
class Engine;
class World;
struct Vec3;
} // namespace mt

namespace game {

class GameControl;
class PassControl;
class Story_Play;
struct ScriptCommand;

class ScriptRunner {
  public:
    ScriptRunner(mt::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    // Runs every line; returns 0, or 2 at the first bad line (after printing "error line N: ...").
    // A run whose window is closed (or whose game is told to end) stops there and returns 0.
    int run(std::istream& script);
    // Runs frames until a requested screen stands and has had its first frame.
    void settle();

  private:
    bool command(const ScriptCommand& c, std::string& error);
    // One frame; false (and nothing more runs) once the engine has been told to end.
    bool step(const std::function<void(mt::World&)>& inject = nullptr);
    void frames(int64_t n);
    // Game time: whole frames headless, the clock in a window.
    void waitFor(double seconds);
    void pointer(bool down, float x, float y);
    void swipe(mt::Vec3 dir);
    // Plays up to `limit` swipes with the careful player and prints how the stage stands.
    void autoplay(GameControl& board, PassControl& pass, int limit);
    // Runs frames until the stage's win or loss page shows, a few seconds at most.
    void waitForPage(const PassControl& pass);
    // Taps through the story as a reader would, up to `limit` taps, and prints where it stopped.
    void read(Story_Play& play, int limit);

    mt::Engine& engine_;
    std::ostream& out_;
    bool closed_ = false;
};

} // namespace game

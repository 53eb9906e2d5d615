// The script runner: plays the game headless from a file of commands and prints what is asked.
#pragma once

#include "platform/Input.h"

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace mt {
class Engine;
class World;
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
    // Runs the command as many times as its line asks, stopping at a failure or a close.
    bool repeated(const ScriptCommand& c, std::string& error);
    bool command(const ScriptCommand& c, std::string& error);
    // One frame; false (and nothing more runs) once the engine has been told to end.
    bool step(const std::function<void(mt::World&)>& inject = nullptr);

    // The commands, one each; those that can fail set `error` and return false.
    void screen(const std::string& name);
    void frames(int64_t n);
    // Game time: whole frames headless, the clock in a window.
    void waitFor(double seconds);
    void pointer(bool down, float x, float y);
    void swipe(mt::Vec3 dir);
    void click(const std::string& name);
    bool tiles(const std::array<int32_t, 16>& values, std::string& error);
    bool board(std::string& error);
    bool state(std::string& error);
    void set(const std::string& key, int32_t value);
    void setf(const std::string& key, float value);
    void get(const std::string& key);
    void getf(const std::string& key);
    void find(const std::string& name);
    void log();
    void sounds();
    void music();
    void current();
    bool read(int64_t limit, std::string& error);
    void key(mt::Key k);
    bool screenshot(const std::string& file, std::string& error);
    bool autoplay(int64_t limit, std::string& error);

    // Plays up to `limit` swipes with the careful player and prints how the stage stands.
    void playStage(GameControl& board, PassControl& pass, int limit);
    // Runs frames until the stage's win or loss page shows, a few seconds at most.
    void waitForPage(const PassControl& pass);
    // Taps through the story as a reader would, up to `limit` taps, and prints where it stopped.
    void readStory(Story_Play& play, int limit);

    mt::Engine& engine_;
    std::ostream& out_;
    bool closed_ = false;
};

} // namespace game

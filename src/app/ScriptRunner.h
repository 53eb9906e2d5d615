// The script runner: plays the game headless from a file of commands and prints what is asked.
#pragma once

#include <istream>
#include <ostream>

namespace mt {
class Engine;
}

namespace game {

class ScriptRunner {
  public:
    ScriptRunner(mt::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    // Runs every line; returns 0, or 2 at the first bad line (after printing "error line N: ...").
    int run(std::istream& script);
    // Runs frames until a requested screen stands and has had its first frame.
    void settle();

  private:
    bool command(const std::string& line, std::string& error);
    void frames(int n);
    void pointer(bool down, float x, float y);

    mt::Engine& engine_;
    std::ostream& out_;
};

} // namespace game

// The diagnostic log: the game's log lines, kept for tests and the in-game log window.
#pragma once

#include <string>
#include <vector>

namespace mt {

class Log {
  public:
    void write(const std::string& line);
    void setEcho(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines written since the previous call.
    std::vector<std::string> takeNew();
    // Bumped on every write, so a view can tell when to refresh.
    unsigned revision() const { return revision_; }

  private:
    std::vector<std::string> lines_;
    size_t read_ = 0;
    unsigned revision_ = 0;
    bool echo_ = false;
};

} // namespace mt

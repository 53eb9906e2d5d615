// The diagnostic log: the game's recent log lines, kept for tests and the in-game log window.
// Only the newest lines are kept: a long session logs a few lines for every label it shows.
#pragma once

#include <string>
#include <vector>

namespace mt {

class Log {
  public:
    static constexpr size_t kKept = 4000;

    void write(const std::string& line);
    void setEcho(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines written since the previous call.
    std::vector<std::string> takeNew();
    // Bumped on every write, so a view can tell when to refresh.
    unsigned revision() const { return revision_; }
    // Lines let go of to keep the log to its newest ones.
    size_t dropped() const { return dropped_; }

  private:
    std::vector<std::string> lines_;
    size_t read_ = 0;
    size_t dropped_ = 0;
    unsigned revision_ = 0;
    bool echo_ = false;
};

} // namespace mt

#include "platform/Log.h"

#include <cstdio>

namespace mt {

void Log::write(const std::string& line) {
    // Dropped in a batch, so that keeping the log short costs little per line.
    if (lines_.size() >= 2 * kKept) {
        size_t gone = lines_.size() - kKept;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(gone));
        read_ = read_ > gone ? read_ - gone : 0;
        dropped_ += gone;
    }
    lines_.push_back(line);
    ++revision_;
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> out(lines_.begin() + static_cast<long>(read_), lines_.end());
    read_ = lines_.size();
    return out;
}

} // namespace mt

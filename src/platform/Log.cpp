#include "platform/Log.h"

#include <cstdio>

namespace mt {

void Log::write(const std::string& line) {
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

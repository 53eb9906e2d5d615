// Composed progress-store keys: a prefix, a decimal number and an optional suffix.
#pragma once

#include <string>
#include <string_view>

namespace game {

// key("Stars_", 4) is "Stars_4"; key("Monster", 12, "_level") is "Monster12_level".
inline std::string key(std::string_view prefix, int n, std::string_view suffix = {}) {
    std::string k(prefix);
    k += std::to_string(n);
    k += suffix;
    return k;
}

} // namespace game

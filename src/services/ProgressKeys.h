// Composed progress-store keys: a prefix, a decimal number and an optional suffix.
#pragma once

#include "platform/Text.h"

#include <array>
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

// Set to 1 once a choice line of the story has been answered with mercy, so that a chapter told
// again (the game was closed before its end) counts that choice only once: "Story_spared_A3_12"
// is line 12 of the A chapter of section 3. The new-game reset clears every key of the prefix.
inline constexpr std::string_view kSparedPrefix = "Story_spared_";
inline std::string sparedKey(std::string_view series, int section, int line) {
    return key(mt::cat({kSparedPrefix, series}), section, mt::cat({"_", std::to_string(line)}));
}

// Set to 1 once the card that tells of a new thing on a stage has been shown, one key a thing in
// the order of News_Control's cards; the new-game reset clears them.
inline constexpr std::array<const char*, 6> kNewsKeys = {"News_target", "News_walls", "News_crates",
                                                         "News_stars",  "News_items", "News_cap"};

} // namespace game

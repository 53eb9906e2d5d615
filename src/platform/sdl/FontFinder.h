// Where the game's font lives. Asking fontconfig costs milliseconds of every start-up (it reads
// its whole configuration first), so its answer is remembered in a small file and used for as
// long as the font file it named is still the same file.
#pragma once

#include <optional>
#include <string>

namespace mt {

struct FoundFont {
    std::string file;
    int index = 0; // the face within a collection
};

// The font fontconfig gives for `pattern` ("Noto Sans CJK TC:style=Bold") when it is a CJK
// face, remembered in `memo` ("" remembers nothing). In the browser, the packed face.
std::optional<FoundFont> findFont(const std::string& pattern, const std::string& memo);

// What `memo` holds for `pattern`, if the file it names is still there, of the same size and
// modification time; a damaged memo holds nothing.
std::optional<FoundFont> recallFont(const std::string& memo, const std::string& pattern);
// Keeps `found` for `pattern` in `memo`, beside what it holds for other patterns.
void rememberFont(const std::string& memo, const std::string& pattern, const FoundFont& found);

// $XDG_CACHE_HOME/monstile/fonts (or ~/.cache/...), or "" when neither is known.
std::string defaultFontMemo();

} // namespace mt

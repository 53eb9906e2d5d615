// The rich-text subset of labels: <b>, <i>, <color=#rrggbb[aa]>, <size=n>, and line breaks.
#pragma once

#include "platform/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace mt {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color{};
    std::optional<float> size{}; // in hundredths of a world unit, as <size=n> gives it
    bool lineBreak = false;      // this run ends its line
};

// Unknown or malformed tags are kept as plain text.
std::vector<TextRun> parseRichText(const std::string& text);
// The text without its tags.
std::string stripRichText(const std::string& text);
// How many characters (code points, line breaks included) the text shows.
size_t richTextLength(const std::string& text);
// The text cut after its first `shown` characters, keeping every tag met on the way: what a
// typewriter shows part way, styled as the whole line will be.
std::string richTextPrefix(const std::string& text, size_t shown);

} // namespace mt

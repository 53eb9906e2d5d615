// The script runner's line reader on any text, line by line: every line is a command or an
// error that says why; what it reads lies in the ranges it promises, and a number it read
// reads back the same from its own printing.
#include "FuzzSupport.h"

#include "app/ScriptParser.h"

#include <cmath>
#include <string>

namespace {

void checkFloat(float v) {
    FUZZ_CHECK(std::isfinite(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v); // nine digits bring every float back
    float again = 0;
    FUZZ_CHECK(game::readFloatNumber(buf, again) == game::NumberWord::Ok && again == v);
}

void checkCount(int64_t v, int64_t lo, int64_t hi) {
    FUZZ_CHECK(v >= lo && v <= hi);
    int64_t again = 0;
    FUZZ_CHECK(game::readWholeNumber(std::to_string(v), lo, hi, again) == game::NumberWord::Ok &&
               again == v);
}

// What each verb read lies in the ranges it promises.
void checkCommand(const game::ScriptCommand& c) {
    using game::ScriptVerb;
    switch (c.verb) {
    case ScriptVerb::Frames:
        checkCount(c.count, 0, INT32_MAX);
        break;
    case ScriptVerb::Autoplay:
    case ScriptVerb::Read:
        checkCount(c.count, 1, INT32_MAX);
        break;
    case ScriptVerb::Wait:
        FUZZ_CHECK(c.number >= 0);
        checkFloat(c.number);
        break;
    case ScriptVerb::Setf:
        checkFloat(c.number);
        break;
    case ScriptVerb::Down:
    case ScriptVerb::Up:
        checkFloat(c.x);
        checkFloat(c.y);
        break;
    case ScriptVerb::Swipe:
        FUZZ_CHECK(std::fabs(c.direction.x) + std::fabs(c.direction.y) == 1);
        break;
    case ScriptVerb::Key:
        FUZZ_CHECK(c.key != mt::Key::Count);
        break;
    case ScriptVerb::Tiles:
        FUZZ_CHECK(c.args.size() == 16);
        break;
    default:
        break;
    }
}

void checkLine(const std::string& line) {
    game::ScriptCommand c;
    std::string error;
    if (!game::parseScriptLine(line, c, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(c.name.find_first_of(" \t\n#") == std::string::npos);
    // A line with a word is a command; only a blank or comment line asks for nothing.
    FUZZ_CHECK(c.name.empty() == (c.verb == game::ScriptVerb::None));
    checkCount(c.times, 1, INT32_MAX);
    checkCommand(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        checkLine(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}

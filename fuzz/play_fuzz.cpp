// Scripts played on the headless game: each line is read as the runner reads it and run while
// the frames it costs stay within a budget, so a fuzzed script drives the game's screens, board,
// items and story for a few seconds of game time. Any sanitizer report or crash is a finding.
#include "FuzzSupport.h"

#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "platform/Engine.h"
#include "screens/Screens.h"

#include <algorithm>
#include <sstream>

namespace {

// Game frames a whole input may cost: a few seconds of play keep the run quick.
constexpr double kBudget = 1200;

// The most frames one run of a command takes (autoplay's pauses and page wait, read's fades and
// taps).
double once(const game::ScriptCommand& c) {
    const std::string& n = c.name;
    if (n == "frames") return static_cast<double>(c.count);
    if (n == "wait") return static_cast<double>(c.number) * 60;
    if (n == "autoplay") return static_cast<double>(c.count) * 96 + 180;
    if (n == "read") return static_cast<double>(c.count) * 2 + 600;
    if (n == "swipe" || n == "click") return 2;
    if (n == "screen") return 10;
    return 1;
}

// A repeat pays for every run, and each run for at least a frame: a line of many runs of
// nothing still takes its time.
double cost(const game::ScriptCommand& c) {
    return std::max(once(c), 1.0) * static_cast<double>(c.times);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mt::Engine engine(fuzz::headlessGame(), mt::headlessBackend(MONSTILE_AUDIO_DIR));
    game::registerScreens(engine.world());
    std::ostringstream out;
    game::ScriptRunner runner(engine, out);

    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    double spent = 0;
    for (std::string line; std::getline(text, line);) {
        game::ScriptCommand c;
        std::string error;
        if (!game::parseScriptLine(line, c, error)) break;
        spent += cost(c);
        if (spent > kBudget) break;
        std::istringstream one(line);
        if (runner.run(one) != 0) break;
    }
    return 0;
}

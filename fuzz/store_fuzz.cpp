// Any values in the progress store, as an old, edited or damaged save can hold them: each line
// `i KEY N` writes the integer N (saturated to 32 bits) and `f KEY X` the float X (NaN and the
// infinities too) under KEY, the game's keys and any other. The headless game then opens every
// screen and plays a few frames and swipes on each. Any sanitizer report or crash is a finding.
#include "FuzzSupport.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "screens/Screens.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const kScreens[] = {"Logo",    "Title",   "Main",    "Story",   "Play_0",
                                "Play_1",  "Play_2",  "Play_3",  "Play_4",  "Play_5",
                                "Play_6",  "Play_7",  "Play_8",  "Play_9",  "Play_10",
                                "Play_11", "Play_12", "Play_13", "Play_14", "Play_15",
                                "Play_16", "Play_17", "Play_18", "Play_19", "Play_limit"};

// Enough for a screen's timed starts (the first spawn comes 0.1 s in) and a swipe's slide.
constexpr int kFrames = 8;

// The shipped data files, read once: they are not what is fuzzed here.
std::shared_ptr<const game::ScreenData> screenData() {
    static const std::shared_ptr<const game::ScreenData> data = [] {
        mt::Services services;
        services.dataRoot = MONSTILE_ASSET_DIR;
        return game::loadScreenData(services);
    }();
    return data;
}

void write(mt::Store& store, const std::string& line) {
    std::istringstream in(line);
    std::string kind, key, value;
    if (!(in >> kind >> key >> value)) return;
    errno = 0;
    char* end = nullptr;
    if (kind == "i") {
        long long n = std::strtoll(value.c_str(), &end, 10);
        if (*end == '\0')
            store.setInt(key, static_cast<int32_t>(std::clamp<long long>(n, INT32_MIN, INT32_MAX)));
    } else if (kind == "f") {
        float x = std::strtof(value.c_str(), &end);
        if (*end == '\0') store.setFloat(key, x);
    }
}

void settle(mt::Engine& engine) {
    while (engine.world().loadPending() && engine.step()) {}
    engine.step();
}

// A press at the board's swipe centre and a release one unit towards `dx`, `dy`.
void swipe(mt::Engine& engine, float dx, float dy) {
    mt::World& w = engine.world();
    mt::Vec3 c = w.input().keySwipeCentre.value_or(mt::Vec3{0, -0.6f, 0});
    engine.step([&](mt::World& in) { in.input().pointerDown(in.camera().worldToScreen(c)); });
    engine.step([&](mt::World& in) {
        in.input().pointerUp(in.camera().worldToScreen({c.x + dx, c.y + dy, 0}));
    });
}

void visit(mt::Engine& engine, const char* screen) {
    engine.world().loadScreen(screen);
    settle(engine);
    for (int i = 0; i < kFrames; ++i)
        engine.step();
    swipe(engine, 1, 0);
    swipe(engine, 0, 1);
    for (int i = 0; i < kFrames; ++i)
        engine.step();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mt::Engine engine(fuzz::headlessGame(), mt::headlessBackend(MONSTILE_AUDIO_DIR));
    game::registerScreens(engine.world(), screenData());

    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(text, line);)
        write(engine.store(), line);
    for (const char* screen : kScreens)
        visit(engine, screen);
    return 0;
}

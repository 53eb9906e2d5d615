// The game in its window, measured: the busiest frame of play drawn, the title's use of the
// processor, the start-up to the splash's first frame, and the memory of a journey through every
// screen. bench/window.sh runs each beside its floor program (bench/floor.cpp).
//
//   monstile_draw_bench busy [FRAMES]      median milliseconds of logic, drawing and both
//   monstile_draw_bench title [SECONDS]    share of a core the title takes at its own pace
//   monstile_draw_bench startup [1]        opens the splash, presents its first frame, ends
//                                          (with 1: says how long each part took)
//   monstile_draw_bench journey [ROUNDS]   peak resident memory after each round of screens
#include "BusyScene.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/Screens.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

mt::EngineConfig windowConfig() {
    mt::EngineConfig c;
    c.seed = 3;
    c.assetRoot = MONSTILE_ASSET_DIR;
    c.generatedDataRoot = MONSTILE_GENERATED_DATA_DIR;
    return c;
}

// The game's window at the size it opens at.
mt::BackendMaker window() {
    return mt::sdlWindow(MONSTILE_AUDIO_DIR, MONSTILE_ASSET_DIR "/art/icon/icon.svg", 1024, 768);
}

// A frame as the game runs one, without the wait for the frame's time.
void frame(mt::Engine& e, float dt = 1.0f / 60) {
    e.backend().pump(e.world());
    e.world().frame(dt);
    e.backend().present(e.world());
}

void open(mt::Engine& e, const std::string& screen) {
    e.world().loadScreen(screen);
    while (e.world().loadPending())
        frame(e);
}

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

long peakKiB() {
    return statusKiB("VmHWM:");
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int busy(int frames) {
    mt::Engine e(windowConfig(), window());
    game::registerScreens(e.world());
    open(e, "Play_limit");
    bench::BusyScene scene(e.world());
    if (!scene.ready()) return 1;
    for (int i = 0; i < 300; ++i) {
        scene.feed();
        frame(e);
    }
    std::vector<double> logic, draw, total;
    for (int i = 0; i < frames; ++i) {
        scene.feed();
        auto t0 = Clock::now();
        e.backend().pump(e.world());
        e.world().frame(1.0f / 60);
        auto t1 = Clock::now();
        e.backend().present(e.world());
        auto t2 = Clock::now();
        logic.push_back(ms(t1 - t0));
        draw.push_back(ms(t2 - t1));
        total.push_back(ms(t2 - t0));
    }
    std::printf("busy: monsters %d, numbers %d, logic %.2f ms, drawing %.2f ms, frame %.2f ms\n",
                scene.marching(), scene.numbers(), median(logic), median(draw), median(total));
    return 0;
}

int title(double seconds) {
    mt::Engine e(windowConfig(), window());
    game::registerScreens(e.world());
    open(e, "Title");
    for (int i = 0; i < 60; ++i)
        e.step();
    double cpu0 = cpuSeconds();
    auto t0 = Clock::now();
    int frames = 0;
    while (ms(Clock::now() - t0) < seconds * 1000) {
        e.step();
        ++frames;
    }
    double wall = ms(Clock::now() - t0) / 1000;
    std::printf("title: %.1f frames a second, %.1f%% of a core\n", frames / wall,
                100 * (cpuSeconds() - cpu0) / wall);
    return 0;
}

// With BENCH_T0 set to the launch time (nanoseconds of the real-time clock, as `date +%s%N`
// gives it), says how long after it the first frame was presented.
void sinceLaunch() {
    const char* t0 = std::getenv("BENCH_T0");
    if (!t0) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::atof(t0);
    std::printf("first frame %.1f ms after launch\n", ns / 1e6);
}

int startup(bool tell) {
    auto t0 = Clock::now();
    mt::Engine e(windowConfig(), window());
    auto t1 = Clock::now();
    game::registerScreens(e.world());
    auto t2 = Clock::now();
    e.world().loadScreen("Logo");
    // The frame that builds the splash also presents it.
    while (e.world().loadPending())
        e.step();
    auto t3 = Clock::now();
    sinceLaunch();
    if (tell)
        std::printf("startup: engine %.1f ms, screens %.1f ms, first frame %.1f ms\n", ms(t1 - t0),
                    ms(t2 - t1), ms(t3 - t2));
    return 0;
}

int journey(int rounds) {
    mt::Engine e(windowConfig(), window());
    game::registerScreens(e.world());
    const char* screens[] = {"Logo",   "Title",   "Main",    "Story",      "Play_0", "Main",
                             "Play_5", "Play_12", "Play_19", "Play_limit", "Main"};
    for (int r = 1; r <= rounds; ++r) {
        for (const char* s : screens) {
            open(e, s);
            for (int i = 0; i < 90; ++i)
                frame(e);
            if (std::getenv("MONSTILE_BENCH_EACH"))
                std::printf("  %s: resident %ld KiB\n", s, statusKiB("VmRSS:"));
        }
        std::printf("journey %d: peak %ld KiB\n", r, peakKiB());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "busy";
    double arg = argc > 2 ? std::atof(argv[2]) : 0;
    if (mode == "busy") return busy(arg > 0 ? int(arg) : 300);
    if (mode == "title") return title(arg > 0 ? arg : 5);
    if (mode == "startup") return startup(arg > 0);
    if (mode == "journey") return journey(arg > 0 ? int(arg) : 3);
    std::fprintf(stderr, "usage: %s busy|title|startup|journey [N]\n", argv[0]);
    return 2;
}

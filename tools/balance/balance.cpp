// The balance bot: plays the stages headless through the game's own code with two kinds of
// player and reports, per stage, how often they win, with how many steps to spare, and why
// they lose.
#include "StageSample.h"

#include "stage/StageData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kUsage =
    "usage: monstile_balance [--games N] [--stage NAME] [--stars S] [--player careful|hasty]\n"
    "                        [--seed N] [--jobs N] [--trace] [--curve M] [--assets DIR]\n"
    "  --games N   games per stage and player (default 200)\n"
    "  --stage     one stage, e.g. Play_3 (default: every numbered stage)\n"
    "  --stars S   the star total on arrival (default: 3 per earlier rated stage for the\n"
    "              careful player, 1 for the hasty one)\n"
    "  --player    only one of the two players\n"
    "  --seed N    first game seed (default 1); game g uses seed N + g\n"
    "  --jobs N    stages played at once, one process each (default: cores, at most 8)\n"
    "  --trace     print every game's outcome and last board\n"
    "  --assets    the game's asset folder, whose data/stages.json is played (default: the\n"
    "              game's own), to try a variant of the stages\n"
    "  --curve M   instead of playing the stage out, play M moves against a town that does not\n"
    "              fall, with no step limit and no target, and show the damage landed (and the\n"
    "              share of games that made the target tile) every 5 moves\n";

bool number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text && !*end && out >= lo && out <= hi;
}

} // namespace

int main(int argc, char** argv) {
    using balance::Swiper;
    balance::StageSampleOptions o;
    o.assets = MONSTILE_ASSET_DIR;
    o.players = {Swiper::Careful, Swiper::Hasty};
    o.jobs = static_cast<int>(
        std::clamp(static_cast<long>(std::thread::hardware_concurrency()), 1L, 8L));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        bool ok = v != nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--trace") {
            o.trace = true;
            continue;
        } else if (a == "--games" && ok && number(v, 1, 1000000, n)) {
            o.games = static_cast<int>(n);
        } else if (a == "--curve" && ok &&
                   number(v, balance::kCurveStep, balance::kCurveStep * balance::kCurvePoints, n)) {
            o.curve = static_cast<int>(n);
        } else if (a == "--stars" && ok && number(v, 0, 27, n)) {
            o.stars = static_cast<int>(n);
        } else if (a == "--seed" && ok && number(v, 0, 0xffffffffL, n)) {
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--jobs" && ok && number(v, 1, 64, n)) {
            o.jobs = static_cast<int>(n);
        } else if (a == "--assets" && ok) {
            o.assets = v;
        } else if (a == "--stage" && ok) {
            o.only = v;
        } else if (a == "--player" && ok &&
                   (std::strcmp(v, "careful") == 0 || std::strcmp(v, "hasty") == 0)) {
            o.players = {std::strcmp(v, "careful") == 0 ? Swiper::Careful : Swiper::Hasty};
        } else {
            std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        ++i;
    }

    std::vector<game::StageRecord> stages;
    try {
        stages = game::loadStages(o.assets + "/data/stages.json");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::sort(stages.begin(), stages.end(),
              [](const auto& a, const auto& b) { return a.Point < b.Point; });
    return balance::runStageSample(o, stages);
}

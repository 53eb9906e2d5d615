// The balance bot: plays the stages headless through the game's own code. The stage sample
// plays each stage many times with a careful and a hasty player and reports how often they win,
// with how many steps to spare, and why they lose; the campaign mode plays whole campaigns of
// three player models and reports the figures and the goals, or holds them to bands.
#include "CampaignMode.h"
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

// The text is written by hand, so it must be kept in step with the code: main sets the 100
// campaigns, the 200 replays, the quick sizes 8 and 60 and the cap of 8 jobs, and readOption holds
// the accepted ranges.
const char* kUsage =
    "usage: monstile_balance [--games N] [--stage NAME] [--stars S] [--player careful|hasty]\n"
    "                        [--seed N] [--jobs N] [--trace] [--curve M] [--assets DIR]\n"
    "       monstile_balance --campaigns N | --quick [--replays N] [--player MODEL]\n"
    "                        [--report DIR | --check FILE | --write-bands FILE]\n"
    "                        [--seed N] [--jobs N] [--assets DIR]\n"
    "The stage sample:\n"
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
    "              share of games that made the target tile) every 5 moves\n"
    "The campaign mode (any of its options chooses it):\n"
    "  --campaigns N  campaigns per player model (default 100), each from a fresh store;\n"
    "              campaign c starts from seed N + c (--seed, default 1); one process each\n"
    "  --quick     the small sample the test holds to its bands: 8 campaigns, 60 replays\n"
    "  --replays N the most replays a campaign makes before it gives up (default 200)\n"
    "  --player    only one model: typical, hasty or careful (default: all three)\n"
    "  --report DIR   write DIR/balance.md and its SVG charts (default: print the report)\n"
    "  --check FILE   hold the figures to the bands in FILE; exit 1 when one leaves its band\n"
    "  --write-bands FILE  write bands around the figures into FILE\n";

// True only when the whole text is a decimal number within lo..hi. The *text test refuses an empty
// string and the !*end test refuses trailing characters, so "12x" fails. out is written even on
// failure, so use it only after true.
bool number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text && !*end && out >= lo && out <= hi;
}

// The flags record what was typed, so that the order of the options does not matter. player stays
// plain text until choosePlayers, because the valid names depend on the mode.
struct Options {
    balance::StageSampleOptions stage;
    balance::CampaignModeOptions campaign;
    bool campaigns = false, quick = false, campaignsGiven = false, replaysGiven = false;
    std::string player;
};

// Reads one option and its value; false for an option it does not know or a bad value.
bool readOption(Options& o, const std::string& a, const char* v, bool& takesValue) {
    long n = 0;
    takesValue = true;
    // With no value left, ok is false, so each option that needs one fails its own condition and
    // falls through to the final else. A number out of range takes the same path.
    bool ok = v != nullptr;
    balance::CampaignSampleOptions& c = o.campaign.sample;
    if (a == "--trace") {
        takesValue = false;
        // A switch consumes nothing, so main must not skip the argument after it.
        o.stage.trace = true;
    } else if (a == "--quick") {
        takesValue = false;
        // Only the wish is noted here; main applies the smaller sizes once all options are read.
        o.quick = o.campaigns = true;
    } else if (a == "--games" && ok && number(v, 1, 1000000, n)) {
        o.stage.games = static_cast<int>(n);
    } else if (a == "--curve" && ok &&
               number(v, balance::kCurveStep, balance::kCurveStep * balance::kCurvePoints, n)) {
        o.stage.curve = static_cast<int>(n);
    } else if (a == "--stars" && ok && number(v, 0, 27, n)) {
        o.stage.stars = static_cast<int>(n);
    } else if (a == "--seed" && ok && number(v, 0, 0xffffffffL, n)) {
        // Shared options go into both samples, since a later option may still change the mode. The
        // upper bound is the largest 32-bit value, so the cast loses nothing.
        o.stage.seed = c.seed = static_cast<uint32_t>(n);
    } else if (a == "--jobs" && ok && number(v, 1, 64, n)) {
        o.stage.jobs = c.jobs = static_cast<int>(n);
    } else if (a == "--assets" && ok) {
        o.stage.assets = c.assets = v;
    } else if (a == "--stage" && ok) {
        o.stage.only = v;
    } else if (a == "--player" && ok) {
        o.player = v;
    } else if (a == "--campaigns" && ok && number(v, 1, 100000, n)) {
        c.campaigns = static_cast<int>(n);
        o.campaigns = o.campaignsGiven = true;
    } else if (a == "--replays" && ok && number(v, 0, 1000000, n)) {
        c.replayLimit = static_cast<int>(n);
        o.campaigns = o.replaysGiven = true;
    } else if (a == "--report" && ok) {
        o.campaign.reportDir = v;
        o.campaigns = true;
    } else if (a == "--check" && ok) {
        o.campaign.checkFile = v;
        o.campaigns = true;
    } else if (a == "--write-bands" && ok) {
        o.campaign.bandsFile = v;
        o.campaigns = true;
    } else {
        return false;
    }
    return true;
}

// The players the options name; false for a name the mode does not know.
bool choosePlayers(Options& o) {
    using balance::Swiper;
    if (o.campaigns) {
        // The list holds pointers to the models, so the loop must bind by reference; pointers to a
        // loop copy would dangle after each pass.
        for (const auto& m : balance::playerModels())
            if (o.player.empty() || o.player == m.name) o.campaign.sample.models.push_back(&m);
        // An empty list means the name matched no model.
        return !o.campaign.sample.models.empty();
    }
    // Without a name, the two players main put in as defaults stay.
    if (o.player.empty()) return true;
    if (o.player != "careful" && o.player != "hasty") return false;
    o.stage.players = {o.player == "careful" ? Swiper::Careful : Swiper::Hasty};
    return true;
}

std::string commandLine(int argc, char** argv) {
    // A fixed program path stands in for argv[0], so the text does not depend on how the program
    // was started.
    std::string out = "build/tools/balance/monstile_balance";
    for (int i = 1; i < argc; ++i)
        out += std::string(" ") + argv[i];
    return out;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    // Defaults go in before the options are read, so that any option given overwrites them.
    o.stage.assets = o.campaign.sample.assets = MONSTILE_ASSET_DIR;
    o.stage.players = {balance::Swiper::Careful, balance::Swiper::Hasty};
    // hardware_concurrency may return 0 when the count is unknown, and the clamp lifts that to 1;
    // 16 cores give 8. --jobs is not clamped here and may go up to 64.
    o.stage.jobs = o.campaign.sample.jobs = static_cast<int>(
        std::clamp(static_cast<long>(std::thread::hardware_concurrency()), 1L, 8L));
    o.campaign.sample.campaigns = 100;
    o.campaign.sample.replayLimit = 200;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        bool takesValue = false;
        // The next argument is only peeked at; readOption reports through takesValue whether it
        // was used.
        if (!readOption(o, a, i + 1 < argc ? argv[i + 1] : nullptr, takesValue)) {
            std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kUsage);
            // Exit code 2 marks a bad command line, while an exception further down gives 1.
            return 2;
        }
        // For "--games 50 --trace", i moves from 1 to 2 here and the loop goes on at 3.
        if (takesValue) ++i;
    }
    // This has to wait for the end of the loop, because an option after --player can still choose
    // the campaign mode.
    if (!choosePlayers(o)) {
        std::fprintf(stderr, "no player named %s\n%s", o.player.c_str(), kUsage);
        return 2;
    }
    // Explicit numbers win over the quick ones wherever they stand: "--campaigns 20 --quick" runs
    // 20 campaigns with a limit of 60 replays.
    if (o.quick) {
        if (!o.campaignsGiven) o.campaign.sample.campaigns = 8;
        if (!o.replaysGiven) o.campaign.sample.replayLimit = 60;
    }
    o.campaign.command = commandLine(argc, argv);

    try {
        // Both modes load from the stage sample's folder, which works because main and --assets
        // always set the two folders together.
        std::vector<game::StageRecord> stages =
            game::loadStages(o.stage.assets + "/data/stages.json");
        // Both modes get the stages in ascending Point, whatever their order in the file.
        std::sort(stages.begin(), stages.end(),
                  [](const auto& a, const auto& b) { return a.Point < b.Point; });
        // The chosen mode's return value becomes the exit code.
        if (o.campaigns) return balance::runCampaignMode(o.campaign, stages);
        return balance::runStageSample(o.stage, stages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

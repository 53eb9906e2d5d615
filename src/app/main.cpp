// Monstile: command line, backend choice, the script runner.
#include "app/ScriptRunner.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/LogWindow.h"
#include "platform/Store.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/Screens.h"
#include "services/SaveNotice.h"

#ifdef __EMSCRIPTEN__
#include "app/WebMain.h"

#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#ifndef MONSTILE_ASSET_DIR
// Stands in only when the build defines no folder of its own; being relative, it is looked up from
// the directory the program is started in.
#define MONSTILE_ASSET_DIR "assets"
#endif
#ifndef MONSTILE_AUDIO_DIR
#define MONSTILE_AUDIO_DIR "build/assets/audio"
#endif
#ifndef MONSTILE_GENERATED_DATA_DIR
#define MONSTILE_GENERATED_DATA_DIR "build/assets/data"
#endif

namespace {

// Goes to standard output for --help, and to standard error under the message when the command
// line is refused.
const char* kUsage =
    "usage: monstile [--log] [--fps] [--store PATH] [--seed N] [--screen NAME] [--window WxH]\n"
    "                [--assets DIR] [--screenshot FILE.png --frames N]\n"
    "       monstile [--headless] --script FILE [--seed N] [--store PATH] [--log] [--window WxH]\n"
    "                [--assets DIR]\n";

// Filled by parse() and read by main(); a member whose option is absent keeps the default given
// here, and an empty string counts as not given.
struct Options {
    bool headless = false;
    bool log = false;
    bool fps = false;
    std::string script, store, screen, screenshot;
    // The folder with data/ and art/, as assets/ holds them: an edited copy plays unbuilt.
    std::string assets = MONSTILE_ASSET_DIR;
    // Empty when no --seed was given, which keeps that case apart from an explicit --seed 0.
    std::optional<uint32_t> seed;
    int frames = 0;
    int width = 1024, height = 768;
};

// Writes width and height only after every check has passed, so a refused size leaves the caller's
// values as they were.
bool parseSize(const std::string& v, int& width, int& height) {
    unsigned w = 0, h = 0;
    char x = 0, tail = 0;
    // The count must be exactly 3: "800x600" fills w, x and h, "800x" fills only two, and
    // "800x600px" also fills tail and makes four.
    if (std::sscanf(v.c_str(), "%u%c%u%c", &w, &x, &h, &tail) != 3 || x != 'x') return false;
    // %u accepts a minus sign and wraps the number, so "-5x600" arrives as a huge width and falls
    // to the upper bound.
    if (w < 200 || h < 200 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Reads the words from left to right and stops at the first bad one with its message in error;
// rules that join several options wait until the loop is done.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word and moves the loop's own i past it, so it is not read again as an
        // option. The word is taken as it stands: "--script --log" names a script called "--log".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--store") {
            if (!value(o.store)) return false;
        } else if (a == "--screen") {
            if (!value(o.screen)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
            namespace fs = std::filesystem;
            // With an error code, is_directory answers false for an unreadable path instead of
            // throwing; parse() runs outside main()'s try block, so a throw here would end the
            // program without a message.
            std::error_code ec;
            if (!fs::is_directory(fs::path(o.assets) / "data", ec) ||
                !fs::is_directory(fs::path(o.assets) / "art", ec)) {
                error = "--assets takes a folder that holds data/ and art/ as assets/ does, not '" +
                        o.assets + "'";
                return false;
            }
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!parseSize(v, o.width, o.height)) {
                error = "--window takes WIDTHxHEIGHT from 200x200 to 8192x8192, not '" + v + "'";
                return false;
            }
        } else if (a == "--seed" || a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            // The limit for --frames is that of a signed int, so the cast further down keeps the
            // value.
            unsigned long most = a == "--seed" ? UINT32_MAX : INT32_MAX;
            // strtoul leaves end at the first character it could not use, so "12x" fails on the x.
            // Empty text also leaves *end at zero and needs its own test, and "-5" would be
            // wrapped rather than refused.
            if (v.empty() || *end || v[0] == '-' || n > most) {
                error = a + " takes a whole number from 0 to " + std::to_string(most) + ", not '" +
                        v + "'";
                return false;
            }
            if (a == "--seed")
                o.seed = static_cast<uint32_t>(n);
            else
                o.frames = static_cast<int>(n);
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // These checks stand after the loop so that the order of options does not matter. Each
    // overwrites error, so when several fail the last is reported: --headless with --screenshot
    // but neither script nor frames complains about --frames.
    if (o.headless && o.script.empty()) error = "--headless needs --script FILE";
    if (!o.script.empty() && !o.screenshot.empty()) error = "a script takes its screenshots itself";
    if (!o.screenshot.empty() && o.frames <= 0) error = "--screenshot needs --frames N";
    return error.empty();
}

} // namespace

// Exits with 2 for a bad command line or unreadable script, 3 when the save is in use, 1 for other
// exceptions caught below, and otherwise 0 or the script runner's own result.
int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::cerr << "monstile: " << error << "\n" << kUsage;
        return 2;
    }
    std::ifstream script;
    // Opened before the engine is built, so an unreadable script ends the run before a window or a
    // store is involved.
    if (!o.script.empty()) {
        script.open(o.script);
        if (!script) {
            std::cerr << "monstile: cannot read script " << o.script << "\n";
            return 2;
        }
    }

#ifdef __EMSCRIPTEN__
    // The page's first shape, so the first screen arranges itself for it; --window overrides.
    if (!o.headless) {
        int w = EM_ASM_INT({ return window.innerWidth; }),
            h = EM_ASM_INT({ return window.innerHeight; });
        if (o.width == 1024 && o.height == 768 && w > 0 && h > 0) {
            o.width = w;
            o.height = h;
        }
    }
#endif
    mt::EngineConfig config;
    config.seed = o.seed;
    config.logEcho = o.log;
    config.assetRoot = o.assets;
    config.generatedDataRoot = MONSTILE_GENERATED_DATA_DIR;
    // A script never touches the player's save unless it names a store.
    config.storePath = !o.store.empty() ? o.store : !o.script.empty() ? "" : mt::defaultStorePath();

    try {
        // Held by a unique_ptr because the browser build hands the engine on; elsewhere it is
        // destroyed on leaving the try block, by return or by exception.
        auto owned = std::make_unique<mt::Engine>(
            config, o.headless ? mt::headlessBackend(MONSTILE_AUDIO_DIR)
                               : mt::sdlWindow(MONSTILE_AUDIO_DIR, o.assets + "/art/icon/icon.svg",
                                               o.width, o.height));
        mt::Engine& engine = *owned;
        mt::World& world = engine.world();
        world.showFrameRate = o.fps;
        game::registerScreens(world);
        mt::LogWindow::create(world);
        game::SaveNotice::create(world);
        // A script says where it starts, so what the first screen draws from the seeded random
        // source cannot shift the rest of the run.
        if (!o.screen.empty())
            game::openNamedScreen(world, o.screen);
        else if (o.script.empty())
            game::openNamedScreen(world, game::firstScreen());
        if (!o.script.empty()) {
            game::ScriptRunner runner(engine, std::cout);
            // Lets a screen asked for with --screen stand and have its first frame before the
            // script's first command runs.
            runner.settle();
            return runner.run(script);
        }
        if (!o.screenshot.empty()) {
            for (int i = 0; i < o.frames; ++i) {
                // Asked for just before the last step, so that step's frame is the one taken: with
                // --frames 3 the request comes at i = 2, after two full steps.
                if (i == o.frames - 1) engine.backend().requestScreenshot(o.screenshot);
                if (!engine.step()) break;
            }
            return 0;
        }
#ifdef __EMSCRIPTEN__
        // The browser calls each frame from here on.
        game::playInBrowser(std::move(owned));
        // The engine now belongs to the page and owned is empty, so main must leave here and not
        // go on to engine.run().
        return 0;
#endif
        engine.run();
    } catch (const mt::StoreInUse& e) {
        // Two games on one save would overwrite each other's progress; the first one keeps it.
        std::cerr << "Monstile is already running on this save (" << e.path() << ").\n";
        return 3;
    } catch (const mt::DataError& e) {
        std::cerr << "monstile: bad data file: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Handlers are tried in order, so this general one has to stay below the two specific
        // ones.
        std::cerr << "monstile: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

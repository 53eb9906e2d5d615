// What the fuzz targets share: the shipped data's place, a file for each input (the loaders
// read paths), and a check that stops the run when a loader breaks its own promise.
#pragma once

#include "platform/Engine.h"
#include "platform/Picture.h"
#include "platform/headless/HeadlessBackend.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

inline const std::string kData = std::string(MONSTILE_ASSET_DIR) + "/data/";

// Whether the shipped art holds the picture `name`, as the game asks.
inline bool shippedPicture(const std::string& name) {
    return mt::artHasPicture(MONSTILE_ASSET_DIR, name);
}

// A directory of this process's own under the temporary directory, removed at exit.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("monstile_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

// Writes the input to `name` in the scratch directory (or under `dir`) and returns its path.
inline std::string inputFile(const uint8_t* data, size_t size, const std::string& name,
                             const std::filesystem::path& dir = scratch()) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// A headless game over the shipped assets, its randomness fixed so a finding replays.
inline mt::EngineConfig headlessGame() {
    mt::EngineConfig config;
    config.seed = 7;
    config.assetRoot = MONSTILE_ASSET_DIR;
    return config;
}

} // namespace fuzz

// A loader's promise about what it accepted; a broken one is a crash for the fuzzer.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #cond);        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Puts a world on a backend: the services, the store, and the frame loop.
#pragma once

#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mt {

struct EngineConfig {
    std::optional<uint32_t> seed;
    // Empty: in memory only.
    std::string storePath;
    bool logEcho = false;
    std::string assetRoot;
    // Data files made at build time (see Services::generatedDataRoot).
    std::string generatedDataRoot;
};

class Engine {
  public:
    // Runs on the backend `makeBackend` makes. Throws std::runtime_error when the window or the
    // font cannot be had.
    Engine(const EngineConfig& config, const BackendMaker& makeBackend);
    ~Engine();

    World& world() { return *world_; }
    Backend& backend() { return *backend_; }
    Log& log() { return log_; }
    Store& store() { return *store_; }
    bool headless() const { return backend_->recorder() != nullptr; }
    // The recorder of sounds when headless, else none.
    HeadlessAudio* headlessAudio() const { return backend_->recorder(); }

    // One frame: events, the world's frame, drawing. False once the player closes the game.
    bool step();
    // A frame whose input `inject` completes after the backend's events (scripts, tests).
    bool step(const std::function<void(World&)>& inject);
    void run();

  private:
    Log log_;
    Random random_;
    Random effects_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<PictureLibrary> pictures_;
    std::unique_ptr<World> world_;
};

} // namespace mt

#include "platform/Engine.h"

namespace mt {

namespace {

// A frame's writes, committed together however the frame ends.
class HeldCommits {
  public:
    explicit HeldCommits(Store& store) : store_(store) { store_.holdCommits(); }
    ~HeldCommits() { store_.commitHeld(); }
    HeldCommits(const HeldCommits&) = delete;
    HeldCommits& operator=(const HeldCommits&) = delete;

  private:
    Store& store_;
};

} // namespace

Engine::Engine(const EngineConfig& config, const BackendMaker& makeBackend) {
    log_.setEcho(config.logEcho);
    if (config.seed) {
        random_.reseed(*config.seed);
        effects_.reseed(*config.seed + 1);
    }
    if (config.storePath.empty())
        store_ = std::make_unique<MemoryStore>();
    else
        store_ = SqliteStore::open(config.storePath, log_);
    backend_ = makeBackend(log_);
    pictures_ = std::make_unique<PictureLibrary>(config.assetRoot, log_);
    Services s;
    s.store = store_.get();
    s.audio = &backend_->audio();
    s.log = &log_;
    s.random = &random_;
    s.effects = &effects_;
    s.pictures = pictures_.get();
    s.dataRoot = config.assetRoot;
    s.generatedDataRoot = config.generatedDataRoot;
    s.openUrl = [this](const std::string& url) { backend_->openUrl(url); };
    s.canVibrate = [this] { return backend_->canVibrate(); };
    s.vibrate = [this](int ms) { backend_->vibrate(ms); };
    world_ = std::make_unique<World>(s);
}

Engine::~Engine() {
    // The world's objects hold voices of the backend's audio device.
    world_.reset();
}

bool Engine::step() {
    return step(nullptr);
}

bool Engine::step(const std::function<void(World&)>& inject) {
    if (!backend_->pump(*world_)) return false;
    // What a frame writes reaches the save together: a move's coins, counts and the stage
    // it leaves are kept all or not at all.
    {
        HeldCommits frame(*store_);
        if (inject) inject(*world_);
        world_->frame(backend_->frameDelta(*world_));
    }
    backend_->present(*world_);
    return true;
}

void Engine::run() {
    while (step()) {}
}

} // namespace mt

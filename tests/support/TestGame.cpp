/*
 * Drives a whole game from a test, either on the headless backend or in an SDL window with dummy
 * drivers. Loading, waiting and pointer input go through the engine's step, so time moves by whole
 * frames and input takes effect within one. A screen has to be opened before named objects can be
 * clicked.
 */
#include "support/TestGame.h"

#include "platform/GameObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/Screens.h"
#include "services/ProgressKeys.h"

#include <cstdlib>

namespace test {

mt::EngineConfig headlessConfig(uint32_t seed, const std::string& storePath) {
    mt::EngineConfig c;
    c.seed = seed;
    c.storePath = storePath;
    c.assetRoot = MONSTILE_ASSET_DIR;
    c.generatedDataRoot = MONSTILE_GENERATED_DATA_DIR;
    return c;
}

std::unique_ptr<mt::Engine> dummyWindowEngine(uint32_t seed) {
    // Set before the window is created, since SDL reads them when it picks its drivers; the 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return std::make_unique<mt::Engine>(
        headlessConfig(seed, ""),
        mt::sdlWindow(MONSTILE_AUDIO_DIR, MONSTILE_ASSET_DIR "/art/icon/icon.svg", 1024, 768));
}

TestGame::TestGame(uint32_t seed, const std::string& storePath)
    : TestGame(headlessConfig(seed, storePath)) {}

TestGame::TestGame(const mt::EngineConfig& config)
    : engine_(config, mt::headlessBackend(MONSTILE_AUDIO_DIR)) {
    game::registerScreens(engine_.world());
    // A player who has met every new thing: their cards would hold the boards the suites play.
    // The cards' own cases forget them again.
    for (const char* k : game::kNewsKeys)
        store().setInt(k, 1);
}

void forgetNews(mt::Store& store) {
    for (const char* k : game::kNewsKeys)
        store.setInt(k, 0);
}

void TestGame::open(const std::string& screen) {
    world().loadScreen(screen);
    // The load finishes during steps, not in the call above, so callers can look up objects on
    // return.
    while (world().loadPending())
        engine_.step();
}

void TestGame::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.step();
}

void TestGame::down(float x, float y) {
    engine_.step([&](mt::World& w) { w.input().pointerDown(w.camera().worldToScreen({x, y, 0})); });
}

void TestGame::up(float x, float y) {
    engine_.step([&](mt::World& w) { w.input().pointerUp(w.camera().worldToScreen({x, y, 0})); });
}

// Takes two frames, one for the press and one for the release.
void TestGame::swipe(float dx, float dy, float fromX, float fromY) {
    down(fromX, fromY);
    up(fromX + dx, fromY + dy);
}

void TestGame::click(const std::string& name) {
    mt::GameObject* obj = world().find(name);
    // An unknown name is skipped silently and costs no frames.
    if (!obj) return;
    mt::Vec3 p = obj->worldPosition();
    down(p.x, p.y);
    up(p.x, p.y);
}

std::vector<std::string> TestGame::sounds() {
    std::vector<std::string> out;
    for (auto& p : audio().takeEffects())
        out.push_back(p.name);
    return out;
}

} // namespace test

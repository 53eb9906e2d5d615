/*
 * Runs the game's own screens on a headless engine and plays the finger on them. The constructor
 * sets up the engine and registers the screens that open loads afterwards; swipe and click both
 * end in press, and frame moves the game on between them.
 */
#include "Harness.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/Screens.h"

namespace balance {

namespace {

mt::EngineConfig config(const std::string& assets, uint32_t seed) {
    mt::EngineConfig c;
    c.seed = seed;
    c.assetRoot = assets;
    c.generatedDataRoot = MONSTILE_GENERATED_DATA_DIR;
    return c;
}

} // namespace

Harness::Harness(const std::string& assets, uint32_t seed)
    : engine_(config(assets, seed), mt::headlessBackend(MONSTILE_AUDIO_DIR)) {
    game::registerScreens(engine_.world());
}

void Harness::open(const std::string& screen) {
    world().loadScreen(screen);
    while (world().loadPending())
        engine_.step();
}

void Harness::frame() {
    engine_.step();
    engine_.headlessAudio()->takeEffects();
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

void Harness::press(mt::Vec3 from, mt::Vec3 to) {
    // Down and up go into separate steps, so the game sees the pointer held before it is let go.
    engine_.step([&](mt::World& w) { w.input().pointerDown(w.camera().worldToScreen(from)); });
    engine_.step([&](mt::World& w) { w.input().pointerUp(w.camera().worldToScreen(to)); });
}

void Harness::swipe(int dir) {
    // The direction indexes these tables directly, so it must be 0 to 3; code 1 drags from (0,
    // -0.6) to (0, -1.6).
    static constexpr float dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
    const mt::Vec3 from{0, -0.6f, 0};
    press(from, {from.x + dx[dir], from.y + dy[dir], 0});
}

bool Harness::click(const std::string& name) {
    mt::GameObject* obj = world().find(name);
    if (!obj || !obj->activeInHierarchy()) return false;
    press(obj->worldPosition(), obj->worldPosition());
    // True says that the press was sent, not that the object answered it.
    return true;
}

bool Harness::waitForScreenOtherThan(const std::string& from, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (world().currentScreen() != from && !world().loadPending()) return true;
        frame();
    }
    // Looks once more, since the last frame may have brought the screen.
    return world().currentScreen() != from && !world().loadPending();
}

} // namespace balance

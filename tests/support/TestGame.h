// A headless game for tests: memory store, fixed frames, recorded sounds, pointer helpers.
#pragma once

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class TestGame {
  public:
    explicit TestGame(uint32_t seed = 1, const std::string& storePath = "");
    // Over other folders than the shipped ones (see headlessConfig).
    explicit TestGame(const mt::EngineConfig& config);

    mt::Engine& engine() { return engine_; }
    mt::World& world() { return engine_.world(); }
    mt::Store& store() { return engine_.world().store(); }
    mt::HeadlessAudio& audio() { return *engine_.headlessAudio(); }

    // Loads a screen and runs frames until it stands.
    void open(const std::string& screen);
    void frames(int n);
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    void down(float x, float y);
    void up(float x, float y);
    void swipe(float dx, float dy, float fromX = 0, float fromY = -0.6f);
    // Presses the button of the named object, as a pointer would.
    void click(const std::string& name);

    std::vector<std::string> sounds();
    std::vector<std::string> logLines() { return engine_.log().takeNew(); }

  private:
    mt::Engine engine_;
};

mt::EngineConfig headlessConfig(uint32_t seed, const std::string& storePath);
// The engine in a real SDL window on SDL's dummy video and audio drivers (no display, no sound
// card needed), over a memory store.
std::unique_ptr<mt::Engine> dummyWindowEngine(uint32_t seed = 1);

// As a new player: every card of a new thing is still to be shown.
void forgetNews(mt::Store& store);

} // namespace test

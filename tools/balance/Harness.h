// A headless game on a memory store for the balance tool, with the pointer moves of a player.
#pragma once

#include "platform/Engine.h"
#include "platform/Math.h"

#include <cstdint>
#include <string>

namespace balance {

class Harness {
  public:
    Harness(const std::string& assets, uint32_t seed);
    mt::World& world() { return engine_.world(); }
    mt::Store& store() { return engine_.world().store(); }
    // Loads a screen and runs frames until it stands.
    void open(const std::string& screen);
    void frame();
    void frames(int n);
    void press(mt::Vec3 from, mt::Vec3 to);
    // A swipe from the board's centre by direction code: 0 right, 1 down, 2 left, 3 up.
    void swipe(int dir);
    // Presses the button of the first active object of that name; false when there is none.
    bool click(const std::string& name);
    // Runs frames until a screen other than `from` stands, at most `limit` of them; false when
    // none came.
    bool waitForScreenOtherThan(const std::string& from, int limit);

  private:
    mt::Engine engine_;
};

} // namespace balance

// What the coin labels last showed, kept across screens: a new screen's purse starts there and
// counts only what changed since, never up from nothing.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

namespace mt {
class World;
}

namespace game {

class Coin_memory : public mt::Component<Coin_memory> {
  public:
    // Set once any purse has shown an amount in this game.
    bool known = false;
    int32_t shown = 0;

    // The game's one memory, made (kept across screen loads) the first time it is asked for.
    static Coin_memory& of(mt::World& world);
};

} // namespace game

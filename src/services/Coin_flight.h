// Coins that fly from where they were earned to the purse, a few a payment from a pool, and the
// purse's coin that swells as each arrives.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <cstdint>

namespace mt {
class GameObject;
}

namespace game {

class PoolBoxEffect;

class Coin_flight : public mt::Component<Coin_flight> {
  public:
    // How far the coins spring out around where they were earned, how long apart they leave,
    // and how much the purse's coin swells at each arrival and for how long.
    static constexpr float kSpread = 0.45f, kStagger = 0.06f;
    static constexpr float kSwell = 1.35f, kSwellTime = 0.18f;

    PoolBoxEffect* Coins = nullptr; // of Flying_coin
    mt::GameObject* Purse = nullptr;

    void awake() override;
    // Sends the coins of a payment of `amount` from `from` (world units) to the purse.
    void send(mt::Vec3 from, int32_t amount);
    void arrived();
    // How many coins show a payment: more for more, never a crowd.
    static int coinsFor(int32_t amount);

  private:
    mt::Vec3 purseScale_{1, 1, 1};
};

} // namespace game

/*
 * Turns a payment into a handful of pooled coins that leave one after another, and makes the purse
 * swell as each reports its arrival.
 */
#include "services/Coin_flight.h"

#include "board/PoolBoxEffect.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/Flying_coin.h"

namespace game {

void Coin_flight::awake() {
    // The resting size is taken once, here, so Purse must be set before this runs; reading it
    // later could catch it mid-swell.
    if (Purse) purseScale_ = Purse->localScale;
}

int Coin_flight::coinsFor(int32_t amount) {
    // Nothing flies for zero or less; 99 sends two coins, 100 three and 10000 five.
    if (amount <= 0) return 0;
    if (amount < 100) return 2;
    if (amount < 1000) return 3;
    return amount < 10000 ? 4 : 5;
}

void Coin_flight::send(mt::Vec3 from, int32_t amount) {
    if (!Coins || !Purse) return;
    mt::Random& r = world().effectRandom();
    mt::Vec3 to = Purse->worldPosition(), start{from.x, from.y, 0};
    to.z = 0;
    for (int i = 0, n = coinsFor(amount); i < n; ++i) {
        auto* coin = Coins->Box_pool()->get<Flying_coin>();
        mt::Vec3 out = start + mt::Vec3{r.spread(kSpread), r.spread(kSpread) + 0.2f, 0};
        coin->fly(start, out, to, kStagger * static_cast<float>(i));
    }
}

void Coin_flight::arrived() {
    if (!Purse) return;
    // Every swell ends at the coin's own size, however many arrive together.
    Purse->localScale = {purseScale_.x * kSwell, purseScale_.y * kSwell, purseScale_.z};
    world().tweens().scaleTo(*Purse, purseScale_, kSwellTime);
}

} // namespace game

// One coin of a payment on its way to the purse: it springs out of where it was earned, then
// flies in an arc to the purse's coin, where it is counted.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace game {

class Coin_flight;

class Flying_coin : public mt::Component<Flying_coin> {
  public:
    // How long it springs out and flies; its size at full.
    static constexpr float kSpring = 0.14f, kFlight = 0.5f, kSize = 0.55f;

    Coin_flight* Sender = nullptr;
    mt::Vec3 From, Out, To;
    float Delay = 0, Age = 0;

    // Sets it off from `from`, springing out to `out`, for `to`, after `delay` seconds.
    void fly(mt::Vec3 from, mt::Vec3 out, mt::Vec3 to, float delay);
    void update(float dt) override;
};

} // namespace game

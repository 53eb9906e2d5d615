/*
 * Moves one coin by its age: it waits out its delay, springs out while growing, then flies a curve
 * to the purse, switches itself off and tells its sender.
 */
#include "services/Flying_coin.h"

#include "platform/GameObject.h"
#include "services/Coin_flight.h"

namespace game {

void Flying_coin::fly(mt::Vec3 from, mt::Vec3 out, mt::Vec3 to, float delay) {
    From = from;
    Out = out;
    To = to;
    Delay = delay;
    Age = 0;
    gameObject().setWorldPosition(from);
    // Zero size hides the coin until its delay has passed.
    gameObject().localScale = {0, 0, 1};
}

void Flying_coin::update(float dt) {
    Age += dt;
    float t = Age - Delay;
    if (t < 0) return;
    if (t < kSpring) {
        float u = t / kSpring, s = kSize * u;
        // Fast at first, then slowing: halfway through the spring it has covered three quarters of
        // the way at half size.
        gameObject().setWorldPosition(mt::lerp(From, Out, 1 - (1 - u) * (1 - u)));
        gameObject().localScale = {s, s, 1};
        return;
    }
    float u = (t - kSpring) / kFlight;
    if (u >= 1) {
        gameObject().setActive(false);
        if (Sender) Sender->arrived();
        return;
    }
    // Slow off the mark, quick into the purse, over an arc that bows up and out of the way.
    float e = u * u;
    mt::Vec3 bow{Out.x + (To.x - Out.x) * 0.2f, To.y + 0.6f, 0};
    // A quadratic Bezier curve from Out to To; at half the flight time e is 0.25, giving weights
    // 0.5625, 0.375 and 0.0625.
    mt::Vec3 p = Out * ((1 - e) * (1 - e)) + bow * (2 * e * (1 - e)) + To * (e * e);
    gameObject().setWorldPosition(p);
    float s = kSize * (1 - 0.25f * e);
    gameObject().localScale = {s, s, 1};
}

} // namespace game

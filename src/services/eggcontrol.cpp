/*
 * Runs the splash as a timed sequence: each beat sends one egg hopping, and each full pass over
 * nine slots counts as a wave. After the second wave update switches itself off, and a delayed
 * task swaps the eggs for the logo.
 */
#include "services/eggcontrol.h"

#include "services/logo_egg.h"
#include "services/logo_fade.h"

namespace game {

void eggcontrol::start() {
    for (size_t i = 0; i < 4 && i < egg_list.size(); ++i)
        if (egg_list[i]) egg_list[i]->setEgg(1);
}

void eggcontrol::update(float dt) {
    num_timer -= dt;
    if (num_timer > 0) return;
    timer += dt;
    if (timer < kStep) return;
    if (Index < static_cast<int32_t>(egg_list.size()) && egg_list[static_cast<size_t>(Index)])
        egg_list[static_cast<size_t>(Index)]->up();
    timer = 0;
    // An empty or missing slot still uses up its beat, so the rhythm holds with fewer than nine
    // eggs.
    ++Index;
    if (Index < kEggs) return;
    num_timer = kPause;
    Index = 0;
    ++num;
    if (num < kWaves) return;
    enabled = false;
    if (kStays < static_cast<int32_t>(egg_list.size()) && egg_list[kStays])
        egg_list[kStays]->end_up();
    startTask(egg_fadeout());
}

mt::Task eggcontrol::egg_fadeout() {
    co_await wait(kFadeWait);
    for (logo_fade* f : fade_list)
        if (f) f->fadeOut();
    if (logo) logo->fadeIn();
}

} // namespace game

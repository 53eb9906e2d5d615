/*
 * Counts seconds in timer while enabled, and lets the flying object appear and leave in a
 * repeating cycle until it is tapped. tapped sets IsChoose and IsOpen, which hold off the hiding
 * and the showing until Roll_anim_close clears both and restarts the count.
 */
#include "items/FlyControl.h"

#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"

namespace game {

void FlyControl::awake() {
    IsOpen = false;
}

void FlyControl::update(float dt) {
    timer += dt;
    if (timer > kShowAfter && !IsOpen) mt::setShown(Fly_obj, true);
    // Untouched, the object stays from 180 to 225 seconds, 45 in all, then the count starts again
    // at 0.
    if (timer > kHideAfter && !IsChoose) {
        mt::setShown(Fly_obj, false);
        timer = 0;
    }
}

void FlyControl::OpenChoose() {
    playSE(world(), "se_corvanet_onepoint08");
    IsChoose = true;
}

void FlyControl::tapped() {
    OpenChoose();
    mt::setShown(Fly_montser, false);
    mt::setShown(Fly_obj, false);
    if (Game_control) Game_control->enabled = false;
    Roll_anim_open();
}

void FlyControl::Roll_anim_open() {
    Rooll_open();
}

void FlyControl::Rooll_open() {
    playSE(world(), "button-3");
    IsOpen = true;
    mt::setShown(Random_Obj, true);
}

void FlyControl::Roll_anim_close() {
    playSE(world(), "se_corvanet_se_switch02");
    IsOpen = false;
    IsChoose = false;
    timer = 0;
    mt::setShown(Fly_montser, true);
}

void FlyControl::fly_close() {
    mt::setShown(Fly_obj, false);
    timer = 0;
    enabled = false;
}

void FlyControl::fly_open() {
    enabled = true;
    timer = 0;
}

} // namespace game

#include "stage/Tech_Control.h"

#include "board/GameControl.h"
#include "items/FlyControl.h"
#include "platform/World.h"
#include "services/AudioControl.h"

namespace game {

void Tech_Control::awake() {
    Game_Stop();
}

void Tech_Control::Game_Stop() {
    if (Game_control) Game_control->enabled = false;
    if (fly_control) fly_control->enabled = false;
}

void Tech_Control::Game_Continue() {
    playSE(world(), "button-3");
    // Under the test mode's instant win the stage is over before play begins.
    if (Game_control && !Game_control->Wake()) return;
    if (fly_control) fly_control->enabled = true;
}

} // namespace game

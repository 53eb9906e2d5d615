/*
 * Runs the splash on two timers: MaskTimer drives each one-second fade and Timer the hold between
 * them. With the default IdleTime the title is loaded after about 1 + 3.5 + 1 = 5.5 seconds,
 * unless ChangeToMain is called sooner.
 */
#include "services/LogoControl.h"

#include "platform/Widgets.h"
#include "platform/World.h"

namespace game {

void LogoControl::start() {
    IsFadeOut = false;
}

void LogoControl::update(float dt) {
    MaskTimer += dt;
    const mt::Color black{0, 0, 0, 1}, clear{0, 0, 0, 0};
    float t = mt::clamp01(MaskTimer);
    if (MaskImage)
        MaskImage->color = IsFadeOut ? mt::lerp(clear, black, t) : mt::lerp(black, clear, t);
    if (MaskTimer < 1) return;
    Timer += dt;
    if (Timer < IdleTime) return;
    if (IsFadeOut) {
        ChangeToMain();
        return;
    }
    IsFadeOut = true;
    // Timer is left at its full value, so once the mask has closed the idle check passes at once
    // and there is no second hold.
    MaskTimer = 0;
}

void LogoControl::ChangeToMain() {
    if (left_) return;
    left_ = true;
    enabled = false;
    world().loadScreen("Title");
}

} // namespace game

#include "stage/Step_control.h"

#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"
#include "stage/PassControl.h"
#include "stage/Score_Control.h"

#include <string>

namespace game {

void Step_control::awake() {
    Step_init();
}

void Step_control::show(int32_t value) {
    if (Step_text) Step_text->setText(std::to_string(value));
}

// The two opening spawns each spend a step: show the count as it will stand after them.
void Step_control::Step_init() {
    show(Cur_target - 2);
}

void Step_control::ReduceStep() {
    --Cur_target;
    if (Cur_target == 0) {
        if (PassStars) PassStars->Loser();
        if (Game_control) Game_control->enabled = false;
    }
    show(Cur_target);
}

void Step_control::AddStep() {
    if (!Score) return;
    ++Cur_target;
    show(Cur_target);
    Score->restautScore();
}

void Step_control::Restore(int32_t value) {
    Cur_target = value;
    show(value);
    if (Score) Score->restautScore();
}

void Step_control::Limit_step_clean() {
    Cur_target = -2;
    // A game started over is measured against the best as it stands now.
    if (Score) Score->Score_init();
}

void Step_control::Close_allstars() {
    if (!PassStars) return;
    mt::setShown(PassStars->ZeroStar, false);
    mt::setShown(PassStars->OneStar, false);
    mt::setShown(PassStars->TwoStars, false);
    mt::setShown(PassStars->ThreeStars, false);
}

void Step_control::Pass_Step() {
    int32_t s = Cur_target;
    mt::Store& store = world().store();
    std::string starKey = key("Stars_", Level);
    // A stored rating outside 0..3 counts as the nearest of them, so a rating earned replaces it.
    Stars_temp = storedRating(store, Level);
    int32_t r = 0;
    if (s < onestar_target) {
        Close_allstars();
        if (PassStars) mt::setShown(PassStars->ZeroStar, true);
    }
    // Each badge earned is shown in turn; only the highest stays.
    if (s >= onestar_target) {
        Close_allstars();
        if (PassStars) {
            mt::setShown(PassStars->OneStar, true);
            PassStars->One_Stars_anim();
        }
        r = 1;
    }
    if (s >= twostar_target) {
        Close_allstars();
        if (PassStars) {
            mt::setShown(PassStars->TwoStars, true);
            PassStars->Two_Stars_anim();
        }
        r = 2;
    }
    if (s >= threestar_target) {
        Close_allstars();
        if (PassStars) {
            mt::setShown(PassStars->ThreeStars, true);
            PassStars->Three_Stars_anim();
        }
        r = 3;
    }
    if (r >= Stars_temp) {
        Stars_temp = r;
        store.setInt(starKey, r);
    }
}

} // namespace game

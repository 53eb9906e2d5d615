#include "stage/PassControl.h"

#include "board/GameControl.h"
#include "items/FlyControl.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/ProgressKeys.h"
#include "stage/Play_Score_Control.h"
#include "stage/Step_control.h"

namespace game {

void PassControl::awake() {
    test_mode();
}

void PassControl::test_mode() {
    if (world().store().getInt("Test_mode") == 1) Winer();
}

void PassControl::GetWin_value(int _value) {
    if (IsTarget) {
        if (_value >= targetvalue) Winer();
        return;
    }
    if (_value <= 0) Winer();
}

void PassControl::Winer() {
    playSE(world(), "Win_sound");
    Stars_Sum = 0;
    if (Game_control) Game_control->enabled = false;
    if (Win_page) Win_page->setActive(true);
    if (Score) {
        Score->ShowCoinsText_Bonus();
        Score->ShowCoinsText();
    }
    if (fly_control) fly_control->fly_close();
    if (Score && Score->IsStory) {
        if (Step) Step->Pass_Step();
    } else if (Step) {
        Step->Close_allstars();
    }
    mt::Store& store = world().store();
    for (int i = 0; i <= 8; ++i) {
        Stars_Cur = store.getInt(key("Stars_", i));
        Stars_Sum += Stars_Cur;
    }
    store.setInt("Stars", Stars_Sum);
    if (Stars_Sum > 20) store.setInt("Pass_level", 19);
    if (store.getInt("Pass_level") < next_open_level_point)
        store.setInt("Pass_level", next_open_level_point);
}

void PassControl::Loser() {
    playSE(world(), "loser");
    if (Lose_page) Lose_page->setActive(true);
    if (Score) Score->ShowCoinsText();
}

void PassControl::popIn(mt::GameObject* badge) {
    if (badge) world().tweens().scaleTo(*badge, {1, 1, 1}, 0.5f);
}

void PassControl::One_Stars_anim() {
    popIn(OneStar);
}
void PassControl::Two_Stars_anim() {
    popIn(TwoStars);
}
void PassControl::Three_Stars_anim() {
    popIn(ThreeStars);
}

} // namespace game

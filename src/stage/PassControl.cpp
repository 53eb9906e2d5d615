#include "stage/PassControl.h"

#include "assault/PoolMonster.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "items/FlyControl.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Counts.h"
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

// The value means two things: with a target of 64, a value of 64 or more wins; without a target, a
// value of 0 or less does.
void PassControl::GetWin_value(int _value) {
    if (IsTarget) {
        if (_value >= targetvalue) Winer();
        return;
    }
    if (_value <= 0) Winer();
}

void PassControl::Winer() {
    // One verdict a stage: a town that falls after a merge reached the target, or a second merge
    // that reaches it, wins nothing more and plays no second jingle.
    if (Decided) return;
    playSE(world(), "Win_sound");
    Decided = true;
    Stars_Sum = 0;
    if (Game_control) Game_control->enabled = false;
    mt::setShown(caveat, false);
    if (Win_page_delay <= 0)
        showWinPage();
    else if (!pagePending_)
        startTask(showWinPageLater());
    if (fly_control) fly_control->fly_close();
    if (Score && Score->IsStory) {
        if (Step) Step->Pass_Step();
    } else if (Step) {
        Step->Close_allstars();
    }
    mt::Store& store = world().store();
    // A stored rating outside 0..3 counts as the nearest of them.
    for (int i = 0; i < campaign.ratedStages; ++i) {
        Stars_Cur = storedRating(store, i);
        Stars_Sum += Stars_Cur;
    }
    store.setInt("Stars", Stars_Sum);
    if (Stars_Sum >= campaign.finalStars) store.setInt("Pass_level", campaign.finalPoint());
    if (store.getInt("Pass_level") < next_open_level_point)
        store.setInt("Pass_level", next_open_level_point);
}

mt::Task PassControl::showWinPageLater() {
    // Set until the wait ends, so a second victory call meanwhile starts no second page.
    pagePending_ = true;
    co_await wait(Win_page_delay);
    pagePending_ = false;
    showWinPage();
}

// The page and its amounts come together, so what it shows is what its buttons pay.
void PassControl::showWinPage() {
    if (Win_page) Win_page->setActive(true);
    if (Score) {
        Score->ShowCoinsText_Bonus();
        Score->ShowCoinsText();
    }
    bool target = targetReached();
    bool rated = Score && Score->IsStory;
    mt::setShown(Target_badge, target);
    mt::setShown(Fallen_badge, !target && !rated);
    // The rating was stored at the victory; its badge grows in as the page is seen.
    for (mt::GameObject* badge : {OneStar, TwoStars, ThreeStars}) {
        // After a delay, Pass_Step has already chosen the badge, so only the active one shrinks
        // and grows again.
        if (!badge || !badge->activeSelf()) continue;
        badge->localScale = {0.3f, 0.3f, 1};
        popIn(badge);
    }
}

bool PassControl::targetReached() const {
    // Reads the board as it stands when the page opens; one tile at or above the target is enough.
    if (!IsTarget || !Game_control) return false;
    for (auto* cell : Game_control->Number_arr)
        if (cell && cell->Num >= targetvalue) return true;
    return false;
}

// A monster already on its way still strikes: the defeat is judged once those blows have landed,
// so a town they fell wins the stage instead, and only one result page ever opens.
void PassControl::Loser() {
    if (settled()) return;
    mt::setShown(caveat, false);
    if (fly_control) fly_control->fly_close();
    if (strikesOnTheirWay() == 0) {
        showLosePage();
        return;
    }
    lossPending_ = true;
    startTask(loseOnceStrikesLand());
}

int PassControl::strikesOnTheirWay() const {
    const PoolMonster* pool = Game_control ? Game_control->Pool_Monster : nullptr;
    return pool ? pool->strikesOnTheirWay() : 0;
}

mt::Task PassControl::loseOnceStrikesLand() {
    const float until = world().time() + kStrikeWait;
    while (!Decided && strikesOnTheirWay() > 0 && world().time() < until)
        co_await wait(0);
    lossPending_ = false;
    if (!Decided) showLosePage();
}

void PassControl::showLosePage() {
    playSE(world(), "loser");
    Decided = true;
    if (Lose_page) Lose_page->setActive(true);
    if (Score) {
        Score->ShowCoinsText();
        Score->ShowLoseReason();
    }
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

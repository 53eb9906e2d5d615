// The judge of a stage: turns a victory or a defeat into the stage's closing sequence.
#pragma once

#include "platform/Behaviour.h"
#include "stage/StageData.h"

#include <cstdint>

namespace mt {
class GameObject;
}

namespace game {

class FlyControl;
class GameControl;
class Play_Score_Control;
class Step_control;

class PassControl : public mt::Component<PassControl> {
  public:
    bool IsTarget = false;
    mt::GameObject* Win_page = nullptr;
    mt::GameObject* Lose_page = nullptr;
    int32_t targetvalue = 0;
    FlyControl* fly_control = nullptr;
    Step_control* Step = nullptr;
    mt::GameObject* ZeroStar = nullptr;
    mt::GameObject* OneStar = nullptr;
    mt::GameObject* TwoStars = nullptr;
    mt::GameObject* ThreeStars = nullptr;
    mt::GameObject* caveat = nullptr;
    GameControl* Game_control = nullptr;
    Play_Score_Control* Score = nullptr;
    int32_t next_open_level_point = 0;
    // The rated stages whose stars add up, and the total that opens the final point.
    Campaign campaign;
    int32_t Stars_Cur = 0;
    int32_t Stars_Sum = 0;
    // Where the stars would be on a stage without a rating: the target reached, or the town
    // felled.
    mt::GameObject* Target_badge = nullptr;
    mt::GameObject* Fallen_badge = nullptr;
    // Seconds between a victory and its page, so the killing blow and the fall are seen.
    float Win_page_delay = 0;
    // Won or lost: nothing may wake the board, warn of the cap or send the bonus again.
    bool Decided = false;
    // Longest a defeat waits for the blows on their way: a march strikes within a second.
    static constexpr float kStrikeWait = 2.0f;

    void awake() override;
    void test_mode();
    void GetWin_value(int _value);
    void Winer();
    void Loser();
    void One_Stars_anim();
    void Two_Stars_anim();
    void Three_Stars_anim();
    // Decided, or a defeat waiting for the strikes on their way: the board stays asleep.
    bool settled() const { return Decided || lossPending_; }

  private:
    void popIn(mt::GameObject* badge);
    mt::Task showWinPageLater();
    void showWinPage();
    bool targetReached() const;
    int strikesOnTheirWay() const;
    mt::Task loseOnceStrikesLand();
    void showLosePage();

    bool pagePending_ = false;
    bool lossPending_ = false;
};

} // namespace game

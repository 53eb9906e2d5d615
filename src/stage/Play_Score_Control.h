// The result page of a stage: fills in the coins, pays them (plain or with a bonus) and leads on.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <string>

namespace mt {
class GameObject;
class TextLabel;
} // namespace mt

namespace game {

class Coin_Control;
class GameControl;
class PassControl;
class Score_Control;

class Play_Score_Control : public mt::Component<Play_Score_Control> {
  public:
    GameControl* Game_Control = nullptr;
    Coin_Control* Coins = nullptr;
    PassControl* pass_control = nullptr;
    int32_t Cur_Story = 0;
    mt::TextLabel* CoinsBonusText = nullptr;
    mt::TextLabel* CoinsText = nullptr;
    mt::TextLabel* multiple = nullptr;
    mt::TextLabel* LoseCoinsText = nullptr;
    // What the stage already paid into the purse as it was played (merges, steps, prizes), on
    // the win page and on the loss page: told apart from the coins the page's buttons pay.
    mt::TextLabel* PaidText = nullptr;
    mt::TextLabel* LosePaidText = nullptr;
    float Max_Story = 0;
    bool IsStory = false;
    int32_t random_temp = 0;
    int32_t sum_temp = 0;
    // The loss page's line on why the stage was lost.
    mt::TextLabel* Lose_hint = nullptr;
    // The endless mode's end page: steps of this game, the best, and a record badge.
    Score_Control* Best = nullptr;
    mt::TextLabel* StepsText = nullptr;
    mt::TextLabel* BestText = nullptr;
    mt::GameObject* NewRecord = nullptr;

    void ShowCoinsText();
    void ShowCoinsText_Bonus();
    void ShowCoins();
    void Win_AddCoins();
    void Win_AddCoins_Bonus();
    void Lose_AddCoins();
    void win_back_main();
    void back_main();
    void back_title();
    void Story_GO_EndC();
    void Story_init();
    // Fills in why the stage was lost, or the endless game's score.
    void ShowLoseReason();
    std::string advice(bool boardFull) const;

  private:
    int32_t stageCoins() const;
};

} // namespace game

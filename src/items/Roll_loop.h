// The roulette panel: the scrolling strip, the roll button's look, the spin and the payment.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mt {
class Animator;
class Button;
class GameObject;
class Sprite;
class TextLabel;
struct Picture;
} // namespace mt

namespace game {

class Coin_Control;
class FlyControl;
class GameControl;
class Item_Display;
class RandomHelperDemo;

class Roll_loop : public mt::Component<Roll_loop> {
  public:
    static constexpr int kCoinPrize = 1000;

    float mSpeed = 20;
    mt::GameObject* Roll_imge = nullptr;
    mt::Sprite* Roll_Bonus = nullptr;
    const mt::Picture* check_0 = nullptr;
    const mt::Picture* check_down = nullptr;
    mt::Animator* Roll_anim = nullptr;
    std::vector<mt::GameObject*> Roll_arr;
    RandomHelperDemo* Random_data = nullptr;
    mt::GameObject* roll_click = nullptr;
    Item_Display* Item = nullptr;
    Coin_Control* Coin = nullptr;
    int32_t late_get_index = 0;
    // The words on the prize banner: what this roll won.
    mt::TextLabel* Roll_prize_text = nullptr;
    // Locked, and the close hidden, from a roll until the panel closes.
    mt::Button* Roll_button = nullptr;
    mt::GameObject* Roll_close_x = nullptr;
    // The board sleeps while the panel is up; the bonus that opened it waits for it to close.
    GameControl* Game_control = nullptr;
    FlyControl* fly_control = nullptr;

    // Puts what prize `k` pays on the banner; a prize that pays nothing leaves it alone.
    void showPrize(int k);

    void awake() override;
    void update(float dt) override;
    void anim_close();
    void Roll_close();
    void roll_start();
    void check_roll();
    void Roll_init(RandomHelperDemo* _index);
    // One roll a bonus: draws a prize and spins to it, with the button and the close locked.
    void rollOnce();
    // Either way out: the panel as it opened, the bonus's timer afresh and the board awake.
    void closePanel();

  private:
    mt::Task releaseButton();
    mt::Task pay();
};

} // namespace game

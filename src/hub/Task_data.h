// One task of the list: its goal and count, its progress bar and its reward button.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <string>

namespace mt {
class Button;
class Slider;
class Sprite;
class TextLabel;
struct Picture;
} // namespace mt

namespace game {

class Coin_Control;

class Task_data : public mt::Component<Task_data> {
  public:
    int32_t id = 0, type = 0, target = 0, cur = 0;
    std::string info;
    bool IsReset = false;
    int32_t TaskCoins = 0;
    mt::Button* Get_TaskButton = nullptr;
    mt::Slider* Slider_bar = nullptr;
    Coin_Control* Coin_system = nullptr;
    mt::Sprite* Task_icon = nullptr;
    const mt::Picture* Task_ok = nullptr;
    const mt::Picture* Task_normal = nullptr;
    mt::TextLabel* get_after_text = nullptr;

    void awake() override;
    void Task_data_init();
    void save();
    void showRate();
    float getRate() const;
    bool check_cur() const;
    void addcurvalue();
    void Times_Reset();
    void Button_close();
    void Button_open();
    void get_bonus();
};

} // namespace game

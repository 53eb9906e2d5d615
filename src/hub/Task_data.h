// One task of the list: its count in the store, and the bar, icon and collect button that show it.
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
    int32_t id = 0;
    int32_t type = 0;
    int32_t target = 1;
    int32_t cur = 0;  // -1: collected for good
    std::string info; // the ID of its words in the language table
    bool IsReset = false;
    int32_t TaskCoins = 0;
    // The display parts: a play screen counts without any of them.
    mt::Button* Get_TaskButton = nullptr;
    mt::Slider* Slider_bar = nullptr;
    Coin_Control* Coin_system = nullptr;
    mt::Sprite* Task_icon = nullptr;
    const mt::Picture* Task_ok = nullptr;
    const mt::Picture* Task_normal = nullptr;
    mt::TextLabel* get_after_text = nullptr;
    // The count in figures beside the bar ("4 / 10"), blank once collected for good.
    mt::TextLabel* Rate_text = nullptr;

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

    void remap(const mt::CloneMap& map) override;

  private:
    // "Task<id>", made once per id: counting on a play screen builds no strings.
    const std::string& storeKey();
    std::string key_;
    int32_t keyId_ = -1;
};

} // namespace game

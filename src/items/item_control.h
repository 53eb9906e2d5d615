// The item shop panel: the four items' counts, descriptions and buy buttons.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class Button;
class TextLabel;
} // namespace mt

namespace game {

class Coin_Control;

class item_control : public mt::Component<item_control> {
  public:
    // Coins for items A to D in index order. The button limits in Item_InIt are written out
    // separately and must be changed along with these.
    static constexpr int kPrice[4] = {3000, 3000, 5000, 10000};

    mt::TextLabel* ItemA_text = nullptr;
    mt::TextLabel* ItemB_text = nullptr;
    mt::TextLabel* ItemC_text = nullptr;
    mt::TextLabel* ItemD_text = nullptr;
    mt::TextLabel* Item_title = nullptr;
    mt::TextLabel* Item_info = nullptr;
    Coin_Control* Coin_system = nullptr;
    mt::Button* Buy_A = nullptr;
    mt::Button* Buy_B = nullptr;
    mt::Button* Buy_C = nullptr;
    mt::Button* Buy_D = nullptr;

    void awake() override;
    void Item_InIt();
    void itemA_data();
    void itemB_data();
    void itemC_data();
    void itemD_data();
    // _value is how many items one purchase adds; the price is charged once and not multiplied by
    // it.
    void AdditemA(int _value);
    void AdditemB(int _value);
    void AdditemC(int _value);
    void AdditemD(int _value);

  private:
    void describe(int index);
    void buy(int index, int amount);
    // The index must be 0 to 3, as it is not checked; the result is null when that label is not
    // set.
    mt::TextLabel* countLabel(int index) const;
};

} // namespace game

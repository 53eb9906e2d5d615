// One button of the cell-picking overlay, over one board cell.
#pragma once

#include "platform/Behaviour.h"

namespace game {

class GameNumber;
class Item_features;
class NumberDisplay;

class Item_button : public mt::Component<Item_button> {
  public:
    Item_features* m_Item_features = nullptr;
    GameNumber* m_Num = nullptr;
    NumberDisplay* m_Display = nullptr;

    void init(Item_features* abc, GameNumber* _num, NumberDisplay* _dis);
    void onclick();
    void Number_Destroy();
};

} // namespace game

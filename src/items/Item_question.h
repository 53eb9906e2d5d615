// The confirmation panel of an item: stops the board and asks before the item is spent.
#pragma once

#include "platform/Behaviour.h"

#include <array>
#include <cstdint>

namespace mt {
class GameObject;
class Sprite;
class TextLabel;
struct Picture;
} // namespace mt

namespace game {

class Item_Display;
class Item_features;

class Item_question : public mt::Component<Item_question> {
  public:
    mt::TextLabel* item_info = nullptr;
    Item_features* item_Features = nullptr;
    Item_Display* item = nullptr;
    std::array<mt::GameObject*, 4> ItemShow_arr{};
    int32_t cur_index = 0;
    // The header and the line under it: which item is asked about and what it does.
    mt::TextLabel* ItemQuestion_title = nullptr;
    mt::Sprite* ItemQuestion_icon = nullptr;
    mt::TextLabel* ItemQuestion_desc = nullptr;
    std::array<const mt::Picture*, 4> ItemQuestion_pictures{}; // the item buttons' pictures

    void ItemQuestion_info(int _value);
    void ItemQuestion_yes();
    void Game_contuine();
    void Itme_show();
};

} // namespace game

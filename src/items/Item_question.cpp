#include "items/Item_question.h"

#include "items/ItemNames.h"
#include "items/Item_Display.h"
#include "items/Item_features.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/UILanguage.h"

#include <string>

namespace game {

void Item_question::ItemQuestion_info(int _value) {
    playSE(world(), "button-3");
    if (item_Features) item_Features->Game_stop();
    cur_index = _value;
    if (_value < 0 || _value >= 4) return;
    const std::string n = std::to_string(_value);
    // The question, and under the item's name one line (short enough for the panel) on its use.
    UILanguage::Say(item_info, "item_question_" + n);
    UILanguage::Say(ItemQuestion_title, itemNameID(_value));
    UILanguage::Say(ItemQuestion_desc, "item_use_" + n);
    if (ItemQuestion_icon && ItemQuestion_pictures[_value])
        ItemQuestion_icon->setPicture(ItemQuestion_pictures[_value]);
}

void Item_question::ItemQuestion_yes() {
    if (!item_Features || !item) return;
    // An item with no count to spend does nothing; the board goes on.
    if (cur_index >= 0 && cur_index < 4 && !item->canSpend(cur_index)) {
        item_Features->Game_Continue();
        return;
    }
    switch (cur_index) {
    case 0:
        item_Features->Item_Undo();
        item->ReduceItem_A();
        break;
    case 1:
        item_Features->item_mode = 2;
        item_Features->open();
        item->ReduceItem_B();
        break;
    case 2:
        item_Features->item_mode = 1;
        item_Features->open();
        item->ReduceItem_C();
        break;
    case 3:
        if (item_Features->Box()) item->ReduceItem_D();
        break;
    default:
        break;
    }
}

void Item_question::Game_contuine() {
    playSE(world(), "se_corvanet_se_switch02");
    if (item_Features) item_Features->Game_Continue();
}

void Item_question::Itme_show() {
    playSE(world(), "good");
    if (cur_index < 0 || cur_index >= 4) return;
    // The newest use takes the stage at once: no picture of an earlier use stays under it, and
    // no earlier tween of its own picture cuts it short.
    for (int i = 0; i < 4; ++i) {
        if (!ItemShow_arr[i]) continue;
        world().tweens().kill(ItemShow_arr[i]);
        ItemShow_arr[i]->setActive(i == cur_index);
    }
}

} // namespace game

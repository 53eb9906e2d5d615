#include "items/Item_question.h"

#include "items/Item_Display.h"
#include "items/Item_features.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"

namespace game {

namespace {

constexpr const char* kQuestions[4] = {
    "是否要使用時光回朔這個道具？",
    "是否要使用移形換位這個道具？\n需點擊兩個要交換的方格！",
    "是否要使用強力炸彈這個道具？\n請指定一個方塊內的魔物！",
    "是否要使用潘朵拉的盒子這個道具？\n有1/2的機率好運降臨！",
};

} // namespace

void Item_question::ItemQuestion_info(int _value) {
    playSE(world(), "button-3");
    if (item_Features) item_Features->Game_stop();
    cur_index = _value;
    if (_value >= 0 && _value < 4 && item_info) item_info->setText(kQuestions[_value]);
}

void Item_question::ItemQuestion_yes() {
    if (!item_Features || !item) return;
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
        item_Features->Box();
        item->ReduceItem_D();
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
    if (cur_index >= 0 && cur_index < 4 && ItemShow_arr[cur_index])
        ItemShow_arr[cur_index]->setActive(true);
}

} // namespace game

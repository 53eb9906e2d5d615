#include "items/Item_question.h"

#include "items/ItemNames.h"
#include "items/Item_Display.h"
#include "items/Item_features.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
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

// One line each, short enough for the panel.
constexpr const char* kUses[4] = {
    "回復上一個步驟",
    "交換兩個在方格內的魔物",
    "銷毀一個在方格內的魔物",
    "全部重新洗牌，或幫一個魔物升級",
};

} // namespace

void Item_question::ItemQuestion_info(int _value) {
    playSE(world(), "button-3");
    if (item_Features) item_Features->Game_stop();
    cur_index = _value;
    if (_value < 0 || _value >= 4) return;
    if (item_info) item_info->setText(kQuestions[_value]);
    if (ItemQuestion_title) ItemQuestion_title->setText(kItemNames[_value]);
    if (ItemQuestion_desc) ItemQuestion_desc->setText(kUses[_value]);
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

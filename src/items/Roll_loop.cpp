/*
 * Runs a roulette spin from the button press to the prize. rollOnce locks the panel, has a prize
 * drawn and calls Roll_init, which starts that prize's clip and the pay task. After a wait, pay
 * shows the banner and credits the prize kept in late_get_index. closePanel restores the idle look
 * and unlocks the controls.
 */
#include "items/Roll_loop.h"

#include "board/GameControl.h"
#include "items/FlyControl.h"
#include "items/ItemNames.h"
#include "items/Item_Display.h"
#include "items/RandomHelperDemo.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Coin_Control.h"
#include "services/UILanguage.h"

#include <string>

namespace game {

void Roll_loop::awake() {
    anim_close();
}

void Roll_loop::update(float dt) {
    if (!Roll_imge) return;
    Roll_imge->localPosition.y -= mSpeed * dt;
    // Endless: the strip wraps from below the panel back above it.
    if (Roll_imge->worldPosition().y > -6) return;
    // The strip moves in local space but wraps in world space, so it returns to the panel's own x
    // and z wherever the panel stands.
    mt::Vec3 home = gameObject().worldPosition();
    Roll_imge->setWorldPosition({home.x, 7, home.z});
}

void Roll_loop::anim_close() {
    if (Roll_anim) Roll_anim->enabled = false;
    if (roll_click) roll_click->setActive(false);
    // Everything is hidden before entry 0 is shown, since the reverse order would hide entry 0
    // too.
    Roll_close();
    roll_start();
}

void Roll_loop::Roll_close() {
    for (auto* h : Roll_arr)
        if (h) h->setActive(false);
}

void Roll_loop::roll_start() {
    if (!Roll_arr.empty() && Roll_arr[0]) Roll_arr[0]->setActive(true);
}

void Roll_loop::check_roll() {
    playSE(world(), "pic_click");
    if (Roll_Bonus) Roll_Bonus->setPicture(check_down);
    startTask(releaseButton());
}

mt::Task Roll_loop::releaseButton() {
    co_await wait(0.3f);
    if (Roll_Bonus) Roll_Bonus->setPicture(check_0);
}

void Roll_loop::Roll_init(RandomHelperDemo* _index) {
    if (Roll_anim) Roll_anim->enabled = true;
    Roll_close();
    // With no draw to read, nothing is lit and no payment starts.
    if (!_index || _index->temp.empty()) return;
    int k = _index->temp.front().Index;
    if (k >= 0 && k < static_cast<int>(Roll_arr.size()) && Roll_arr[k])
        Roll_arr[k]->setActive(true);
    if (Roll_anim) Roll_anim->play("Roll_anim_" + std::to_string(k));
    // Stored before the task starts, because pay reads it again after its wait.
    late_get_index = k;
    startTask(pay());
}

void Roll_loop::rollOnce() {
    if (Roll_button) Roll_button->setInteractable(false);
    mt::setShown(Roll_close_x, false);
    check_roll();
    // The draw comes first: Roll_init takes the prize from the front of temp.
    if (Random_data) Random_data->Random_data();
    Roll_init(Random_data);
}

void Roll_loop::closePanel() {
    if (fly_control) fly_control->Roll_anim_close();
    anim_close();
    gameObject().setActive(false);
    if (Roll_button) Roll_button->setInteractable(true);
    mt::setShown(Roll_close_x, true);
    if (Game_control) Game_control->Wake();
}

void Roll_loop::showPrize(int k) {
    if (k == 0) UILanguage::Say(Roll_prize_text, "roulette_prize_coins", {kCoinPrize});
    // Item prizes start at 1 but item names at 0, so prize 3 takes the name of item 2.
    if (k >= 1 && k <= 4)
        UILanguage::Say(Roll_prize_text, "roulette_prize_item", {TextArg::ID(itemNameID(k - 1))});
}

mt::Task Roll_loop::pay() {
    playSE(world(), "good");
    co_await wait(2.0f);
    showPrize(late_get_index);
    if (roll_click) roll_click->setActive(true);
    // These cases must match the order of the prize names in RouletteData.cpp and the banner's
    // numbering in showPrize.
    switch (late_get_index) {
    case 0:
        if (Coin) Coin->AddCoins(kCoinPrize);
        break;
    case 1:
        if (Item) Item->Add_item_A();
        break;
    case 2:
        if (Item) Item->Add_item_B();
        break;
    case 3:
        if (Item) Item->Add_item_C();
        break;
    case 4:
        if (Item) Item->Add_item_D();
        break;
    default:
        break;
    }
}

} // namespace game

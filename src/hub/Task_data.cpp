/*
 * Keeps a task's count in step between memory, the store and its widgets. Task_data_init loads the
 * count and draws it, addcurvalue raises and saves it without drawing, and get_bonus pays out and
 * closes or restarts the task. A count of -1 marks a task collected for good, and counting leaves
 * it untouched.
 */
#include "hub/Task_data.h"

#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Coin_Control.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"
#include "services/UILanguage.h"

namespace game {

const std::string& Task_data::storeKey() {
    if (keyId_ != id || key_.empty()) {
        key_ = key("Task", id);
        keyId_ = id;
    }
    return key_;
}

void Task_data::Task_data_init() {
    cur = world().store().getInt(storeKey());
    showRate();
    if (cur < target || cur == -1) {
        Button_close();
        return;
    }
    Button_open();
    if (Task_icon && Task_ok) Task_icon->setPicture(Task_ok);
}

void Task_data::save() {
    world().store().setInt(storeKey(), cur);
}

void Task_data::showRate() {
    if (cur == -1) {
        if (Slider_bar) Slider_bar->setValue(1);
        UILanguage::Say(get_after_text, "task_collected");
        if (Rate_text) Rate_text->setText("");
        return;
    }
    if (Slider_bar) Slider_bar->setValue(getRate());
    if (Rate_text) Rate_text->setText(std::to_string(cur) + " / " + std::to_string(target));
}

float Task_data::getRate() const {
    // Both sides are cast first, as whole-number division would turn 4 of 10 into 0 instead of
    // 0.4; target must not be 0.
    return static_cast<float>(cur) / static_cast<float>(target);
}

bool Task_data::check_cur() const {
    return cur >= target;
}

void Task_data::addcurvalue() {
    if (cur == -1) return;
    // The sum is made in 64 bits, since one more than the largest int32_t would overflow before
    // saturated could see it.
    cur = saturated(int64_t(cur) + 1);
    save();
}

void Task_data::Times_Reset() {
    cur = 0;
    save();
}

void Task_data::Button_close() {
    if (Get_TaskButton) Get_TaskButton->setInteractable(false);
}

void Task_data::Button_open() {
    if (Get_TaskButton) Get_TaskButton->setInteractable(true);
}

void Task_data::get_bonus() {
    playSE(world(), "getcoins");
    if (Coin_system) Coin_system->AddCoins(TaskCoins);
    // A repeatable task keeps nothing beyond its target: 130 of 100 starts again at 0.
    cur = IsReset ? 0 : -1;
    // Must come before Task_data_init below, which reads the count back from the store: unsaved,
    // the old full count would return and open the button again.
    save();
    showRate();
    Button_close();
    if (Task_icon && Task_normal) Task_icon->setPicture(Task_normal);
    Task_data_init();
}

void Task_data::remap(const mt::CloneMap& map) {
    mt::remapRef(Get_TaskButton, map);
    mt::remapRef(Slider_bar, map);
    mt::remapRef(Coin_system, map);
    mt::remapRef(Task_icon, map);
    mt::remapRef(get_after_text, map);
    mt::remapRef(Rate_text, map);
}

} // namespace game

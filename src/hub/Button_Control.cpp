#include "hub/Button_Control.h"

#include "assault/MonsterArr.h"
#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "hub/M_button.h"
#include "hub/Main_level_control.h"
#include "hub/Star_control.h"
#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"
#include "services/UILanguage.h"

#include <algorithm>
#include <string>

namespace game {

void Button_Control::awake() {
    MonsterUnlock();
    if (StarControl) StarControl->Map_stars_init();
    Scan_star();
    for (int i = 0; i < kMonsterKinds; ++i) {
        M_button* b = Button_arr[i];
        Monster_attack* k = kind(i);
        if (!b || !k) continue;
        b->init(Lock, LockOn, k->Icon, k, this);
        b->SetStatus(k->M_Status);
        b->icon_shake();
    }
    Moster_icon_init();
    Moster_task();
    Point_at_ready();
}

Monster_attack* Button_Control::kind(int i) const {
    return M_date ? M_date->M_array[i] : nullptr;
}

bool Button_Control::storedUnlock(int i) const {
    return world().store().getInt(key("MonsterUnlock_", i)) == 1;
}

void Button_Control::showIcon(const mt::Picture* picture) {
    if (Monster_icon && picture) Monster_icon->setPicture(picture);
}

void Button_Control::MonsterUnlock() {
    for (int i = 0; i < kMonsterKinds; ++i) {
        Monster_attack* k = kind(i);
        if (!k || !storedUnlock(i)) continue;
        k->M_Status = 2;
        showIcon(Icon_normal);
    }
}

void Button_Control::Scan_star() {
    if (!M_date) return;
    int stars = world().store().getInt("Stars");
    for (auto* k : M_date->M_array)
        if (k) k->Tryunlock(stars);
}

void Button_Control::Moster_icon_init() {
    for (auto* b : Button_arr)
        if (b && b->m_Status == 1) {
            showIcon(Icon_readyunlock);
            return;
        }
}

void Button_Control::Point_at_ready() {
    bool ready = std::any_of(Button_arr.begin(), Button_arr.end(),
                             [](const M_button* b) { return b && b->m_Status == 1; });
    UILanguage::Say(Grid_hint, ready ? "monster_grid_hint_ready" : "monster_grid_hint");
    if (Ready_pointer) Ready_pointer->setActive(ready && world().store().getInt("Pass_level") >= 1);
    Show_upgrade_sign();
}

void Button_Control::start() {
    levelsKnown_ = true;
    Show_upgrade_sign();
}

void Button_Control::Show_upgrade_sign() {
    if (!levelsKnown_) return;
    // From the store: the kinds read their own levels only once the page first opens.
    mt::setShown(Upgrade_sign, Monster_attack::upgradeAffordable(world().store()));
}

void Button_Control::Moster_task() {
    // A task whose reward was collected stays at -1; the others count from scratch. The
    // stored count decides, not the one in memory: the list may not have loaded it yet.
    for (Task_data* t : {Task_6, Task_7, Task_8})
        if (t) t->cur = world().store().getInt(key("Task", t->id)) == -1 ? -1 : 0;
    for (auto* b : Button_arr) {
        if (!b || b->m_Status != 2 || !Task) continue;
        for (int index : {6, 7, 8})
            Task->AddCurValue(index);
    }
    for (Task_data* t : {Task_6, Task_7, Task_8})
        if (t) t->save();
}

void Button_Control::Reset() {
    for (int i = 0; i < kMonsterKinds; ++i) {
        Monster_attack* k = kind(i);
        if (!k) continue;
        if (Button_arr[i]) Button_arr[i]->SetStatus(k->M_Status);
        if (!storedUnlock(i)) continue;
        k->M_Status = 2;
        showIcon(Icon_normal);
    }
}

void Button_Control::Select(Monster_attack* _data) {
    if (!_data) return;
    if (_data->M_Status == 1) {
        playSE(world(), "shine_getMonster");
        world().log().write("播放昭幻動畫" + std::to_string(_data->id));
        if (M_date) M_date->anim_show(_data->id);
        _data->M_Status = 2;
        // Stored before the buttons are redone, so the entry icon turns to the unlocked look
        // with the very first summon, not only when another kind had been unlocked before.
        world().store().setInt(key("MonsterUnlock_", _data->id), 1);
        Reset();
        Moster_task();
        if (Task) Task->Task_init();
        Point_at_ready();
    }
    if (InfoDisplay) InfoDisplay->setdata(_data);
}

} // namespace game

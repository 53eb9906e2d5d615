/*
 * Gives each kind present its stored level on waking, then shows one standing picture or summon
 * animation at a time, hiding the whole row before revealing the chosen one.
 */
#include "assault/MonsterArr.h"

#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/Counts.h"

namespace game {

void MonsterArr::awake() {
    for (int i = 0; i < kMonsterKinds; ++i)
        if (M_array[i]) M_array[i]->setlevel(storedLevel(world().store(), i));
}

void MonsterArr::clean() {
    for (auto* obj : M_stay_array)
        mt::setShown(obj, false);
}

void MonsterArr::show(int _index) {
    clean();
    if (_index >= 0 && _index < kMonsterKinds) mt::setShown(M_stay_array[_index], true);
}

void MonsterArr::anim_clean() {
    mt::setShown(call_display, false);
    mt::setShown(Mask_call_system, true);
    for (auto* obj : M_anim)
        mt::setShown(obj, false);
}

// An index outside the kinds still opens the display and the mask, with no animation shown.
void MonsterArr::anim_show(int _index) {
    anim_clean();
    mt::setShown(call_display, true);
    if (_index >= 0 && _index < kMonsterKinds) mt::setShown(M_anim[_index], true);
    startTask(close_all());
}

mt::Task MonsterArr::close_all() {
    co_await wait(3.0f);
    anim_clean();
    // Has to come after anim_clean, which turns the mask on.
    mt::setShown(Mask_call_system, false);
}

} // namespace game

#include "assault/Dis_atk.h"

#include "assault/PoolDisAtk.h"
#include "assault/Town_dis_text.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

void Dis_atk::awake() {
    m_dis = world().findObjectOfType<PoolDisAtk>();
    LimitGameMode = world().store().getInt("Limit_game");
}

void Dis_atk::Display_Mattack(int value) {
    if (!m_dis) return;
    // The endless mode's town is not worn down by numbers: every strike reads -1 there.
    int shown = LimitGameMode == 1 ? 1 : value;
    New_text = m_dis->getDisAtk();
    if (!New_text) return;
    New_text->Text_init(shown);
    New_text->gameObject().setParent(TwonParent, false);
    New_text->gameObject().localPosition = kNumberStart;
}

} // namespace game

#include "assault/Dis_atk.h"

#include "assault/PoolDisAtk.h"
#include "assault/Town_dis_text.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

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
    // Across, the start and the landing lean the same way; up and down they stray at random.
    float across = nextAcross();
    mt::Random& r = world().effectRandom();
    New_text->Jump_end = Town_dis_text::kJumpEnd +
                         mt::Vec3{kLandingSpread.x * across, r.spread(kLandingSpread.y), 0};
    New_text->Jump_height = Town_dis_text::kJumpHeight + r.spread(kHeightSpread);
    New_text->Text_init(shown);
    New_text->gameObject().setParent(TwonParent, false);
    New_text->gameObject().localPosition =
        kNumberStart + mt::Vec3{kStartSpread.x * across, r.spread(kStartSpread.y), 0};
}

float Dis_atk::nextAcross() {
    float share = Last_throw + kThrowStep + world().effectRandom().spread(kThrowJitter);
    Last_throw = share - std::floor(share);
    return Last_throw * 2 - 1;
}

} // namespace game

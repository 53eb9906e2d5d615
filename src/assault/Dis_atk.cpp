#include "assault/Dis_atk.h"

#include "assault/PoolDisAtk.h"
#include "assault/Town_dis_text.h"
#include "assault/tower_control.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// The characters a number shows: its minus and its digits.
int charactersOf(int shown) {
    return static_cast<int>(std::to_string(shown).size()) + 1;
}

} // namespace

void Dis_atk::awake() {
    m_dis = world().findObjectOfType<PoolDisAtk>();
    LimitGameMode = world().store().getInt("Limit_game");
    if (TwonParent) Town = TwonParent->get<tower_control>();
}

mt::Vec2 Dis_atk::halfExtent(int characters, float size) const {
    float font = Atk_txt && Atk_txt->text_create ? Atk_txt->text_create->fontSize : 0;
    return {font * size * (kGlyphWidth * static_cast<float>(characters)) / 2,
            font * size * kLineHeight / 2};
}

void Dis_atk::Display_Mattack(int value) {
    if (!m_dis) return;
    // The endless mode's town is not worn down by numbers: every strike reads -1 there.
    int shown = LimitGameMode == 1 ? 1 : value;
    // A quarter of the town's health or more is a heavy blow, and so is the blow that fells it.
    bool heavy = Town && Town->MaxHP > 0 &&
                 (static_cast<float>(value) * 4 >= Town->MaxHP ||
                  (Town->nowHP > 0 && static_cast<float>(value) >= Town->nowHP));
    mt::Vec2 half =
        halfExtent(charactersOf(shown), heavy ? Town_dis_text::kHeavySize : Town_dis_text::kSize);
    mt::Vec3 at = placeFor(half);
    New_text = m_dis->getDisAtk();
    if (!New_text) return;
    New_text->gameObject().setParent(TwonParent, false);
    New_text->Text_init(shown, at, heavy);
}

mt::Vec3 Dis_atk::placeFor(mt::Vec2 half) const {
    mt::Random& r = world().effectRandom();
    mt::Vec3 stray{r.spread(kJitter.x), r.spread(kJitter.y), 0};
    mt::Vec3 best = kPlaces[0] + stray;
    float bestClear = -1e9f;
    for (const mt::Vec3& place : kPlaces) {
        mt::Vec3 at = place + stray;
        float clear = clearance(at, half);
        if (clear >= kGap) return at;
        if (clear > bestClear) {
            bestClear = clear;
            best = at;
        }
    }
    return best;
}

float Dis_atk::clearance(mt::Vec3 at, mt::Vec2 half) const {
    float nearest = clearOfScreen(at, half);
    for (const Town_dis_text* n : m_dis->DisAtk_Pool) {
        if (!n->gameObject().activeSelf() || !n->text_create) continue;
        mt::Vec2 other = halfExtent(static_cast<int>(n->text_create->text().size()), n->Size);
        mt::Vec3 q = n->gameObject().localPosition;
        // Numbers in the air rise with it: only where they stand now counts.
        float apart = std::max(std::abs(q.x - at.x) - half.x - other.x,
                               std::abs(q.y - at.y) - half.y - other.y);
        nearest = std::min(nearest, apart);
    }
    return nearest;
}

float Dis_atk::clearOfScreen(mt::Vec3 at, mt::Vec2 half) const {
    // The way up it rises while still read, from its start.
    mt::Vec3 p = TwonParent ? TwonParent->worldPosition() + at : at;
    float bottom = p.y - half.y,
          top = p.y + half.y + Town_dis_text::kRise * Town_dis_text::kFadeFrom;
    const mt::Camera& cam = world().camera();
    const float halfH = cam.safeHalfExtent().y, halfW = cam.safeHalfExtent().x;
    float nearest = std::min({halfW - std::abs(p.x) - half.x, halfH - top, bottom + halfH});
    for (const mt::Sprite* sprite : Keep_clear) {
        if (!sprite || !sprite->gameObject().activeInHierarchy()) continue;
        mt::Vec3 c = sprite->gameObject().worldPosition(), s = sprite->gameObject().worldScale();
        mt::Vec2 size = sprite->size();
        float hw = size.x * std::abs(s.x) / 2, hh = size.y * std::abs(s.y) / 2;
        float apart =
            std::max({std::abs(c.x - p.x) - hw - half.x, bottom - (c.y + hh), (c.y - hh) - top});
        nearest = std::min(nearest, apart);
    }
    return nearest;
}

} // namespace game

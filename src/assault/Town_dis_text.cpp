/*
 * Plays one damage number from Text_init until its life runs out, working out size, height and
 * fade from Age at each update.
 */
#include "assault/Town_dis_text.h"

#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Widgets.h"

#include <string>

namespace game {

namespace {

// From nothing past its size to its size: a quick swell, then a settle.
float popScale(float age) {
    // The swell takes the first 0.4 of the pop, reaching 1.3 at 0.088 s, and the settle takes the
    // rest, back to 1 at 0.22 s.
    float t = age / Town_dis_text::kPopTime;
    if (t >= 1) return 1;
    if (t < 0.4f) return Town_dis_text::kPopPeak * t / 0.4f;
    return mt::lerp(Town_dis_text::kPopPeak, 1, (t - 0.4f) / 0.6f);
}

} // namespace

void Town_dis_text::Text_init(int _value, mt::Vec3 start, bool heavy) {
    Size = heavy ? kHeavySize : kSize;
    // Both colours have alpha 1, which also undoes the fade left by a reused number's last run.
    if (text_create) text_create->color = heavy ? kHeavyColor : kColor;
    text_hurt(_value);
    Start = start;
    Age = 0;
    gameObject().localPosition = start;
    gameObject().localScale = {0, 0, 1};
    enabled = true;
}

void Town_dis_text::text_hurt(int _value) {
    if (text_create) text_create->setText(mt::cat({"-", std::to_string(_value)}));
}

void Town_dis_text::update(float dt) {
    Age += dt;
    if (Age >= kLife) {
        clean();
        return;
    }
    float s = Size * popScale(Age);
    gameObject().localScale = {s, s, 1};
    gameObject().localPosition = Start + mt::Vec3{0, kRise * Age, 0};
    // Clamped to 1 up to age 0.85; at 1.075 it is 0.225 / 0.45 = 0.5.
    if (text_create) text_create->color.a = mt::clamp01((kLife - Age) / (kLife - kFadeFrom));
}

void Town_dis_text::clean() {
    gameObject().setActive(false);
}

} // namespace game

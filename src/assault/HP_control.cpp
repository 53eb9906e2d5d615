/*
 * Moves the bar to its new share at once and lets the chunk follow. A drop in updateHPbar starts
 * both timers and enables the component; update then runs the jolt and the hold side by side,
 * drains the chunk and switches itself off once both are done. It reads both images unchecked, as
 * updateHPbar enables it only when both are set.
 */
#include "assault/HP_control.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void HP_control::awake() {
    scale_ = gameObject().localScale;
    enabled = false;
}

void HP_control::updateHPbar(float value) {
    if (!HPbar) return;
    HPbar->fillAmount = value;
    if (!HPchunk) return;
    // A bar that fills again (the endless mode's restart) takes its chunk along at once.
    if (value >= HPchunk->fillAmount) {
        HPchunk->fillAmount = value;
        return;
    }
    hold_ = kChunkHold;
    jolt_ = kJoltTime;
    enabled = true;
}

void HP_control::update(float dt) {
    jolt_ = std::max(0.0f, jolt_ - dt);
    float grow = 1 + kJolt * jolt_ / kJoltTime;
    gameObject().localScale = {scale_.x * grow, scale_.y * grow, scale_.z};
    if (hold_ > 0) {
        hold_ -= dt;
        return;
    }
    // The bar takes its share unclamped, so a blow past zero leaves it negative; the chunk stops
    // at 0.
    float target = std::max(HPbar->fillAmount, 0.0f);
    HPchunk->fillAmount = std::max(target, HPchunk->fillAmount - kChunkDrain * dt);
    if (HPchunk->fillAmount <= target && jolt_ <= 0) enabled = false;
}

void HP_control::updateHPtext(float nowHP, float MaxHP) {
    if (!HP_text) return;
    auto points = [](float v) { return std::to_string(static_cast<long long>(std::ceil(v))); };
    HP_text->setText(points(std::max(nowHP, 0.0f)) + " / " + points(MaxHP));
}

} // namespace game

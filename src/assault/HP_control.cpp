/*
 * Writes health to a bar and a label, each skipped when it is not set.
 */
#include "assault/HP_control.h"

#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void HP_control::updateHPbar(float value) {
    if (HPbar) HPbar->fillAmount = value;
}

void HP_control::updateHPtext(float nowHP, float MaxHP) {
    if (!HP_text) return;
    // For example, 0.2 of 100 reads "1 / 100", and health below zero reads 0.
    auto points = [](float v) { return std::to_string(static_cast<long long>(std::ceil(v))); };
    HP_text->setText(points(std::max(nowHP, 0.0f)) + " / " + points(MaxHP));
}

} // namespace game

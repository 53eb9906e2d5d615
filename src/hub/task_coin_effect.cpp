#include "hub/task_coin_effect.h"

#include "platform/GameObject.h"

#include <cmath>

namespace game {

namespace {

// A turn a frame, not a rate: a slow machine spins it slower. Kept within one turn so a panel
// left open for hours does not lose the angle's precision.
void turn(mt::GameObject* obj, float degrees) {
    if (obj) obj->localRotation = std::fmod(obj->localRotation + degrees, 360.0f);
}

} // namespace

void task_coin_effect::update(float) {
    turn(coin_effect_0, speed_0);
    turn(coin_effect_1, speed_1);
}

void task_coin_effect::remap(const mt::CloneMap& map) {
    mt::remapRef(coin_effect_0, map);
    mt::remapRef(coin_effect_1, map);
}

} // namespace game

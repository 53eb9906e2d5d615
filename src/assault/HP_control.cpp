#include "assault/HP_control.h"

#include "platform/Widgets.h"

namespace game {

void HP_control::updateHPbar(float value) {
    if (HPbar) HPbar->fillAmount = value;
}

} // namespace game

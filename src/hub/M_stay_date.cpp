/*
 * Switches the active flag of the object that carries this component.
 */
#include "hub/M_stay_date.h"

#include "platform/GameObject.h"

namespace game {

void M_stay_date::open() {
    gameObject().setActive(true);
}

void M_stay_date::close() {
    gameObject().setActive(false);
}

} // namespace game

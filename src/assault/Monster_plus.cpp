/*
 * Passes strike and close calls on to MA, when it is set.
 */
#include "assault/Monster_plus.h"

#include "assault/Monster_attack.h"

namespace game {

void Monster_plus::M_attack_plus() {
    if (MA) MA->M_attack();
}

void Monster_plus::M_close_plus() {
    if (MA) MA->M_close();
}

} // namespace game

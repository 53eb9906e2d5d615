/*
 * Switches the animators of the objects in the board's enemy_list off or on through one shared
 * helper. Without a board nothing happens, and an object with no animator is skipped.
 */
#include "assault/Animatk_control.h"

#include "board/GameControl.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace game {

void Animatk_control::Ani_stop() {
    setAnimations(false);
}

void Animatk_control::Ani_continue() {
    setAnimations(true);
}

void Animatk_control::setAnimations(bool on) {
    if (!Game_Control) return;
    for (auto* obj : Game_Control->enemy_list)
        if (auto* anim = obj->getInChildren<mt::Animator>()) anim->enabled = on;
}

} // namespace game

/*
 * Turns each blow into a shake, a flash, a number and a loss of health, and ends the stage at the
 * blow that takes the last of it.
 */
#include "assault/tower_control.h"

#include "assault/Dis_atk.h"
#include "assault/HP_control.h"
#include "assault/Town_effect.h"
#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/Haptics.h"
#include "stage/PassControl.h"

#include <algorithm>

namespace game {

void tower_control::awake() {
    nowHP = MaxHP;
    if (town_HP) town_HP->updateHPtext(nowHP, MaxHP);
}

void tower_control::Town_hurt(int value) {
    // With MaxHP 100 a blow of 10 weighs 0.4 and shakes at 0.15 + 0.21 * 0.4 = 0.234; from 25 up
    // the weight stays 1.
    shake(MaxHP > 0 ? std::min(1.0f, static_cast<float>(value) * 4 / MaxHP) : 1);
    if (Effect) Effect->flash();
    if (DisATK) DisATK->Display_Mattack(value);
    // A fallen town still shakes and shows numbers, and nothing else happens.
    if (nowHP <= 0) return;
    nowHP -= static_cast<float>(value);
    DisplayHP();
    if (nowHP > 0) return;
    world().log().write("gmaeover");
    if (Effect) Effect->fall();
    buzz(world(), kFallBuzzMs);
    // The fall wins every stage, a target stage too: one verdict, not also a report of 0.
    if (Pass) Pass->Winer();
    if (local_2048) local_2048->enabled = false;
}

void tower_control::shake(float weight) {
    // A shake cut short by the next blow could otherwise leave its offset as the new resting
    // place.
    gameObject().setWorldPosition(kRestPosition);
    float strength = kShakeLight + (kShakeHeavy - kShakeLight) * std::max(0.0f, weight);
    world().tweens().shakePosition(gameObject(), kShakeTime, strength, 40, 60, true);
}

void tower_control::Restore(double health) {
    if (health > 0) {
        nowHP = static_cast<float>(health);
        DisplayHP();
        return;
    }
    // One point left and a blow of one run the whole fall through Town_hurt; at 0 health it would
    // return before the verdict.
    nowHP = 1;
    Town_hurt(1);
}

void tower_control::DisplayHP() {
    if (!town_HP) return;
    town_HP->updateHPbar(nowHP / MaxHP);
    town_HP->updateHPtext(nowHP, MaxHP);
}

} // namespace game

#include "assault/tower_control.h"

#include "assault/Dis_atk.h"
#include "assault/HP_control.h"
#include "assault/Town_effect.h"
#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "stage/PassControl.h"

namespace game {

void tower_control::awake() {
    nowHP = MaxHP;
    if (town_HP) town_HP->updateHPtext(nowHP, MaxHP);
}

void tower_control::Town_hurt(int value) {
    shake();
    if (Effect) Effect->flash();
    if (DisATK) DisATK->Display_Mattack(value);
    // A fallen town still shakes and shows numbers, and nothing else happens.
    if (nowHP <= 0) return;
    nowHP -= static_cast<float>(value);
    DisplayHP();
    if (nowHP > 0) return;
    world().log().write("gmaeover");
    if (Effect) Effect->fall();
    // The fall wins every stage, a target stage too: one verdict, not also a report of 0.
    if (Pass) Pass->Winer();
    if (local_2048) local_2048->enabled = false;
}

void tower_control::shake() {
    gameObject().setWorldPosition(kRestPosition);
    world().tweens().shakePosition(gameObject(), 0.1f, 0.2f, 0, 0, true);
}

void tower_control::DisplayHP() {
    if (!town_HP) return;
    town_HP->updateHPbar(nowHP / MaxHP);
    town_HP->updateHPtext(nowHP, MaxHP);
}

} // namespace game

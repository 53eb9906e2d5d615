#include "board/GameNumber.h"

#include <algorithm>

#include "assault/Monster_attack.h"
#include "assault/Monster_march.h"
#include "assault/PoolMonster.h"
#include "board/GameControl.h"
#include "board/NumberDisplay.h"
#include "board/PoolBoxEffect.h"
#include "hub/Task_control.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/Coin_Control.h"
#include "services/Coin_flight.h"
#include "services/Haptics.h"
#include "stage/PassControl.h"

namespace game {

namespace {

// Largest tile a merge may make, by star total. No 8192 step: 15 stars jump to 16384, and the
// last entries sit one above 65536 so that two 65536 tiles still merge.
constexpr std::array<int32_t, 25> kCap = {
    8,    16,   32,    64,    128,   256,   512,   512,   512,   512,   1024,  1024, 2048,
    4096, 4096, 16384, 16384, 16384, 16384, 16384, 32768, 65537, 65537, 65537, 65537};

// Tiles and payments stop at the ends of 32 bits: a tile set far out of play must not wrap.
int32_t clamped(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int GameNumber::monsterId(int32_t value) {
    for (int id = 0; id < 16; ++id)
        if (value == (2 << id)) return id;
    return 0;
}

int32_t GameNumber::capForStars(int stars) {
    return kCap[static_cast<size_t>(std::clamp(stars, 0, static_cast<int>(kCap.size()) - 1))];
}

void GameNumber::awake() {
    mt::Store& store = world().store();
    star = store.getInt("Limit_game") == 1 ? 24 : store.getInt("Stars");
}

void GameNumber::SetControl(GameControl* _Control) {
    Game_Control = _Control;
    Pool_Monster = _Control->Pool_Monster;
    poolBox_Effect = _Control->Pool_Box_Effect;
}

void GameNumber::StarinfluenceNum() {
    if (star >= 0 && star <= 24) M_id = kCap[static_cast<size_t>(star)];
}

int32_t GameNumber::currentCap() const {
    return star >= 0 && star <= 24 ? kCap[static_cast<size_t>(star)] : M_id;
}

void GameNumber::resetFlags() {
    CanMove = true;
    CanCombie = true;
    Buff = false;
}

// The coins go into the purse at once; the ones seen flying there are for the eye.
void GameNumber::pay(int32_t amount) {
    if (Coins) Coins->AddCoins(amount);
    if (Coin_fly) Coin_fly->send(gameObject().worldPosition(), amount);
}

// Every new tile sends the monster of its value at this cell's town, out of this cell.
void GameNumber::summon(int32_t value) {
    if (!Pool_Monster) return;
    Monster_attack* m = Pool_Monster->getobj(monsterId(value));
    if (!m) return;
    m->tower_shake = town;
    if (auto* march = m->gameObject().get<Monster_march>())
        march->leave(gameObject().worldPosition());
}

// The summon tasks count every monster the board sends: one a merge, one a new tile.
void GameNumber::countSummon() {
    if (!Task) return;
    for (int i = 0; i < 3; ++i)
        Task->AddCurValue(i);
}

void GameNumber::Combine(int _Dir) {
    GameNumber* cur = this;
    while (cur) {
        GameNumber* next = (_Dir >= 0 && _Dir <= 3) ? cur->Dir_Target[_Dir] : nullptr;
        cur->Temp = nullptr;
        cur->IsCombin = false;
        if (cur->Num != 0) {
            cur->Temp = cur;
            cur->Number_Display->ShowNum();
            cur->TargetCombine(_Dir);
        }
        cur = next;
    }
}

void GameNumber::TargetCombine(int _Dir) {
    int slot = (_Dir >= 0 && _Dir <= 3) ? (_Dir + 2) % 4 : 0;
    GameNumber* T = Dir_Target[slot];
    if (T && CanMove) {
        if (T->Num == 0) {
            T->Temp = Temp;
            T->resetFlags();
            T->Num = Num;
            Temp = nullptr;
            resetFlags();
            Num = 0;
            T->TargetCombine(_Dir);
            Game_Control->IsSpawn = true;
            return;
        }
        // Two equal special tiles never merge: that would make a tile of 0 or less, pay
        // negative coins and count as a win. Stage data keeps them apart; items can bring
        // them together.
        if (T->Num == Num && Num > 0 && !T->IsCombin && T->CanCombie) {
            Game_Control->sayMerge();
            buzz(world(), kMergeBuzzMs);
            T->Temp = Temp;
            T->Double(this);
            T->IsCombin = true;
            Game_Control->IsSpawn = true;
            if (Temp) Temp->Number_Display->Move(T);
            Temp = nullptr;
            if (poolBox_Effect) {
                mt::GameObject* effect = poolBox_Effect->Box_pool();
                effect->setWorldPosition(T->gameObject().worldPosition());
            }
            return;
        }
    }
    if (Temp && Temp != this) Temp->Number_Display->Move(this);
}

void GameNumber::Double(GameNumber* _Target) {
    _Target->resetFlags();
    _Target->Num = 0;
    StarinfluenceNum();
    int32_t value = Num;
    if (Num < M_id) {
        value = clamped(int64_t(Num) * 2);
    } else {
        // The cap is reached: the warning says why, and the board stops.
        if (Pass && Pass->caveat && !Pass->Decided) Pass->caveat->setActive(true);
        Game_Control->enabled = false;
    }
    resetFlags();
    Num = value;
    pay(clamped(int64_t(value) * 10));
    summon(value);
    countSummon();
    if (Pass) Pass->GetWin_value(value);
}

void GameNumber::LevelUp() {
    resetFlags();
    int32_t old = Num;
    Num = clamped(int64_t(old) * 2);
    pay(clamped(int64_t(old) * 60));
    summon(Num);
    if (Pass) Pass->GetWin_value(Num);
}

void GameNumber::SetNum(int _Value) {
    Num = _Value;
    resetFlags();
}

void GameNumber::Spawn() {
    resetFlags();
    Num = 2;
    Number_Display->Spawn();
    summon(Num);
    countSummon();
}

bool GameNumber::contrast() const {
    if (Num < 0) return false;
    for (auto* n : Dir_Target)
        if (n && n->Num == Num) return true;
    return false;
}

} // namespace game

#include "board/GameNumber.h"

#include "assault/MonsterKinds.h"
#include <algorithm>

#include "assault/Monster_attack.h"
#include "assault/Monster_march.h"
#include "assault/PoolMonster.h"
#include "board/BoardRule.h"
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
    for (int id = 0; id < kMonsterKinds; ++id)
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

void GameNumber::Combine(GameNumber& from, bool merged, bool capped) {
    if (merged) {
        Game_Control->sayMerge();
        buzz(world(), kMergeBuzzMs);
        mergeMade(Num, capped);
    }
    if (&from != this) from.Number_Display->Move(this);
    if (merged && poolBox_Effect) {
        mt::GameObject* effect = poolBox_Effect->Box_pool();
        effect->setWorldPosition(gameObject().worldPosition());
    }
}

void GameNumber::Double(GameNumber* _Target) {
    _Target->resetFlags();
    _Target->Num = 0;
    StarinfluenceNum();
    const bool capped = Num >= M_id;
    resetFlags();
    Num = rule::mergedValue(Num, M_id);
    mergeMade(Num, capped);
}

// What a merge that made `value` does: at the cap the warning says why and the board stops;
// every merge pays, summons and counts, and may reach the stage's goal.
void GameNumber::mergeMade(int32_t value, bool capped) {
    StarinfluenceNum();
    if (capped) {
        if (Pass && Pass->caveat && !Pass->Decided) Pass->caveat->setActive(true);
        Game_Control->enabled = false;
    }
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

} // namespace game

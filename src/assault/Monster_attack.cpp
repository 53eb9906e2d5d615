/*
 * Works out a kind's attack and upgrade price from its level, and carries a summoned copy through
 * its strike. setlevel sets level, attack and price together, while the static functions price
 * upgrades without an instance. A summoned copy goes from onEnable through M_attack to M_close,
 * and Struck tells the pool whether its blow is still to come.
 */
#include "assault/Monster_attack.h"

#include "assault/MonsterKinds.h"
#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Counts.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

struct Formula {
    int32_t atkFactor, atkBase, price;
};

// Attack = factor * a + base with a = L * (q + 1), q = (L - 1) / 20; price = p * L + p.
// The factors are per kind (all but the last, whose blow is fixed) and do not grow with the tier.
constexpr std::array<Formula, kMonsterKinds - 1> kRoster = {{{2, 1, 100},
                                                             {3, 2, 110},
                                                             {8, 5, 120},
                                                             {10, 6, 130},
                                                             {6, 5, 140},
                                                             {5, 5, 150},
                                                             {8, 100, 200},
                                                             {6, 120, 220},
                                                             {18, 500, 250},
                                                             {7, 800, 350},
                                                             {10, 2000, 500},
                                                             {10, 3000, 700},
                                                             {20, 4000, 1000},
                                                             {200, 5000, 1500},
                                                             {70, 8000, 2000}}};

} // namespace

void Monster_attack::awake() {
    m_GameControl = world().findObjectOfType<GameControl>();
}

// Copies are reused, so the flag of the last march has to be cleared, or the new blow would not
// count as on its way.
void Monster_attack::onEnable() {
    Struck = false;
}

void Monster_attack::setlevel(int _levelvalue) {
    level = _levelvalue;
    if (id < 0 || id >= kMonsterKinds) return;
    // kRoster has no row for the last kind, so this must return before the lookup.
    if (id == kMonsterKinds - 1) {
        atk = 99999;
        needCoins = kTopKindPrice;
        return;
    }
    // Whole-number division makes a step every 20 levels: level 20 gives q = 0 and a = 20, level
    // 21 gives q = 1 and a = 42. Kind 0 thus jumps from attack 41 to 85, while its price goes from
    // 2100 to 2200.
    int32_t q = (level - 1) / 20;
    int32_t a = level * (q + 1);
    const Formula& f = kRoster[static_cast<size_t>(id)];
    atk = f.atkFactor * a + f.atkBase;
    needCoins = upgradeCost(id, level);
}

int32_t Monster_attack::upgradeCost(int id, int level) {
    if (id < 0 || id >= kMonsterKinds - 1) return kTopKindPrice;
    const Formula& f = kRoster[static_cast<size_t>(id)];
    return f.price * level + f.price;
}

bool Monster_attack::upgradeAffordable(const mt::Store& store) {
    const int32_t coins = store.getInt("Coins");
    for (int i = 0; i < kMonsterKinds; ++i) {
        const int32_t level = storedLevel(store, i);
        if (store.getInt(key("MonsterUnlock_", i)) == 1 && level < kTopLevel &&
            upgradeCost(i, level) <= coins)
            return true;
    }
    return false;
}

void Monster_attack::Tryunlock(int _value) {
    // Only a locked kind moves, so an unlocked one (2) never drops back to ready.
    if (M_Status == 0 && _value >= M_Stars) M_Status = 1;
}

void Monster_attack::M_attack() {
    // Set before the town is hurt, so the blow is not both taken from its health and still counted
    // as on its way.
    Struck = true;
    playVariedSE(world(), "punch2a", 0.3f);
    if (tower_shake) tower_shake->Town_hurt(atk);
}

void Monster_attack::M_close() {
    // Being inactive is what marks the copy as free for PoolMonster::getobj.
    gameObject().setActive(false);
    if (m_GameControl) std::erase(m_GameControl->enemy_list, &gameObject());
}

} // namespace game

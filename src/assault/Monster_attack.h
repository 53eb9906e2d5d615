// A monster kind: its level, attack and upgrade price, and the strike of a summoned copy.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <string>

namespace mt {
struct Picture;
class Store;
} // namespace mt

namespace game {

class GameControl;
class tower_control;

class Monster_attack : public mt::Component<Monster_attack> {
  public:
    tower_control* tower_shake = nullptr;
    int32_t atk = 0;
    int32_t id = 0;
    int32_t level = 0;
    int32_t needCoins = 0;
    // The IDs of the kind's name and card text in the language table.
    std::string Name;
    std::string Info;
    const mt::Picture* Icon = nullptr;
    GameControl* m_GameControl = nullptr;
    int32_t M_Status = 0; // 0 locked, 1 ready to unlock, 2 unlocked
    int32_t M_Stars = 0;
    // This march has struck the town; until then its blow is on its way.
    bool Struck = false;

    void awake() override;
    void onEnable() override;
    void setlevel(int _levelvalue);
    // The last kind's attack is fixed, so its price is too.
    static constexpr int32_t kTopKindPrice = 99999;
    // What the next level of kind `id` costs at `level`.
    static int32_t upgradeCost(int id, int level);
    // Some summoned kind's next level is within the stored purse.
    static bool upgradeAffordable(const mt::Store& store);
    void Tryunlock(int _value);
    void M_attack();
    void M_close();
};

} // namespace game

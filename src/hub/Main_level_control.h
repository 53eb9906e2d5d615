// The monster card: a kind's picture, name, level, attack, description, cost and rank, and the
// upgrade that spends coins on one more level.
#pragma once

#include "platform/Behaviour.h"
#include "services/Counts.h"

#include <cstdint>

namespace mt {
class Button;
class GameObject;
class Sprite;
class TextLabel;
struct Picture;
} // namespace mt

namespace game {

class Coin_Control;
class M_star_level;
class PoolBoxEffect;
class MonsterArr;
class Monster_attack;

class Main_level_control : public mt::Component<Main_level_control> {
  public:
    static constexpr int32_t kMaxLevel = kTopLevel;

    mt::Sprite* MonsterImage = nullptr;
    mt::Sprite* MonsterIcon = nullptr;
    mt::TextLabel* MonsterName = nullptr;
    mt::TextLabel* MonsterAtk = nullptr;
    mt::TextLabel* MonsterInfo = nullptr;
    mt::TextLabel* MonsterLevel = nullptr;
    mt::TextLabel* MonsterNeedCoins = nullptr;
    Monster_attack* Monster_data = nullptr;
    Coin_Control* Coins = nullptr;
    const mt::Picture* Question = nullptr;
    const mt::Picture* Question_icon = nullptr;
    mt::GameObject* M_nodate = nullptr;
    MonsterArr* m_arr = nullptr;
    M_star_level* StarSetLevel = nullptr;
    mt::Button* Level_button = nullptr;
    mt::GameObject* No_money = nullptr;
    mt::GameObject* Full_level = nullptr;
    int32_t level = 0;
    int32_t temp = 0;
    // A level gained bursts out of the kind's picture (from this pool, over this object) and
    // the level's figure pops.
    PoolBoxEffect* Level_burst = nullptr;
    mt::GameObject* Burst_at = nullptr;
    static constexpr float kLevelPop = 1.45f, kLevelPopTime = 0.35f;

    void awake() override;
    void setdata(Monster_attack* _data);
    void lockdata();
    void Level_M();

  private:
    void questionCard();
    void celebrate();
};

} // namespace game

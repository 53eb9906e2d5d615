// One board cell: its tile value, links to its four neighbours, and what a swipe's merge here
// pays, summons and counts.
#pragma once

#include "platform/Behaviour.h"

#include <array>
#include <cstdint>

namespace game {

class Coin_Control;
class Coin_flight;
class GameControl;
class NumberDisplay;
class PassControl;
class PoolBoxEffect;
class PoolMonster;
class Task_control;
class tower_control;

class GameNumber : public mt::Component<GameNumber> {
  public:
    int32_t Num = 0;
    GameControl* Game_Control = nullptr;
    std::array<GameNumber*, 4> Dir_Target{}; // 0 left, 1 up, 2 right, 3 down
    bool IsCombin = false;
    NumberDisplay* Number_Display = nullptr;
    tower_control* town = nullptr;
    PassControl* Pass = nullptr;
    bool CanMove = true;
    bool CanCombie = true;
    bool Buff = false;
    Coin_Control* Coins = nullptr;
    // Shows a merge's coins flying from this cell to the purse.
    Coin_flight* Coin_fly = nullptr;
    Task_control* Task = nullptr;
    int32_t star = 0;
    int32_t M_id = 0;
    PoolMonster* Pool_Monster = nullptr;
    PoolBoxEffect* poolBox_Effect = nullptr;

    void awake() override;
    void SetControl(GameControl* _Control);
    void StarinfluenceNum();
    // The tile that stood at `from` has slid here, as the board's rule moved it, and merged
    // here when `merged` (`capped`: at the cap): its slide is shown and its merge paid for.
    void Combine(GameNumber& from, bool merged, bool capped);
    // Merges `_Target`'s tile into this cell's by the board's rule, with all that a merge does.
    void Double(GameNumber* _Target);
    void LevelUp();
    void SetNum(int _Value);
    void Spawn();
    // The cap the next merge here meets (`M_id` as `StarinfluenceNum` will leave it): a tile of
    // this value or more takes no merge.
    int32_t currentCap() const;

    // The largest monster's tile: a cap above it lets every monster merge.
    static constexpr int32_t kLargestMonster = 65536;
    // Monster id of a tile value: log2(v) - 1 for 2 to 65536, else 0.
    static int monsterId(int32_t value);
    // The merge cap for a star total of 0 to 24 (a total outside is taken as the nearest end).
    static int32_t capForStars(int stars);

  private:
    void resetFlags();
    void mergeMade(int32_t value, bool capped);
    void pay(int32_t amount);
    void summon(int32_t value);
    void countSummon();
};

} // namespace game

// The board controller: reads swipes, runs the moves, spawns new 2s, keeps the undo snapshots.
#pragma once

#include "assault/MonsterKinds.h"
#include "board/BoardRule.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace mt {
class GameObject;
}

namespace game {

class Coin_Control;
class FlyControl;
class Item_Display;
class GameNumber;
class LevelControl;
class NumberDisplay;
class PassControl;
class PoolBoxEffect;
class PoolMonster;
class Step_control;

class GameControl : public mt::Component<GameControl> {
  public:
    // The board's centre: low enough on the screen to leave the monsters a road up to the town.
    static constexpr mt::Vec3 kCentre{0, -0.9f, 0};
    // The swipe area, 2.3 units above and below the centre: a press outside it is not a swipe
    // on the board.
    static constexpr float kAreaLeft = -2.5f, kAreaRight = 2.5f;
    static constexpr float kAreaBottom = -3.2f, kAreaTop = 1.4f;
    // A release this close to its press is a tap, a finger's wobble, not a swipe.
    static constexpr float kTapDistance = 0.3f;

    std::array<GameNumber*, rule::kCells> Number_arr{};
    bool IsSpawn = false;
    std::vector<GameNumber*> Spawn_List;
    std::vector<int32_t> Undo_List_a;
    std::vector<int32_t> Undo_List_b;
    std::array<NumberDisplay*, rule::kCells> NumberDisplay_arr{};
    int32_t Dir = 0;
    mt::Vec3 StartPos;
    mt::Vec3 EndPos;
    PassControl* lose_page = nullptr;
    std::array<mt::GameObject*, kMonsterKinds> Enemy_array{};
    LevelControl* LevelSet = nullptr;
    Coin_Control* Coins = nullptr;
    FlyControl* fly_control = nullptr;
    Step_control* Step = nullptr;
    Item_Display* item = nullptr;
    int32_t coins_sum = 0;
    // Moves that changed the board since it was laid out: a board still untouched loses
    // nothing when the stage is left or started over.
    int32_t Moves = 0;
    PoolMonster* Pool_Monster = nullptr;
    PoolBoxEffect* Pool_Box_Effect = nullptr;
    // A stage taken up from the save: its cells are laid out so instead of dealt.
    std::optional<rule::BoardState> Resume;
    std::vector<mt::GameObject*> enemy_list;

    GameControl();
    void awake() override;
    void update(float dt) override;

    void Init();
    // The cells with their flags and the undo snapshot, as one value.
    rule::BoardState state() const;
    void setState(const rule::BoardState& s);
    // The cap a merge meets now.
    int32_t cap() const;
    void Right();
    void Left();
    void Up();
    void Down();
    void restart();
    void again();
    // Takes swipes again, unless the stage has been decided; says whether it did.
    bool Wake();
    void undotimes();
    void gameover();
    void Spwan();
    void restartSpwan();
    mt::Task DelaySpwan();

    static constexpr float kMergeVolume = 0.3f;
    // Between the merge sounds of one swipe: each further merge is heard a beat later.
    static constexpr float kChainBeat = 0.08f;
    // A merge of the swipe being run: the first sounds at once, further ones climb after it.
    void sayMerge();
    // A move's spawn is still to land: until it has, the move's writes wait to reach the save
    // together with it.
    bool moving() const { return spawnsPending_ > 0; }
    void onDisable() override;
    ~GameControl() override;

  private:
    void move(rule::Direction dir);
    mt::Task climbChain(int merges);

    void spawnLanded();

    int merges_ = 0; // in the swipe being run
    int spawnsPending_ = 0;
};

} // namespace game

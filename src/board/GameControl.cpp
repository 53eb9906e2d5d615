#include "board/GameControl.h"

#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "assault/PoolMonster.h"
#include "board/BoardRule.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "items/FlyControl.h"
#include "items/Item_Display.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Coin_Control.h"
#include "services/Counts.h"
#include "stage/LevelControl.h"
#include "stage/PassControl.h"
#include "stage/Step_control.h"

#include <cmath>
#include <span>

namespace game {

GameControl::GameControl() {
    // Capacity for the whole board up front: a turn never allocates.
    Spawn_List.reserve(rule::kCells);
    Undo_List_a.reserve(rule::kCells);
    Undo_List_b.reserve(rule::kCells);
}

// At creation, not at the first frame: a board that starts disabled (behind the tutorial, or
// under the test mode's instant win) must still be laid out and get its opening spawns.
void GameControl::awake() {
    world().keepScreenOn = true;
    world().targetFrameRate = 30;
    Pool_Monster = world().findObjectOfType<PoolMonster>();
    Init();
    if (Resume) {
        setState(*Resume);
    } else {
        restart();
    }
    for (int i = 0; i < kMonsterKinds; ++i)
        if (Enemy_array[i])
            if (auto* kind = Enemy_array[i]->get<Monster_attack>())
                kind->setlevel(storedLevel(world().store(), i));
    // The opening spawns wait a tenth of a second, so they land after the preset tiles.
    if (LevelSet && !Resume) LevelSet->SetLevel();
}

void GameControl::Init() {
    for (int k = 0; k < rule::kCells; ++k) {
        GameNumber* cell = Number_arr[k];
        cell->SetControl(this);
        NumberDisplay_arr[k]->Cur = cell;
        cell->Number_Display = NumberDisplay_arr[k];
        // Rows by k * 0.25 floored: index -1 falls in row -1, so the corners get no wrap.
        int row = static_cast<int>(std::floor(k * 0.25f));
        auto rowOf = [](int i) { return static_cast<int>(std::floor(i * 0.25f)); };
        cell->Dir_Target[0] = rowOf(k - 1) == row ? Number_arr[k - 1] : nullptr;
        cell->Dir_Target[1] = row >= 1 ? Number_arr[k - 4] : nullptr;
        cell->Dir_Target[2] = rowOf(k + 1) == row ? Number_arr[k + 1] : nullptr;
        cell->Dir_Target[3] = row <= 2 ? Number_arr[k + 4] : nullptr;
    }
}

void GameControl::update(float) {
    mt::Input& in = world().input();
    mt::Camera& cam = world().camera();
    if (in.pointerDownThisFrame()) StartPos = cam.screenToWorld(in.downPosition());
    if (!in.pointerUpThisFrame()) return;
    if (StartPos.x < kAreaLeft || StartPos.x > kAreaRight || StartPos.y < kAreaBottom ||
        StartPos.y > kAreaTop)
        return;
    EndPos = cam.screenToWorld(in.upPosition());
    float dx = EndPos.x - StartPos.x, dy = EndPos.y - StartPos.y;
    if (dx * dx + dy * dy < kTapDistance * kTapDistance) return;
    Undo_List_a.clear();
    for (auto* cell : Number_arr)
        Undo_List_a.push_back(cell->Num);
    if (std::abs(dx) > std::abs(dy)) {
        if (dx > 0)
            Right();
        else
            Left();
    } else if (dy > 0) {
        Up();
    } else {
        Down();
    }
}

rule::BoardState GameControl::state() const {
    rule::BoardState s;
    for (size_t k = 0; k < Number_arr.size(); ++k) {
        const GameNumber& c = *Number_arr[k];
        s.cells[k] = {c.Num, c.CanMove, c.CanCombie, c.Buff};
        if (k < Undo_List_a.size()) s.undo[k] = Undo_List_a[k];
    }
    return s;
}

void GameControl::setState(const rule::BoardState& s) {
    for (size_t k = 0; k < Number_arr.size(); ++k) {
        GameNumber& c = *Number_arr[k];
        c.Num = s.cells[k].num;
        c.CanMove = s.cells[k].canMove;
        c.CanCombie = s.cells[k].canCombie;
        c.Buff = s.cells[k].buff;
        if (c.Buff)
            NumberDisplay_arr[k]->buff_open();
        else
            NumberDisplay_arr[k]->buff_close();
        NumberDisplay_arr[k]->ShowNum();
    }
    Undo_List_a.assign(s.undo.begin(), s.undo.end());
    Undo_List_b = Undo_List_a;
}

int32_t GameControl::cap() const {
    return Number_arr[0]->currentCap();
}

// The rule makes the swipe; the cells take its result, then show each tile's slide and pay for
// each merge in the order the rule took them.
void GameControl::move(rule::Direction dir) {
    // A swipe faster than the last slide: let those slides land first, or a visual hidden
    // mid-slide would never redraw the cell it was carrying a tile to.
    for (auto* visual : NumberDisplay_arr)
        visual->settle();
    Dir = dir;
    merges_ = 0;
    rule::Cells cells = state().cells;
    const rule::Outcome o = rule::swipe(cells, dir, cap());
    const auto steps = std::span(o.step).first(static_cast<size_t>(o.steps));
    // Each tile is shown where it stood before it slides away.
    for (const rule::Step& s : steps)
        NumberDisplay_arr[static_cast<size_t>(s.from)]->ShowNum();
    for (size_t k = 0; k < Number_arr.size(); ++k) {
        GameNumber& c = *Number_arr[k];
        c.Num = cells[k].num;
        c.CanMove = cells[k].canMove;
        c.CanCombie = cells[k].canCombie;
        c.Buff = cells[k].buff;
        c.IsCombin = false;
    }
    for (const rule::Step& s : steps) {
        GameNumber& to = *Number_arr[static_cast<size_t>(s.to)];
        to.IsCombin = to.IsCombin || s.merged;
        to.Combine(*Number_arr[static_cast<size_t>(s.from)], s.merged, s.capped);
    }
    IsSpawn = o.moved;
    if (merges_ > 1) startTask(climbChain(merges_));
    Spwan();
}

void GameControl::sayMerge() {
    if (merges_++ == 0) playSE(world(), "dododo", kMergeVolume);
}

// Merges together in one swipe sound one after another, each a semitone above the last: a
// chain is heard rising, not as one chord.
mt::Task GameControl::climbChain(int merges) {
    for (int i = 1; i < merges; ++i) {
        co_await wait(kChainBeat);
        playSE(world(), "dododo", kMergeVolume, mt::semitonesUp(static_cast<float>(i)));
    }
}

void GameControl::Right() {
    move(rule::kRight);
}
void GameControl::Down() {
    move(rule::kDown);
}
void GameControl::Left() {
    move(rule::kLeft);
}
void GameControl::Up() {
    move(rule::kUp);
}

void GameControl::Spwan() {
    if (IsSpawn) ++Moves;
    if (IsSpawn && item) {
        item->IsNoUndo = false;
        item->Noitem_Ia();
        // The item bar opens with the stage's first move that changes the board.
        if (!item->IsFirstStep) {
            item->ItemOpen();
            item->NoItem_display();
            item->IsFirstStep = true;
        }
    }
    restartSpwan();
}

void GameControl::restartSpwan() {
    if (!IsSpawn) {
        for (size_t i = 0; i < Undo_List_a.size() && i < Undo_List_b.size(); ++i)
            Undo_List_a[i] = Undo_List_b[i];
        return;
    }
    if (spawnsPending_++ == 0) world().store().holdCommits();
    startTask(DelaySpwan());
}

void GameControl::spawnLanded() {
    if (spawnsPending_ > 0 && --spawnsPending_ == 0) world().store().commitHeld();
}

void GameControl::onDisable() {
    // A screen left before its spawn landed lets the move's writes go as they stand.
    while (moving())
        spawnLanded();
}

GameControl::~GameControl() {
    if (spawnsPending_ > 0) world().store().commitHeld();
}

mt::Task GameControl::DelaySpwan() {
    co_await wait(0.1f);
    // However the spawn ends, the move is whole once it has.
    struct Landed {
        GameControl& board;
        ~Landed() { board.spawnLanded(); }
    } landed{*this};
    Spawn_List.clear();
    for (size_t i = 0; i < Number_arr.size(); ++i) {
        Undo_List_b[i] = Undo_List_a[i];
        if (Number_arr[i]->Num == 0) Spawn_List.push_back(Number_arr[i]);
    }
    playVariedSE(world(), "se_corvanet_system26", 0.1f);
    // Two moves inside one delay can leave no room; the spawn then has nothing to fill.
    if (Spawn_List.empty()) co_return;
    int j = world().random().range(0, static_cast<int>(Spawn_List.size()));
    Spawn_List[static_cast<size_t>(j)]->Spawn();
    if (world().store().getInt("Limit_game") == 1) {
        if (Step) Step->AddStep();
    } else {
        // Paid before the step is spent: the last step's loss page shows this spawn's coins.
        if (Coins) Coins->AddCoins(10);
        coins_sum += 30;
        if (Step) Step->ReduceStep();
    }
    if (Spawn_List.size() == 1) gameover();
}

void GameControl::gameover() {
    if (!rule::locked(state().cells)) {
        world().log().write("not over");
        return;
    }
    if (lose_page) lose_page->Loser();
    if (fly_control) fly_control->fly_close();
    world().log().write("is over");
    enabled = false;
}

void GameControl::restart() {
    for (auto* cell : Number_arr) {
        cell->Num = 0;
        cell->Number_Display->ShowNum();
    }
    Undo_List_a.assign(rule::kCells, 0);
    Undo_List_b.assign(rule::kCells, 0);
    IsSpawn = true;
    restartSpwan();
    IsSpawn = true;
    restartSpwan();
}

void GameControl::again() {
    restart();
    Moves = 0;
    if (Step) {
        Step->Limit_step_clean();
        Step->Step_init();
    }
    enabled = true;
}

bool GameControl::Wake() {
    if (lose_page && lose_page->settled()) return false;
    enabled = true;
    return true;
}

void GameControl::undotimes() {
    for (size_t i = 0; i < Number_arr.size(); ++i) {
        Number_arr[i]->Num = Undo_List_a[i];
        NumberDisplay_arr[i]->ShowNum();
    }
    if (item) item->IsNoUndo = true;
}

} // namespace game

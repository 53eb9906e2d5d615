// The parts of a play screen, each built by its own function and wired in PlayScreen.cpp.
#pragma once

#include "assault/MonsterKinds.h"
#include "platform/Math.h"

#include <array>
#include <string>
#include <vector>

namespace mt {
class GameObject;
class TextLabel;
class World;
} // namespace mt

namespace game {

class CapWatch;
class Coin_Control;
class Confirm_Control;
class Dis_atk;
class FlyControl;
class GameControl;
class Item_Display;
class Monster_attack;
class News_Control;
class PassControl;
class Play_Score_Control;
class PoolMonster;
class tower_control;
struct StageRecord;

// The town with its bar and its damage numbers.
tower_control& buildTown(mt::World& w, const StageRecord& stage);
// The sixteen kinds (inactive templates, by monster id) and the pool that summons them.
PoolMonster& buildMonsters(mt::World& w, std::array<mt::GameObject*, kMonsterKinds>& kinds);

struct Pages {
    mt::GameObject* win = nullptr;
    mt::GameObject* lose = nullptr;
    mt::GameObject* caveat = nullptr;
    Confirm_Control* confirm = nullptr;
};
// Win and loss pages with their labels and buttons, the warning panel and the question before a
// way out.
Pages buildPages(mt::World& w, const StageRecord& stage, PassControl& pass,
                 Play_Score_Control& score);

// The item bar, the confirmation panel, the cell-picking overlay and the item pictures.
Item_Display& buildItems(mt::World& w, GameControl& control);
// The flying bonus and the roulette it opens.
FlyControl& buildBonus(mt::World& w, GameControl& control, PassControl& pass, Item_Display& items,
                       Coin_Control& coins, const std::vector<struct RandomObject>& weights);

// The cards that tell of what is new on this stage, each shown once a game.
News_Control& buildNews(mt::World& w, const StageRecord& stage, GameControl& control,
                        FlyControl& fly, Item_Display& items, CapWatch& watch);

std::string monsterPicture(int id);

} // namespace game

// The parts of a play screen, each built by its own function and wired in PlayScreen.cpp.
#pragma once

#include "platform/Math.h"

#include <array>
#include <string>

namespace mt {
class GameObject;
class TextLabel;
class World;
} // namespace mt

namespace game {

class Dis_atk;
class Monster_attack;
class PassControl;
class Play_Score_Control;
class PoolMonster;
class tower_control;
struct StageRecord;

// The town with its bar and its damage numbers.
tower_control& buildTown(mt::World& w, const StageRecord& stage);
// The sixteen kinds (inactive templates, by monster id) and the pool that summons them.
PoolMonster& buildMonsters(mt::World& w, std::array<mt::GameObject*, 16>& kinds);

struct Pages {
    mt::GameObject* win = nullptr;
    mt::GameObject* lose = nullptr;
    mt::GameObject* caveat = nullptr;
};
// Win and loss pages with their labels and buttons, and the warning panel.
Pages buildPages(mt::World& w, const StageRecord& stage, PassControl& pass, Play_Score_Control& score);

std::string monsterPicture(int id);

} // namespace game

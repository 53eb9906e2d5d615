// One preset tile of a stage: its cell, value and the restrictions of that cell.
#pragma once

#include <cstdint>

namespace game {

struct LevelData {
    int32_t Index = 0;
    int32_t Vaule = 0;
    bool CanMove = true;
    bool CanCombie = true;
    bool Buff = false;
};

} // namespace game

// The monster kinds the game plays and draws: one a tile value, from 2 up to 65536.
#pragma once

namespace game {

constexpr int kMonsterKinds = 16;

} // namespace game

// The four items' names as the player reads them, in traditional Chinese whatever the language.
#pragma once

namespace game {

// In item order: undo, swap, bomb, Pandora box.
inline constexpr const char* kItemNames[4] = {"時光回朔", "移形換位", "強力炸彈", "潘朵拉的盒子"};

} // namespace game

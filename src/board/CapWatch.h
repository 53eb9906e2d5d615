// Keeps the star cap in sight: the stage's panel shows the largest monster a merge may make,
// and two tiles at the cap that one swipe would merge are framed and warned of before the
// merge ends the stage.
#pragma once

#include "board/BoardRule.h"
#include "platform/Behaviour.h"

#include <array>
#include <cstdint>

namespace mt {
class GameObject;
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

class GameControl;
class GameNumber;
class IconControl;

class CapWatch : public mt::Component<CapWatch> {
  public:
    GameControl* Game_control = nullptr;
    IconControl* Icon_Control = nullptr;
    // The panel's cap: the monster's picture and its value, and the warning line.
    mt::Sprite* Cap_picture = nullptr;
    mt::TextLabel* Cap_text = nullptr;
    mt::GameObject* Warning = nullptr;
    // The card that tells of the cap: the same monster and value, and its line.
    mt::Sprite* Card_picture = nullptr;
    mt::TextLabel* Card_value = nullptr;
    mt::TextLabel* Card_text = nullptr;

    void start() override;
    void update(float dt) override;

    // Bit k set for cell k: a tile at or past the cap that one swipe would bring onto an equal
    // one (the same row or column, nothing but empty cells between, and flags that let one of
    // them move into the other).
    static uint16_t threatened(const std::array<GameNumber*, rule::kCells>& cells);

  private:
    void show(uint16_t cells);
    uint16_t shown_ = 0;
};

} // namespace game

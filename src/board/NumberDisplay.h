// The visual of one cell: picture, value label and marker, with the slide and the spawn pop.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <cstdint>

namespace mt {
class GameObject;
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

class GameNumber;
class IconControl;
class size_anim;

class NumberDisplay : public mt::Component<NumberDisplay> {
  public:
    mt::TextLabel* Txt = nullptr;
    mt::Vec3 StartPos;
    mt::Vec3 EndPos;
    GameNumber* Cur = nullptr;
    GameNumber* Target = nullptr;
    size_anim* box_scale = nullptr;
    mt::GameObject* box_buff = nullptr;
    // The crown of a tile at the star cap, drawn with the tile it belongs to; and the red frame
    // that the board's cap watch puts on such a tile when one swipe would merge it.
    mt::GameObject* box_cap = nullptr;
    mt::GameObject* box_warn = nullptr;
    float timer = 0;
    int32_t Status = 0; // 0 slide, 1 spawn pop, 2 rewind
    // The rewind: how long it lasts, and how far the tile turns back as it comes.
    static constexpr float kRewindTime = 0.35f, kRewindTurn = 240;
    IconControl* Icon_Control = nullptr;
    mt::Sprite* box_image = nullptr;

    void update(float dt) override;
    void ShowNum();
    void Spawn();
    void Move(GameNumber* _Target);
    // The tile an undo brought back spins back into its cell, anticlockwise, growing.
    void Rewind();
    void buff_open();
    void buff_close();
    // Ends a running animation at once, as if its last frame had come.
    void settle();

  private:
    void finish();
    void showPicture(int32_t v);
    unsigned shownInFrame_ = ~0u;
};

} // namespace game

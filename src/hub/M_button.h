// One monster button of the page: its lock, ready or monster picture, its shake, its press.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <vector>

namespace mt {
class Button;
class Sprite;
struct Picture;
} // namespace mt

namespace game {

class Button_Control;
class Monster_attack;

class M_button : public mt::Component<M_button> {
  public:
    int32_t m_Status = 0;
    // 0 the lock, 1 the ready lock, 2 the monster's own picture.
    std::vector<const mt::Picture*> Status_img;
    mt::Sprite* m_image = nullptr;
    Monster_attack* m_data = nullptr;
    mt::Button* Btn = nullptr;
    Button_Control* control = nullptr;

    void init(const mt::Picture* _lock, const mt::Picture* _unlock, const mt::Picture* _normal,
              Monster_attack* _data, Button_Control* _control);
    void SetStatus(int _value);
    void icon_shake();
    void icon_delay();
    void onclick();
};

} // namespace game

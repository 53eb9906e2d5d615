// One damage number: it turns red, jumps off the town, shrinks and fades, then goes back.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class TextLabel;
}

namespace game {

class Town_dis_text : public mt::Component<Town_dis_text> {
  public:
    mt::TextLabel* text_create = nullptr;

    void Text_init(int _value);
    void text_hurt(int _value);
    void text_dispoint();
    void text_jump();
    void text_scale();
    void clean();
    void remap(const mt::CloneMap& map) override { mt::remapRef(text_create, map); }
    ~Town_dis_text() override;
};

} // namespace game

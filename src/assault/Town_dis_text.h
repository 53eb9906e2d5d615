// One damage number: it turns red, jumps off the town, shrinks and fades, then goes back.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace mt {
class TextLabel;
}

namespace game {

class Town_dis_text : public mt::Component<Town_dis_text> {
  public:
    static constexpr mt::Vec3 kJumpEnd{1.3f, 0.6f, 0};
    static constexpr float kJumpHeight = 0.5f;

    mt::TextLabel* text_create = nullptr;
    // Where this number's jump lands and how high it goes; the thrower varies them per number.
    mt::Vec3 Jump_end = kJumpEnd;
    float Jump_height = kJumpHeight;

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

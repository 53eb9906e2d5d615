// One damage number: it pops up large, rises from its place and fades, then goes back. Every
// number rises at the same pace, so numbers that start apart stay apart.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace mt {
class TextLabel;
}

namespace game {

class Town_dis_text : public mt::Component<Town_dis_text> {
  public:
    // A number's whole life, when it starts fading, and how fast it rises (units a second).
    static constexpr float kLife = 1.3f, kFadeFrom = 0.85f, kRise = 0.55f;
    // The pop: how long it takes, and how much larger than its size the number first grows.
    static constexpr float kPopTime = 0.22f, kPopPeak = 1.3f;
    // A number's size on the town, and a heavy blow's (a quarter of the town's health or more).
    static constexpr float kSize = 0.8f, kHeavySize = 1.0f;
    static constexpr mt::Color kColor{1, 0.88f, 0.28f, 1}, kHeavyColor{1, 0.42f, 0.18f, 1};

    mt::TextLabel* text_create = nullptr;
    // Where it started on the town, how long it has shown, and its size after the pop.
    mt::Vec3 Start;
    float Age = 0;
    float Size = kSize;

    // Shows `_value` from `start` on the town.
    void Text_init(int _value, mt::Vec3 start, bool heavy);
    void text_hurt(int _value);
    void update(float dt) override;
    void clean();
    void remap(const mt::CloneMap& map) override { mt::remapRef(text_create, map); }
};

} // namespace game

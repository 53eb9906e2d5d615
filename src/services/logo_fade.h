// One image of the splash fading between two colours at its own pace, then switching off.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace mt {
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

class logo_fade : public mt::Component<logo_fade> {
  public:
    mt::Sprite* img = nullptr;
    // Words drawn on the image fade with it.
    mt::TextLabel* words = nullptr;
    mt::Color startcolor{1, 1, 1, 1};
    mt::Color endcolor{1, 1, 1, 1};
    float timer = 0;
    float speed = 1;

    void fadeOut();
    void fadeIn();
    void update(float dt) override;

  private:
    void show(mt::Color c);
};

} // namespace game

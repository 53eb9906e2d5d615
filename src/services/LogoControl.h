// The splash's timing: the mask clears, the logo holds, the mask closes, the title follows.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class Sprite;
}

namespace game {

class LogoControl : public mt::Component<LogoControl> {
  public:
    mt::Sprite* MaskImage = nullptr;
    float MaskTimer = 0;
    float Timer = 0;
    float IdleTime = 3.5f;
    bool IsFadeOut = false;

    void start() override;
    void update(float dt) override;
    // Loads the title; a tap on the splash calls it too. Only the first call counts.
    void ChangeToMain();

  private:
    bool left_ = false;
};

} // namespace game

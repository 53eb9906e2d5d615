// The in-game diagnostic log: the last lines of the log over the game, toggled by a key.
#pragma once

#include "platform/Behaviour.h"

namespace mt {

class Sprite;
class TextLabel;

class LogWindow : public Component<LogWindow> {
  public:
    static constexpr int kLines = 14;
    Sprite* backdrop = nullptr;
    TextLabel* label = nullptr;

    // Makes the window once; it survives every screen load.
    static LogWindow& create(World& world);
    void update(float dt) override;

  private:
    void refresh();
    bool shown_ = false;
    unsigned revision_ = ~0u;
};

} // namespace mt

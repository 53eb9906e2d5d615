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

    bool shown() const { return shown_; }
    // Lines scrolled back from the newest.
    size_t scrolled() const { return back_; }

  private:
    void refresh();
    void scroll(float lines);
    bool shown_ = false;
    unsigned revision_ = ~0u;
    size_t back_ = 0;
};

} // namespace mt

// A short line over the board that says what an item just did, then fades away by itself.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Task.h"

#include <string>

namespace game {

class Item_banner : public mt::Component<Item_banner> {
  public:
    // Long enough to read a few words, short enough not to sit on the board's next move.
    static constexpr float kHold = 1.2f;
    static constexpr float kFade = 0.3f;

    // Shows the words of the ID `line` on the object's label (over its plate, if it has one); a
    // newer line replaces an older one at once and gets the whole time again.
    void show(const std::string& line);

  private:
    mt::Task fadeOut(unsigned which);
    unsigned shown_ = 0;
};

} // namespace game

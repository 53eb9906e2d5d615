// A short line over the board that says what an item just did, then fades away by itself.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Task.h"
#include "services/UILanguage.h"

#include <string>
#include <vector>

namespace game {

class Item_banner : public mt::Component<Item_banner> {
  public:
    // Long enough to read a few words, short enough not to sit on the board's next move.
    static constexpr float kHold = 1.2f;
    static constexpr float kFade = 0.3f;

    // How long the line stands before it fades; a reason to read wants longer than an item's word.
    float hold = kHold;

    // Shows the words of the ID `line` (with `args`) on the object's label (over its plate, if
    // it has one); a newer line replaces an older one at once and gets the whole time again.
    void show(const std::string& line, std::vector<TextArg> args = {});

    void awake() override;

  private:
    mt::Task fadeOut(unsigned which);
    unsigned shown_ = 0;
    // The size the layout gave it: each line grows in to it.
    mt::Vec3 rest_{1, 1, 1};
};

} // namespace game

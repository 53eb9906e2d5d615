// The question a stage's own ways out ask once moves have been made: a tap there would throw
// the stage away.
#pragma once

#include "platform/Behaviour.h"

#include <functional>
#include <string>

namespace mt {
class TextLabel;
}

namespace game {

class GameControl;

class Confirm_Control : public mt::Component<Confirm_Control> {
  public:
    GameControl* Game_control = nullptr;
    // The question, and the caption of the button that goes ahead.
    mt::TextLabel* Text = nullptr;
    mt::TextLabel* Yes_text = nullptr;

    // Runs `act` at once on a board still untouched; otherwise shows the panel with the words
    // of `textId` and a button captioned `yesId` that runs it, the board asleep meanwhile.
    void Ask(const std::string& textId, const std::string& yesId, std::function<void()> act);
    void Yes();
    // Back to the stage as it was: the board takes swipes again if it took them before.
    void No();

  private:
    std::function<void()> act_;
    bool boardWasOn_ = false;
};

} // namespace game

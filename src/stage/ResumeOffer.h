// The offer to take up the stage the save holds in progress: "Continue stage 7?", with Continue,
// which opens the stage as it stood, and Abandon, which forgets it. The title asks at its start
// and the hub as it opens.
#pragma once

#include "platform/Behaviour.h"

#include <functional>
#include <string>

namespace mt {
class GameObject;
class TextLabel;
} // namespace mt

namespace game {

class ResumeOffer : public mt::Component<ResumeOffer> {
  public:
    mt::GameObject* Panel = nullptr;
    mt::TextLabel* Question = nullptr;
    // After Abandon, what the screen was about to do; once hidden, however, what it hid for it.
    std::function<void()> onDeclined, onClosed;

    // Shows the offer when the save holds a stage in progress; false when it holds none.
    bool open();
    bool isOpen() const;
    void Continue();
    void Decline();
    // Hides the offer and keeps the stage for later.
    void close();

  private:
    std::string screen_;
};

} // namespace game

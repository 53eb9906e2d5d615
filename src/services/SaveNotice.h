// The one notice a player gets when progress can no longer be saved: it shows for a few
// seconds over whatever screen is up, once for the whole game.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
class TextLabel;
} // namespace mt

namespace game {

class SaveNotice : public mt::Component<SaveNotice> {
  public:
    static constexpr float kSeconds = 6;

    mt::GameObject* panel = nullptr;
    mt::TextLabel* text = nullptr;

    // Makes the notice (hidden, kept across screen loads) and has the store call it.
    static SaveNotice& create(mt::World& world);
    void show();

  private:
    mt::Task hideLater();
};

} // namespace game

// F2 shows and hides the developer's panel (test mode, frontier and star buttons), so a
// player never meets it on the map.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
}

namespace game {

class DevPanel : public mt::Component<DevPanel> {
  public:
    mt::GameObject* panel = nullptr;

    void update(float) override;
};

} // namespace game

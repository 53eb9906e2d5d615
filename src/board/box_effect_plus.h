// On a merge effect: its animation calls this when it has played, handing the effect back.
#pragma once

#include "platform/Behaviour.h"

namespace game {

class box_effect_plus : public mt::Component<box_effect_plus> {
  public:
    void Box_effect_close();
};

} // namespace game

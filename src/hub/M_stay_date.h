// Shows and hides its own object: what the page's open and close controls call.
#pragma once

#include "platform/Behaviour.h"

namespace game {

class M_stay_date : public mt::Component<M_stay_date> {
  public:
    void open();
    void close();
};

} // namespace game

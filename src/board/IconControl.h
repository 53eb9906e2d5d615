// The board's table of tile pictures: one per monster id, the two special tiles and a box.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace mt {
struct Picture;
}

namespace game {

class IconControl : public mt::Component<IconControl> {
  public:
    // By monster id; one entry past the sixteen kinds pictures the tile beyond 65536.
    std::vector<const mt::Picture*> Icon_arr;
    const mt::Picture* Icon_stay = nullptr;
    const mt::Picture* Icon_Move = nullptr;
    const mt::Picture* Box_Icon = nullptr;

    const mt::Picture* GetSprite(int _index) const;
    const mt::Picture* GetBox() const { return Box_Icon; }
};

} // namespace game

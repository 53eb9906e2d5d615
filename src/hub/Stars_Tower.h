// A star badge on the level map: one look per star count, of which one is shown.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace mt {
class GameObject;
}

namespace game {

class Stars_Tower : public mt::Component<Stars_Tower> {
  public:
    std::vector<mt::GameObject*> Stars_Style_arr;

    void Star_clean();
    void ShowStars(int _value);
};

} // namespace game

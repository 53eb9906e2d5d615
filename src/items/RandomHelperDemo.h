// The prize list of a roulette with its weights, and the result of the last draw.
#pragma once

#include "items/RandomObject.h"
#include "platform/Behaviour.h"

#include <vector>

namespace game {

class RandomHelperDemo : public mt::Component<RandomHelperDemo> {
  public:
    std::vector<RandomObject> RandomList;
    std::vector<RandomObject> temp;

    void Random_data();
};

} // namespace game

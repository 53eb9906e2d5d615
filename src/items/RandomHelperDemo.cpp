/*
 * Replaces temp with a one-entry weighted draw from RandomList.
 */
#include "items/RandomHelperDemo.h"

#include "items/RandomHelper.h"

namespace game {

void RandomHelperDemo::Random_data() {
    if (auto drawn = RandomHelper::GetRandomList(&RandomList, 1)) temp = std::move(*drawn);
}

} // namespace game

// The play screen: the board, its tiles and effects, the coin purse and the swipe area.
#pragma once

namespace mt {
class World;
}

namespace game {

void buildPlayScreen(mt::World& w);

} // namespace game

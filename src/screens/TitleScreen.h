// The title screen: the title fading in, the start prompt and the menu with the endless mode.
#pragma once

namespace mt {
class World;
}

namespace game {

void buildTitleScreen(mt::World& w);

} // namespace game

// Registers every screen layout under its name.
#pragma once

namespace mt {
class World;
}

namespace game {

void registerScreens(mt::World& w);
// The screen a new run opens on.
const char* firstScreen();

} // namespace game

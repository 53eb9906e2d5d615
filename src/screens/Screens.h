// Registers every screen layout under its name.
#pragma once

#include <string>

namespace mt {
class World;
}

namespace game {

void registerScreens(mt::World& w);
// The screen a new run opens on.
const char* firstScreen();
// Opens a screen named on the command line as the game itself would lead there: the endless
// mode with its flag set, a numbered stage with it cleared.
void openNamedScreen(mt::World& w, const std::string& name);

} // namespace game

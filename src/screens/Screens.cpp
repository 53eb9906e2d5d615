#include "screens/Screens.h"

#include "platform/World.h"
#include "screens/PlayScreen.h"

namespace game {

void registerScreens(mt::World& w) { w.registerScreen("Play_limit", buildPlayScreen); }

const char* firstScreen() { return "Play_limit"; }

} // namespace game

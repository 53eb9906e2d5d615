// Registers every screen layout under its name.
#pragma once

#include <memory>
#include <string>

namespace mt {
struct Services;
class World;
} // namespace mt

namespace game {

// The data files the layouts read (words, story, roulette, stages, hub), loaded and checked.
struct ScreenData;

// Loads them from the data folders `services` names; a bad file throws mt::DataError naming it.
std::shared_ptr<const ScreenData> loadScreenData(const mt::Services& services);
// Registers every screen layout under its name, over data loaded once (worlds may share it).
void registerScreens(mt::World& w, std::shared_ptr<const ScreenData> data);
// Loads the data and registers every screen layout under its name.
void registerScreens(mt::World& w);
// The screen a new run opens on.
const char* firstScreen();
// Opens a screen named on the command line as the game itself would lead there: the endless
// mode with its flag set, a numbered stage with it cleared.
void openNamedScreen(mt::World& w, const std::string& name);

} // namespace game

// The title screen: the title fading in, the start prompt and the menu with the endless mode.
#pragma once

#include <vector>

namespace mt {
class World;
}

namespace game {

struct LanguageData;

// `texts` is the language table.
void buildTitleScreen(mt::World& w, const std::vector<LanguageData>& texts);

} // namespace game

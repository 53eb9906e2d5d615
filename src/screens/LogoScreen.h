// The splash: nine hopping eggs, the logo fading in over them, then the title.
#pragma once

#include <vector>

namespace mt {
class World;
}

namespace game {

struct LanguageData;

// `texts` is the language table.
void buildLogoScreen(mt::World& w, const std::vector<LanguageData>& texts);

} // namespace game

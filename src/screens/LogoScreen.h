// The splash: nine hopping eggs, the logo fading in over them, then the title.
#pragma once

namespace mt {
class World;
}

namespace game {

void buildLogoScreen(mt::World& w);

} // namespace game

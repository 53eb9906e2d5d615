// Screens held upright: each moves its built parts into a frame about as wide as a phone.
#pragma once

namespace mt {
class World;
}

namespace game {

// The upright frame, in world units: the board fills most of its width.
constexpr float kUprightWidth = 6.4f, kUprightHeight = 11.4f;
// The upright hub's map scrolls between the button bar and the star and coin plates.
constexpr float kUprightMapFloor = -4.1f, kUprightMapCeiling = 4.85f;

void arrangePlayForPortrait(mt::World& w);
void arrangeTitleForPortrait(mt::World& w);
void arrangeLogoForPortrait(mt::World& w);
void arrangeStoryForPortrait(mt::World& w);
// Before the map is built, so its scrolling range fits the narrow view.
void fitHubForPortrait(mt::World& w);
void arrangeHubForPortrait(mt::World& w, int pictures);

} // namespace game

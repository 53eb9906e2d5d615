// Screens held upright: each moves its built parts into a frame about as wide as a phone.
#pragma once

#include <string>
#include <vector>

namespace mt {
class World;
}

namespace game {

// The upright frame, in world units: the board fills most of its width.
constexpr float kUprightWidth = 6.4f, kUprightHeight = 11.4f;
// The upright hub's map scrolls between the button bar and the star and coin plates. The bar
// stands on the view's bottom edge, however tall the phone, and the map rests on its top.
constexpr float kUprightBarHeight = 1.6f, kUprightMapCeiling = 4.85f;
// Where a point stands when the map opens on it, once the map has left its floor: high enough
// that the road behind it shows, low enough for the hero and what lies ahead.
constexpr float kUprightCurrentY = kUprightMapCeiling - 3.2f;

void arrangePlayForPortrait(mt::World& w);
// The stage's item bar: the bar, its items with their counts, locks and reasons, and the cancel
// that takes its place while a cell is picked.
std::vector<std::string> itemBarParts();
// The stage's board grown by `grow` units each way, its top edge kept; how far it grew.
float growBoard(mt::World& w, float grow);
void arrangeTitleForPortrait(mt::World& w);
void arrangeLogoForPortrait(mt::World& w);
void arrangeStoryForPortrait(mt::World& w);
// Before the map is built, so its scrolling range fits the narrow view.
void fitHubForPortrait(mt::World& w);
void arrangeHubForPortrait(mt::World& w, int pictures);
// The view's bottom edge as the window stands (the upright frame's, or lower on a taller phone).
float uprightBottom(const mt::World& w);

} // namespace game

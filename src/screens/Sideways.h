// Screens on a phone held on its side: a view more than twice as wide as tall, whose design
// frame leaves buttons and words too small for a finger. The controls move out into the spare
// width on either side, larger.
#pragma once

namespace mt {
class World;
}

namespace game {

// A view this much wider than tall is a phone on its side (a desktop window is 16:9 at most).
constexpr float kSidewaysAspect = 1.9f;

bool sideways(const mt::World& w);
void arrangePlayForSideways(mt::World& w);
void arrangeTitleForSideways(mt::World& w);
// The offer to take up a stage in progress, on the title and the hub: larger.
void arrangeResumeOfferForSideways(mt::World& w);
void arrangeStoryForSideways(mt::World& w);
// The hub as it is built, its panels with it (the map takes its places from the shape itself).
void arrangeHubForSideways(mt::World& w, int pictures);

} // namespace game

// The hub's monster page: the sixteen kinds' buttons, the card with its upgrade, the summon.
#pragma once

#include "hub/HubData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mt {
class GameObject;
class World;
} // namespace mt

namespace game {

class Coin_Control;

// Builds the page under the inactive root "Monster_page", with the entry button "Monster_icon"
// that opens it and the page's controller "Monster_control". `kinds` is by monster id; `ranks`
// are the level bands of the rank badge, in order; `order` is the page's lowest draw order.
// The hub's star counter must be made before this, so its total is fresh when the page reads it.
mt::GameObject& buildMonsterPage(mt::World& w, Coin_Control& coins,
                                 const std::vector<HubKind>& kinds,
                                 const std::vector<HubRank>& ranks, int order);

} // namespace game

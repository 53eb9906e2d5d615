/*
 * Finds the object that carries the last shown coin amount between screens, or makes it, disabled
 * because it only holds data.
 */
#include "services/Coin_memory.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

Coin_memory& Coin_memory::of(mt::World& world) {
    if (auto* memory = world.findObjectOfType<Coin_memory>()) return *memory;
    mt::GameObject& root = world.create("Coin_memory");
    root.survivesLoads = true;
    auto& memory = root.add<Coin_memory>();
    memory.enabled = false;
    return memory;
}

} // namespace game

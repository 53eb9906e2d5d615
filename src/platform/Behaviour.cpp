/*
 * Reaches the world through the owning object, so startTask and wait need object_ to be set; wait
 * turns a delay into a deadline on the world's clock.
 */
#include "platform/Behaviour.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace mt {

Behaviour::~Behaviour() = default;

World& Behaviour::world() const {
    return object_->world();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled && object_->activeInHierarchy();
}

void Behaviour::startTask(Task task) {
    world().addTask(this, std::move(task));
}

WaitUntil Behaviour::wait(float seconds) const {
    return {world().timeExact() + seconds};
}

} // namespace mt

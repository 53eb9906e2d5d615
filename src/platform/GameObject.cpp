/*
 * Keeps the object tree and works out effective activity and world transforms by walking the
 * parent links on each call, with nothing cached. A change of flag or parent compares the
 * effective state before and after, and tells the world only when it flipped.
 */
#include "platform/GameObject.h"

#include "platform/Behaviour.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace mt {

GameObject::~GameObject() {
    // Components go first: they unregister from the world while the object is still whole.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was != now) world_->onActivityChanged(*this, now);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    // Both are read before relinking, because they depend on the old parent. Only the position can
    // be kept: local scale and rotation stay as they are and so take on the new parent's.
    Vec3 world = worldPosition();
    bool was = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    // The new parent must not be this object or one below it, or the walks up the tree would never
    // end.
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) setWorldPosition(world);
    bool now = activeInHierarchy();
    if (was != now) world_->onActivityChanged(*this, now);
}

GameObject* GameObject::findChild(const std::string& childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

float GameObject::worldRotation() const {
    float r = localRotation;
    for (const GameObject* p = parent_; p; p = p->parent_)
        r += p->localRotation;
    return r;
}

Vec3 GameObject::worldPosition() const {
    if (!parent_) return localPosition;
    Vec3 s = parent_->worldScale();
    float rad = parent_->worldRotation() * 3.14159265f / 180.0f;
    float c = std::cos(rad), sn = std::sin(rad);
    float x = localPosition.x * s.x, y = localPosition.y * s.y;
    // Scale, turn, then shift. With a parent at (10, 0), scale 2 and rotation 90, local (1, 0)
    // becomes (2, 0), then (0, 2), then (10, 2).
    return parent_->worldPosition() + Vec3{x * c - y * sn, x * sn + y * c, localPosition.z * s.z};
}

void GameObject::setWorldPosition(const Vec3& p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    // Undoes worldPosition() in reverse order: shift back, turn back, then divide by the scale.
    Vec3 d = p - parent_->worldPosition();
    Vec3 s = parent_->worldScale();
    float rad = -parent_->worldRotation() * 3.14159265f / 180.0f;
    float c = std::cos(rad), sn = std::sin(rad);
    float x = d.x * c - d.y * sn, y = d.x * sn + d.y * c;
    // An axis the parents scale to 0 has no inverse, so its local coordinate becomes 0 instead of
    // infinity or NaN.
    localPosition = {s.x != 0 ? x / s.x : 0, s.y != 0 ? y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void GameObject::attach(std::unique_ptr<Behaviour> c) {
    // The owner is set before the world hears of the component, so it can already reach its object
    // by then.
    c->object_ = this;
    Behaviour* b = c.get();
    components_.push_back(std::move(c));
    world_->onAttached(b);
}

} // namespace mt

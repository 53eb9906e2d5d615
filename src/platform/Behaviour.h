// Components: per-object controllers with a creation step, a first-frame step and a frame step.
#pragma once

#include "platform/Task.h"

#include <memory>
#include <unordered_map>

namespace mt {

class GameObject;
class Renderable;
class World;

// Maps template objects and components to their copies while a subtree is copied.
using CloneMap = std::unordered_map<const void*, void*>;

template <class T> void remapRef(T*& ref, const CloneMap& map) {
    if (!ref) return;
    auto it = map.find(ref);
    if (it != map.end()) ref = static_cast<T*>(it->second);
}

class Behaviour {
  public:
    virtual ~Behaviour();

    // A disabled behaviour gets no frame step; its tasks keep running.
    bool enabled = true;

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    bool isActiveAndEnabled() const;

    // Creation step, before any frame.
    virtual void awake() {}
    // Before the behaviour's first frame step.
    virtual void start() {}
    virtual void update(float) {}
    // After the frame's steps, presses, tweens and tasks: what the frame left, whole.
    virtual void lateUpdate(float) {}
    // The object became effectively active, or stopped being so.
    virtual void onEnable() {}
    virtual void onDisable() {}

    virtual std::unique_ptr<Behaviour> clone() const = 0;
    // A sprite or a label: what the animator fades, found without a dynamic_cast per frame.
    virtual Renderable* renderable() { return nullptr; }
    // Points references into a copied subtree at the copies.
    virtual void remap(const CloneMap&) {}

    void startTask(Task task);
    // Deadline awaitable for `co_await wait(seconds)`.
    WaitUntil wait(float seconds) const;

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : enabled(o.enabled) {}
    Behaviour& operator=(const Behaviour&) = delete;

  private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
};

// Base for concrete components: copying one copies its fields.
template <class T> class Component : public Behaviour {
  public:
    std::unique_ptr<Behaviour> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

} // namespace mt

// Scene objects: a name, an active flag, a place in the hierarchy, a transform and components.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace mt {

class World;

// Parent and children are plain pointers that own nothing, while components are owned. Copying is
// barred because the tree holds each object by its address.
class GameObject {
  public:
    GameObject(World& world, std::string name) : name(std::move(name)), world_(&world) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0; // degrees about z
    bool survivesLoads = false;

    World& world() const { return *world_; }

    bool activeSelf() const { return active_; }
    // Effective activity: this object and all its parents are active.
    bool activeInHierarchy() const;
    // Changes this object's own flag alone. Children keep theirs, so a child hidden by itself
    // stays hidden when its parent is shown again.
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Null makes the object a root. Without `keepWorldPosition` the local position is left alone,
    // so the object lands relative to its new parent.
    void setParent(GameObject* parent, bool keepWorldPosition = true);

    Vec3 worldPosition() const;
    void setWorldPosition(const Vec3& p);
    Vec3 worldScale() const;
    float worldRotation() const;

    // T's constructor runs before attach(), so it cannot use its object yet. The returned
    // reference survives later additions, because the vector holds pointers and not the components
    // themselves.
    template <class T, class... Args> T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Gives the first match in the order of adding, or null. The cast also matches a base class of
    // the component.
    template <class T> T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Looks at this object first, then depth first through the children, inactive ones included.
    template <class T> T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->getInChildren<T>()) return t;
        return nullptr;
    }
    GameObject* findChild(const std::string& childName) const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  private:
    friend class World;
    void attach(std::unique_ptr<Behaviour> c);
    void propagateActivity(bool wasActive);

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    bool active_ = true;
    // Counts as inactive for this object and all below it, whatever their own flags say.
    bool destroyed_ = false;
};

// Shows or hides an object a field may leave unset.
inline void setShown(GameObject* obj, bool shown) {
    if (obj) obj->setActive(shown);
}

} // namespace mt

/*
 * Runs a world of objects frame by frame and replaces its contents when the screen changes.
 * objects_ owns everything; the behaviour, draw and button lists hold plain pointers into it and
 * must be cleared as objects die. During a frame, destruction, stopped tasks and screen changes
 * are only marked or queued, and endOfFrame carries them out once the steps that might still use
 * those objects have run. New behaviours wait in a pending list until their object is active and
 * no screen is being built.
 */
#include "platform/World.h"

#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>

namespace mt {

// The effects' generator is seeded from play's, so a seeded run repeats its looks too.
World::World(Services services)
    : services_(std::move(services)),
      effects_(services_.effects ? services_.effects : &ownEffects_), tweens_(*effects_) {}

World::~World() {
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    // The objects must go here in the body: widget destructors call back into draw_ and buttons_,
    // which are declared after objects_ and would otherwise already be gone.
    tasks_.clear();
    // Children before parents, so no object outlives the parent it points to.
    while (!objects_.empty())
        objects_.pop_back();
}

GameObject& World::create(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& obj = *objects_.back();
    if (parent) obj.setParent(parent, false);
    return obj;
}

void World::cloneInto(const GameObject& src, GameObject* parent, CloneMap& map,
                      std::vector<GameObject*>& made) {
    GameObject& copy = create(src.name);
    copy.parent_ = parent;
    if (parent) parent->children_.push_back(&copy);
    copy.localPosition = src.localPosition;
    copy.localScale = src.localScale;
    copy.localRotation = src.localRotation;
    copy.active_ = src.active_;
    // The map pairs each original object and component with its copy, for the remap that
    // instantiate does afterwards.
    map[&src] = &copy;
    made.push_back(&copy);
    for (auto& c : src.components_) {
        auto cc = c->clone();
        map[c.get()] = cc.get();
        cc->object_ = &copy;
        copy.components_.push_back(std::move(cc));
    }
    for (auto* child : src.children_)
        cloneInto(*child, &copy, map, made);
}

GameObject& World::instantiate(const GameObject& original) {
    CloneMap map;
    std::vector<GameObject*> made;
    cloneInto(original, original.parent_, map, made);
    for (auto* obj : made)
        for (auto& c : obj->components_) {
            // Remapping waits until the whole subtree is copied, so a reference to a later sibling
            // already finds its copy in the map.
            c->remap(map);
            onAttached(c.get());
        }
    awakePending();
    return *made.front();
}

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    bool was = obj.activeInHierarchy();
    if (was) onActivityChanged(obj, false);
    // From here find skips the object, but its memory stays until endOfFrame. The flag also makes
    // a second destroy in the same frame do nothing.
    obj.destroyed_ = true;
    doomed_.push_back(&obj);
}

// An active match wins even over an older inactive one; the first inactive match is returned only
// when no active object has the name.
GameObject* World::find(const std::string& name) const {
    GameObject* inactive = nullptr;
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name != name) continue;
        if (o->activeInHierarchy()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

void World::registerScreen(const std::string& name, Layout layout) {
    screens_[name] = std::move(layout);
}

void World::loadScreen(const std::string& name) {
    if (!hasScreen(name)) {
        log().write("Screen '" + name + "' has no layout; staying on '" + current_ + "'");
        return;
    }
    // A later request in the same frame replaces this one.
    pendingScreen_ = name;
}

void World::openUrl(const std::string& url) const {
    if (services_.openUrl) services_.openUrl(url);
}

void World::onAttached(Behaviour* b) {
    behaviours_.push_back(b);
    pendingAwake_.push_back(b);
    if (auto* r = dynamic_cast<Renderable*>(b)) draw_.push_back({r, &b->gameObject()});
    if (auto* btn = dynamic_cast<Button*>(b)) buttons_.push_back(btn);
}

void World::removeRenderable(Renderable* r) {
    std::erase_if(draw_, [r](const auto& e) { return e.first == r; });
}

void World::removeButton(Button* b) {
    std::erase(buttons_, b);
    // Without this, a release could be compared with the address of a button that no longer
    // exists.
    if (pressed_ == b) pressed_ = nullptr;
}

void World::awake(Behaviour* b) {
    if (b->awakened_) return;
    // Set before the call, so that an awake which toggles its own object does not run twice.
    b->awakened_ = true;
    b->awake();
    // Checked after awake, which may have switched the object off or already caused the
    // notification.
    if (b->object_->activeInHierarchy() && !b->enabledNotified_) {
        b->enabledNotified_ = true;
        b->onEnable();
    }
}

void World::awakePending() {
    if (building_) return;
    // Index loop: a creation step may add components.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Behaviour* b = pendingAwake_[i];
        if (b && !b->object_->destroyed_ && b->object_->activeInHierarchy()) awake(b);
    }
    // Entries on inactive objects are dropped too; onActivityChanged wakes those when their object
    // is first switched on.
    pendingAwake_.clear();
}

void World::onActivityChanged(GameObject& obj, bool nowActive) {
    // Stopped tasks do not resume when the object is switched on again.
    if (!nowActive) stopTasks(obj);
    for (auto& c : obj.components_) {
        Behaviour* b = c.get();
        if (nowActive) {
            if (!b->awakened_) {
                if (!building_) awake(b);
                // The wake step sends onEnable itself, so falling through could only repeat it.
                continue;
            }
            if (!b->enabledNotified_) {
                b->enabledNotified_ = true;
                b->onEnable();
            }
        } else if (b->enabledNotified_) {
            b->enabledNotified_ = false;
            b->onDisable();
        }
    }
    // A child switched off by itself stays inactive whatever its parent does, so its whole branch
    // is skipped.
    for (auto* child : obj.children_)
        if (child->active_ && !child->destroyed_) onActivityChanged(*child, nowActive);
}

void World::addTask(Behaviour* owner, Task task) {
    Task::Handle h = task.release();
    // A task runs up to its first wait when it is called, so one that never waited is already
    // finished here. Since release gave up the Task's ownership, the handle must be destroyed by
    // hand.
    if (h.done()) {
        h.destroy();
        return;
    }
    tasks_.push_back({h, owner, frames_, false});
}

// Only marks the tasks: one may be stopping itself, and a coroutine must not be destroyed while it
// runs. endOfFrame frees them.
void World::stopTasks(const GameObject& obj) {
    for (auto& t : tasks_)
        if (!t.dead && &t.owner->gameObject() == &obj) t.dead = true;
}

Button* World::hitTest(Vec3 w) const {
    Button* best = nullptr;
    int bestOrder = 0;
    bool found = false;
    // Blocking sprites and buttons compete by order, a blocker standing as null. With a panel at
    // 10, a button at 5 loses and the result is null. A button at 10 wins the tie because buttons
    // are considered after sprites.
    auto consider = [&](Button* b, int order) {
        if (found && order < bestOrder) return;
        best = b;
        bestOrder = order;
        found = true;
    };
    for (auto& [r, obj] : draw_) {
        if (r->kind != Renderable::Kind::Sprite) continue;
        auto* s = static_cast<Sprite*>(r);
        if (!s->blocksPointer || !obj->activeInHierarchy()) continue;
        Vec3 p = obj->worldPosition(), sc = obj->worldScale();
        Vec2 size = s->size();
        if (std::abs(w.x - p.x) <= size.x * std::abs(sc.x) / 2 &&
            std::abs(w.y - p.y) <= size.y * std::abs(sc.y) / 2)
            consider(nullptr, s->order);
    }
    for (auto* b : buttons_)
        if (b->gameObject().activeInHierarchy() && b->contains(w))
            consider(b, b->look ? b->look->order : b->order);
    return best;
}

void World::keySwipes() {
    if (!input_.keySwipeCentre) return;
    static const std::pair<Key, Vec3> dirs[] = {{Key::Left, {-1, 0, 0}},
                                                {Key::Right, {1, 0, 0}},
                                                {Key::Up, {0, 1, 0}},
                                                {Key::Down, {0, -1, 0}}};
    Vec3 c = *input_.keySwipeCentre;
    for (auto& [key, d] : dirs) {
        if (!input_.keyPressed(key)) continue;
        // A press and a release one unit away, in the same frame, as a quick swipe.
        input_.pointerDown(camera_.worldToScreen(c));
        // One unit is beyond kDragDistance (0.5), so handleButtons takes this for a drag and
        // presses nothing.
        input_.pointerUp(camera_.worldToScreen(c + d));
        return;
    }
}

void World::handleButtons() {
    if (input_.pointerDownThisFrame())
        pressed_ = hitTest(camera_.screenToWorld(input_.downPosition()));
    // Down and up are tested separately, so a tap that begins and ends within one frame still
    // presses.
    if (!input_.pointerUpThisFrame()) return;
    Vec3 from = camera_.screenToWorld(input_.downPosition());
    Vec3 to = camera_.screenToWorld(input_.upPosition());
    // A pointer that travelled is a drag (a map scrolled under the finger), never a press.
    bool dragged = std::hypot(to.x - from.x, to.y - from.y) > kDragDistance;
    Button* released = hitTest(to);
    // The release must land on the button that took the press. A disabled button neither presses
    // nor refuses, unlike a locked one.
    bool pressed = !dragged && released && released == pressed_ && released->enabled;
    pressed_ = nullptr;
    if (!pressed) return;
    if (released->interactable)
        released->press();
    else
        released->refuse();
}

void World::handleEscape() {
    if (!input_.keyPressed(Key::Escape)) return;
    EscapeAction* top = nullptr;
    for (auto* b : behaviours_) {
        auto* e = b ? dynamic_cast<EscapeAction*>(b) : nullptr;
        if (!e || !e->act || !e->gameObject().activeInHierarchy()) continue;
        // On equal order the behaviour attached later wins.
        if (!top || e->order >= top->order) top = e;
    }
    if (top) top->act();
}

void World::runTasks() {
    // A resumed task may add others, which can move the vector's storage. Hence the fixed count,
    // the index access and the copied handle.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tasks_[i].dead || tasks_[i].frameAdded == frames_) continue;
        Task::Handle h = tasks_[i].handle;
        // The margin absorbs rounding in the summed clock: a wait until 1.0 ends at 0.9999995.
        // Each task resumes at most once per frame, so two waits of 0.1 s take two frames even
        // when dt is 0.5.
        if (time_ + 1e-6 < h.promise().resumeAt) continue;
        h.resume();
        if (h.done()) tasks_[i].dead = true;
    }
}

void World::frame(float dt) {
    awakePending();
    dt_ = dt;
    time_ += dt;
    // Counted before the steps, so a task added by an update bears this frame's number and
    // runTasks leaves it for the next. One added between frames may resume in this one.
    ++frames_;
    keySwipes();
    // The size is read anew each round because updates may attach behaviours; those already awake
    // are started in this same pass.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->awakened_ || !b->enabled || !b->object_->activeInHierarchy()) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            // The start step may have disabled the behaviour or its object.
            if (!b->enabled || !b->object_->activeInHierarchy()) continue;
        }
        b->update(dt);
    }
    // After the frame steps: a control that a button wakes (the board after a panel) must not
    // take the very release that pressed the button for a swipe of its own.
    handleButtons();
    handleEscape();
    tweens_.update(dt);
    runTasks();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled && b->object_->activeInHierarchy()) b->lateUpdate(dt);
    }
    endOfFrame();
}

void World::onDestroyed(GameObject* obj) {
    for (auto& c : obj->components_) {
        tweens_.kill(c.get());
        // Nulling keeps the other entries in place; endOfFrame erases the gaps after all doomed
        // objects are handled.
        std::replace(behaviours_.begin(), behaviours_.end(), c.get(),
                     static_cast<Behaviour*>(nullptr));
        std::replace(pendingAwake_.begin(), pendingAwake_.end(), c.get(),
                     static_cast<Behaviour*>(nullptr));
        // The mark also keeps stopTasks from following the owner pointer later, since it tests
        // dead first.
        for (auto& t : tasks_)
            if (t.owner == c.get()) t.dead = true;
    }
    tweens_.kill(obj);
}

void World::endOfFrame() {
    // Finished and stopped tasks.
    for (auto& t : tasks_)
        if (t.dead && t.handle) {
            t.handle.destroy();
            t.handle = {};
        }
    std::erase_if(tasks_, [](const TaskEntry& t) { return !t.handle; });

    if (!doomed_.empty()) {
        // Everything below a doomed object goes with it.
        for (size_t i = 0; i < doomed_.size(); ++i)
            for (auto* c : doomed_[i]->children_)
                if (!c->destroyed_) {
                    c->destroyed_ = true;
                    doomed_.push_back(c);
                }
        for (auto* o : doomed_) {
            onDestroyed(o);
            if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o);
        }
        doomed_.clear();
        // Reverse creation order: children are created after their parents.
        for (size_t i = objects_.size(); i-- > 0;)
            if (objects_[i]->destroyed_) objects_[i].reset();
        std::erase_if(objects_, [](const auto& o) { return !o; });
        std::erase(behaviours_, nullptr);
        std::erase(pendingAwake_, nullptr);
    }

    if (!pendingScreen_.empty()) {
        std::string next;
        // Taken out before building, because buildScreen calls endOfFrame again and would
        // otherwise find the same request and start over.
        next.swap(pendingScreen_);
        buildScreen(next);
    }
}

void World::buildScreen(const std::string& name) {
    for (auto& o : objects_) {
        // Only roots are picked; their children follow in endOfFrame. A surviving root keeps its
        // subtree.
        if (o->parent_ || o->survivesLoads || o->destroyed_) continue;
        destroy(*o);
    }
    // Frees the old screen before the layout runs, so the new one cannot find its objects.
    endOfFrame();
    // The screen is changing anyway: the store's file may be tidied now.
    if (services_.store) services_.store->checkpoint();
    ++screenChanges_;
    current_ = name;
    input_.keySwipeCentre.reset();
    // Holds back waking until the layout is complete, so an awake step can look up objects created
    // after its own.
    building_ = true;
    screens_[name](*this);
    building_ = false;
    awakePending();
}

} // namespace mt

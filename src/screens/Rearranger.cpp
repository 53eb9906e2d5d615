/*
 * Moves a screen's built parts into an upright or sideways layout and can take those moves back,
 * so that a window of another shape is arranged from the parts as built. Every arrangement runs
 * between two snapshots of the live objects; what differs is kept for undo(), as are the objects
 * that appeared in between. update() compares screen size and safe area with those last arranged
 * for, then arranges at once or, with rebuild set, loads the screen again after kSettleSeconds.
 * Open panels cross that load as names under an object that survives it, which arrangeForShape
 * reads back.
 */
#include "screens/Rearranger.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/Sideways.h"
#include "services/fix_camera.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace game {

namespace {

// A window dragged to a new size passes through many: the hub is built again once it stops.
constexpr float kSettleSeconds = 0.3f;
// Carries the names of the panels' openers across the rebuild, as its children's names after
// the prefix (which keeps a search for the opener from finding its carrier).
constexpr const char* kReopen = "Reopen_panels";
constexpr std::string_view kOpenerPrefix = "open ";

// A part without a sprite or label keeps the defaults in those fields, so they compare equal
// between its two snapshots.
Rearranger::Layout layoutOf(const mt::GameObject& o) {
    Rearranger::Layout l;
    l.parent = o.parent();
    l.position = o.localPosition;
    l.scale = o.localScale;
    l.active = o.activeSelf();
    if (auto* s = o.get<mt::Sprite>()) {
        l.picture = s->picture();
        l.size = s->chosenSize();
    }
    if (auto* t = o.get<mt::TextLabel>()) {
        l.fontSize = t->fontSize;
        l.wrapWidth = t->wrapWidth;
        l.align = t->align;
    }
    return l;
}

// Puts back, of what the arrangement changed (`from` to `to`), the part's layout as `from`.
void putBack(mt::GameObject& o, const Rearranger::Layout& from, const Rearranger::Layout& to) {
    // Fields the arrangement left alone are not written, so what play has changed in them since
    // stays.
    if (from.parent != to.parent) o.setParent(from.parent, false);
    if (from.position != to.position) o.localPosition = from.position;
    if (from.scale != to.scale) o.localScale = from.scale;
    if (from.active != to.active) o.setActive(from.active);
    if (auto* s = o.get<mt::Sprite>()) {
        if (from.picture != to.picture) s->setPicture(from.picture);
        // The size follows the picture, and is set even when only the picture differed, so the
        // earlier chosen size is what stands in the end.
        if (from.size != to.size || from.picture != to.picture) s->setSize(from.size);
    }
    if (auto* t = o.get<mt::TextLabel>()) {
        if (from.fontSize != to.fontSize) t->fontSize = from.fontSize;
        if (from.wrapWidth != to.wrapWidth) t->wrapWidth = from.wrapWidth;
        if (from.align != to.align) t->align = from.align;
    }
}

// Holds addresses only, so a stored pointer can be looked up without being followed.
std::unordered_set<const mt::GameObject*> liveObjects(const mt::World& w) {
    std::unordered_set<const mt::GameObject*> live;
    for (const auto& o : w.objects())
        if (!o->destroyed()) live.insert(o.get());
    return live;
}

void reopenCarriedPanels(mt::World& w) {
    mt::GameObject* carried = w.find(kReopen);
    if (!carried) return;
    for (const mt::GameObject* name : carried->children()) {
        // Cuts the prefix off again: "open Shop_button" looks for Shop_button.
        mt::GameObject* opener = w.find(name->name.substr(kOpenerPrefix.size()));
        if (!opener) continue;
        if (auto* b = opener->get<mt::Button>())
            b->press();
        else
            opener->setActive(true);
    }
    // The carrier survives loads, so left in place it would open the same panels on the next
    // screen too.
    w.destroy(*carried);
}

} // namespace

void Rearranger::arrange() {
    mt::World& w = world();
    // Arrangements must not stack: the upright stage multiplies some heights by 1.15, and twice
    // over would make that about 1.32.
    undo();
    arrangedFor_ = w.camera().screenSize;
    insetsFor_ = w.camera().safeArea;
    // A null choice becomes an empty function, as does an unset member, and the parts then stay as
    // built.
    const auto& arrangement = layout::portrait(w) ? arrangeUpright
                              : sideways(w)       ? arrangeSideways
                                                  : nullptr;
    if (arrangement) {
        const mt::Camera& cam = w.camera();
        // The camera's frame and the swipe centre belong to no part, so the snapshots miss them
        // and they are saved here.
        fit_ = {cam.baseWidth, cam.baseHeight, cam.baseSize};
        swipeCentre_ = w.input().keySwipeCentre;
        std::unordered_map<const mt::GameObject*, Layout> before;
        for (const auto& o : w.objects())
            if (!o->destroyed()) before.emplace(o.get(), layoutOf(*o));
        arrangement(w);
        arranged_ = true;
        for (const auto& o : w.objects()) {
            if (o->destroyed()) continue;
            auto was = before.find(o.get());
            if (was == before.end()) {
                created_.push_back(o.get());
                continue;
            }
            Layout now = layoutOf(*o);
            if (!(now == was->second)) changes_.push_back({o.get(), o->name, was->second, now});
        }
    }
    // Done after the second snapshot, so undo() has no record of it; each arrange() covers the
    // view afresh.
    for (const std::string& name : backgrounds)
        layout::coverView(w, name);
}

void Rearranger::undo() {
    if (!arranged_) return;
    arranged_ = false;
    mt::World& w = world();
    const auto live = liveObjects(w);
    // An address may belong to a newer object by now, so the name has to match as well.
    for (const Change& c : changes_)
        if (live.count(c.obj) && c.obj->name == c.name) putBack(*c.obj, c.before, c.after);
    // Comes after the putting back, so parts moved under a created object, such as the cells under
    // Board_holder, have their old parents again before it goes.
    for (mt::GameObject* o : created_)
        if (live.count(o)) w.destroy(*o);
    changes_.clear();
    created_.clear();
    mt::Camera& cam = w.camera();
    cam.baseWidth = fit_.width;
    cam.baseHeight = fit_.height;
    cam.baseSize = fit_.size;
    cam.fitDesignFrame();
    if (auto* fit = w.findObjectOfType<fix_camera>()) {
        fit->baseWidth = fit_.width;
        fit->baseHeight = fit_.height;
        fit->baseOrthographicSize = fit_.size;
    }
    w.input().keySwipeCentre = swipeCentre_;
}

void Rearranger::update(float dt) {
    const mt::Camera& cam = world().camera();
    const mt::Vec2 now = cam.screenSize;
    // A minimised window has no shape to arrange for.
    if ((now == arrangedFor_ && cam.safeArea == insetsFor_) || !(now.x > 0) || !(now.y > 0)) {
        // A window back at its arranged shape within 0.3 seconds starts the count over and is not
        // rebuilt.
        unsettled_ = 0;
        return;
    }
    if (!rebuild) {
        arrange();
        return;
    }
    unsettled_ += dt;
    if (unsettled_ >= kSettleSeconds) rebuildScreen();
}

void Rearranger::rebuildScreen() {
    mt::World& w = world();
    arrangedFor_ = w.camera().screenSize;
    insetsFor_ = w.camera().safeArea;
    mt::GameObject& carried = w.create(kReopen);
    carried.survivesLoads = true;
    for (const Panel& p : panels)
        if (mt::GameObject* panel = w.find(p.panel); panel && panel->activeInHierarchy())
            w.create(std::string(kOpenerPrefix) + (p.opener.empty() ? p.panel : p.opener),
                     &carried);
    w.loadScreen(w.currentScreen());
}

Rearranger& arrangeForShape(mt::World& w, std::function<void(mt::World&)> arrangeUpright,
                            std::vector<std::string> backgrounds,
                            std::function<void(mt::World&)> arrangeSideways) {
    auto& r = w.create("Rearranger").add<Rearranger>();
    r.arrangeUpright = std::move(arrangeUpright);
    r.arrangeSideways = std::move(arrangeSideways);
    r.backgrounds = std::move(backgrounds);
    // The functions must be set before this call reads them. Panels reopen after it, so what
    // opening them changes is not recorded as part of the arrangement.
    r.arrange();
    reopenCarriedPanels(w);
    return r;
}

} // namespace game

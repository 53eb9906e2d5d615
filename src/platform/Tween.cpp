/*
 * Runs timed changes of objects, colours and integers, one step per update. The starting methods
 * take a slot from a pool, list it in start order and link it to its target's other tweens, which
 * is how kill finds them. Each update writes the new value, runs the callbacks and frees the slots
 * of finished tweens. Handles and the start-order list name a tween by slot and id together, so
 * they match nothing once it has ended.
 */
#include "platform/Tween.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace mt {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

TweenHandle& TweenHandle::onComplete(std::function<void()> f) {
    if (auto* t = m_ ? m_->at(index_, id_) : nullptr) t->onComplete = std::move(f);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> f) {
    if (auto* t = m_ ? m_->at(index_, id_) : nullptr) t->onUpdate = std::move(f);
    return *this;
}

TweenHandle& TweenHandle::linear() {
    if (auto* t = m_ ? m_->at(index_, id_) : nullptr) t->linear = true;
    return *this;
}

bool TweenHandle::alive() const {
    return m_ && m_->at(index_, id_);
}

// The id must match as well as the slot: a reused slot carries a newer id, so an old handle finds
// nothing. The pointer holds only until tweens_ next grows.
TweenManager::Tween* TweenManager::at(uint32_t index, uint32_t id) {
    if (index >= tweens_.size()) return nullptr;
    Tween& t = tweens_[index];
    return t.alive && t.id == id ? &t : nullptr;
}

uint32_t TweenManager::make(Kind kind, const void* target, GameObject* obj, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
        // Every slot can be free at once: a tween that ends never grows the list.
        free_.reserve(tweens_.capacity());
    }
    Tween& t = tweens_[index];
    t.getInt = nullptr;
    t.setInt = nullptr;
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.id = nextId_++;
    t.alive = true;
    t.started = false;
    t.linear = false;
    t.kind = kind;
    t.target = target;
    t.obj = obj;
    t.duration = duration;
    t.elapsed = 0;
    t.color = nullptr;
    order_.push_back({index, t.id});
    link(index);
    return index;
}

size_t TweenManager::slotOf(const void* target) const {
    // Fibonacci hashing of the address; heads_ has a power-of-two size.
    auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (heads_.size() - 1);
}

// Null means that the table has no entry for this target. A pointer into heads_ goes stale at the
// next rehash.
uint32_t* TweenManager::headOf(const void* target) {
    if (!target) return &untargeted_;
    if (heads_.empty()) return nullptr;
    for (size_t s = slotOf(target);; s = (s + 1) & (heads_.size() - 1)) {
        if (heads_[s].target == target) return &heads_[s].index;
        if (!heads_[s].target) return nullptr;
    }
}

void TweenManager::rehash(size_t capacity) {
    std::vector<Head> old = std::move(heads_);
    heads_.assign(capacity, Head{});
    for (const Head& h : old) {
        if (!h.target) continue;
        size_t s = slotOf(h.target);
        while (heads_[s].target)
            s = (s + 1) & (capacity - 1);
        heads_[s] = h;
    }
}

void TweenManager::link(uint32_t index) {
    Tween& t = tweens_[index];
    uint32_t* head = headOf(t.target);
    if (!head) {
        // At most half full, so a probe always meets an empty slot soon.
        if ((headCount_ + 1) * 2 > heads_.size()) rehash(std::max<size_t>(64, heads_.size() * 2));
        // Probed only after any rehash, which moves the slots. With 64 slots, the 33rd target
        // gives 66 > 64 and the table doubles to 128.
        size_t s = slotOf(t.target);
        while (heads_[s].target)
            s = (s + 1) & (heads_.size() - 1);
        heads_[s] = {t.target, kNone};
        ++headCount_;
        head = &heads_[s].index;
    }
    t.prevSame = kNone;
    t.nextSame = *head;
    if (*head != kNone) tweens_[*head].prevSame = index;
    *head = index;
}

void TweenManager::unlink(uint32_t index) {
    Tween& t = tweens_[index];
    if (t.nextSame != kNone) tweens_[t.nextSame].prevSame = t.prevSame;
    if (t.prevSame != kNone) {
        tweens_[t.prevSame].nextSame = t.nextSame;
    } else if (!t.target) {
        untargeted_ = t.nextSame;
    } else if (t.nextSame != kNone) {
        *headOf(t.target) = t.nextSame;
    } else {
        // The target's last tween: its slot empties, and the entries after it in the same run
        // move back so that no probe stops short of them.
        const size_t mask = heads_.size() - 1;
        size_t hole = slotOf(t.target);
        while (heads_[hole].target != t.target)
            hole = (hole + 1) & mask;
        for (size_t s = (hole + 1) & mask; heads_[s].target; s = (s + 1) & mask) {
            // With the hole at 5 and s at 7, an entry whose home is 5 moves (2 >= 2), while one
            // whose home is 6 stays (1 < 2), as a probe from 6 never crosses the hole.
            size_t home = slotOf(heads_[s].target);
            // Movable when its home is not within (hole, s], going round the table.
            if (((s - home) & mask) >= ((s - hole) & mask)) {
                heads_[hole] = heads_[s];
                hole = s;
            }
        }
        heads_[hole] = Head{};
        --headCount_;
    }
    t.prevSame = t.nextSame = kNone;
}

// The callbacks stay in the slot, so update can still take onComplete after this.
void TweenManager::retire(uint32_t index) {
    unlink(index);
    tweens_[index].alive = false;
    free_.push_back(index);
}

// `target` serves only as the key for kill and may be null; the value goes through get and set.
// get is first called in an update, not here.
TweenHandle TweenManager::countInt(const void* target, std::function<int()> get,
                                   std::function<void(int)> set, int end, float duration) {
    uint32_t i = make(Kind::Int, target, nullptr, duration);
    tweens_[i].getInt = std::move(get);
    tweens_[i].setInt = std::move(set);
    tweens_[i].ito = end;
    return handle(i);
}

TweenHandle TweenManager::scaleTo(GameObject& obj, Vec3 end, float duration) {
    uint32_t i = make(Kind::Scale, &obj, &obj, duration);
    tweens_[i].to = end;
    return handle(i);
}

TweenHandle TweenManager::moveLocalTo(GameObject& obj, Vec3 end, float duration) {
    uint32_t i = make(Kind::MoveLocal, &obj, &obj, duration);
    tweens_[i].to = end;
    return handle(i);
}

TweenHandle TweenManager::moveAxisTo(GameObject& obj, int axis, float end, float duration) {
    uint32_t i = make(Kind::MoveAxis, &obj, &obj, duration);
    tweens_[i].axis = axis;
    tweens_[i].to = {end, end, end};
    return handle(i);
}

// Keeps the address of `color`, which must stay valid until the tween ends or is killed through
// `obj`.
TweenHandle TweenManager::colorTo(GameObject& obj, Color& color, Color end, float duration) {
    uint32_t i = make(Kind::Color, &obj, &obj, duration);
    tweens_[i].color = &color;
    tweens_[i].cto = end;
    return handle(i);
}

TweenHandle TweenManager::shakePosition(GameObject& obj, float duration, float strength,
                                        float vibrato, float randomness, bool fadeOut) {
    uint32_t i = make(Kind::Shake, &obj, &obj, duration);
    Tween& t = tweens_[i];
    t.linear = true;
    // The shake is about where the object stands now: a shake still running from before must
    // not become this one's centre.
    t.from = obj.worldPosition();
    t.started = true;
    // Vibrato counts legs per second: 10 over 0.5 s makes 5. Fading out, the total is 15 and the
    // legs end at 1/15, 3/15, 6/15, 10/15 and 1, so the swings slow down as they shrink.
    int n = std::min(kMaxLegs, std::max(2, static_cast<int>(std::floor(vibrato * duration))));
    t.legs = n;
    // Leg i lasts in proportion to (i + 1) when fading out, evenly otherwise.
    float total = fadeOut ? n * (n + 1) / 2.0f : static_cast<float>(n);
    float acc = 0, magnitude = strength, angle = random_->value() * 360.0f;
    for (int leg = 0; leg < n; ++leg) {
        acc += fadeOut ? static_cast<float>(leg + 1) : 1.0f;
        t.legEnd[leg] = acc / total;
        if (leg == n - 1) {
            t.legOffset[leg] = {};
            break;
        }
        float rad = angle * 3.14159265f / 180.0f;
        t.legOffset[leg] = {magnitude * std::cos(rad), magnitude * std::sin(rad), 0};
        if (fadeOut) magnitude -= strength / n;
        // Swings to the opposite side, off by up to `randomness` degrees either way.
        angle = angle - 180.0f + (random_->value() * 2 - 1) * randomness;
    }
    return handle(i);
}

TweenHandle TweenManager::localJump(GameObject& obj, Vec3 end, float height, int jumps,
                                    float duration) {
    uint32_t i = make(Kind::Jump, &obj, &obj, duration);
    tweens_[i].to = end;
    tweens_[i].height = height;
    tweens_[i].jumps = std::max(1, jumps);
    return handle(i);
}

// Each retire makes the target's next tween the head. After the last one the table entry is gone,
// or untargeted_ is kNone for a null target, and the loop ends.
void TweenManager::kill(const void* target) {
    while (uint32_t* head = headOf(target)) {
        if (*head == kNone) break;
        retire(*head);
    }
}

size_t TweenManager::running() const {
    return tweens_.size() - free_.size();
}

// Start values are read at the first update rather than at creation, so a tween begins from
// whatever earlier ones have left by then.
void TweenManager::startup(Tween& t) {
    t.started = true;
    switch (t.kind) {
    case Kind::Int:
        t.ifrom = t.getInt();
        break;
    case Kind::Scale:
        t.from = t.obj->localScale;
        break;
    case Kind::MoveLocal:
    case Kind::Jump:
        t.from = t.obj->localPosition;
        break;
    case Kind::MoveAxis:
    case Kind::Shake:
        t.from = t.obj->worldPosition();
        break;
    case Kind::Color:
        t.cfrom = *t.color;
        break;
    }
}

void TweenManager::apply(Tween& t, float lt) {
    float e = t.linear ? lt : easeOutQuad(lt);
    switch (t.kind) {
    case Kind::Int:
        // Widened to double first, so the difference of two far-apart ints cannot overflow.
        t.setInt(roundHalfEven(t.ifrom + (double(t.ito) - t.ifrom) * e));
        break;
    case Kind::Scale:
        t.obj->localScale = lerp(t.from, t.to, e);
        break;
    case Kind::MoveLocal:
        t.obj->localPosition = lerp(t.from, t.to, e);
        break;
    case Kind::MoveAxis: {
        // The position is read afresh at each step and one axis replaced, so something else can
        // move the other two meanwhile.
        Vec3 p = t.obj->worldPosition();
        float* axis = t.axis == 0 ? &p.x : t.axis == 1 ? &p.y : &p.z;
        *axis = lerp(t.axis == 0 ? t.from.x : t.axis == 1 ? t.from.y : t.from.z, t.to.x, e);
        t.obj->setWorldPosition(p);
        break;
    }
    case Kind::Color:
        *t.color = lerp(t.cfrom, t.cto, e);
        break;
    case Kind::Shake: {
        int leg = 0;
        while (leg < t.legs - 1 && lt > t.legEnd[leg])
            ++leg;
        float begin = leg == 0 ? 0 : t.legEnd[leg - 1];
        Vec3 a = leg == 0 ? Vec3{} : t.legOffset[leg - 1];
        float span = t.legEnd[leg] - begin;
        float u = span > 0 ? clamp01((lt - begin) / span) : 1;
        t.obj->setWorldPosition(t.from + lerp(a, t.legOffset[leg], u));
        break;
    }
    case Kind::Jump: {
        Vec3 p{lerp(t.from.x, t.to.x, e), lerp(t.from.y, t.to.y, easeOutQuad(e)),
               lerp(t.from.z, t.to.z, e)};
        if (e < 1) {
            // Even halves rise and odd halves fall. With one jump, e = 0.25 gives phase 0.5 and e
            // = 0.75 gives 1.5: u is 0.5 in both, so the hop is equally high. At e = 1 no hop is
            // added.
            float phase = e * 2 * t.jumps;
            int half = static_cast<int>(phase);
            float u = phase - half;
            p.y += t.height * easeOutQuad(half % 2 == 0 ? u : 1 - u);
        }
        t.obj->localPosition = p;
        break;
    }
    }
}

void TweenManager::update(float dt) {
    // Index loop: callbacks may start new tweens, which grows both vectors.
    for (size_t k = 0; k < order_.size(); ++k) {
        // Copied, since a callback may grow order_ and move its entries. Tweens started by a
        // callback are reached in this same pass.
        auto [i, id] = order_[k];
        if (!at(i, id)) continue;
        if (!tweens_[i].started) startup(tweens_[i]);
        Tween& t = tweens_[i];
        t.elapsed += dt;
        float lt = t.duration > 0 ? clamp01(t.elapsed / t.duration) : 1.0f;
        apply(t, lt);
        if (t.onUpdate) t.onUpdate();
        // A callback may have killed this tween during the step, and then its completion must not
        // run.
        if (lt < 1 || !at(i, id)) continue;
        // Retired before onComplete runs, so that callback may start a tween in this very slot.
        // Moving the function into a local keeps it alive while make clears the slot's callbacks.
        retire(i);
        if (auto done = std::move(tweens_[i].onComplete)) done();
    }
    // Sweeps out finished and killed tweens; the rest keep their start order.
    std::erase_if(order_, [this](const Started& s) { return !at(s.index, s.id); });
}

} // namespace mt

/*
 * Plays one clip at a time by writing keyed values into the animated object and its direct
 * children. play picks a clip by name and shows its first pose at once. update then moves the time
 * on, samples the tracks and fires the events passed in that step, which are those later than prev
 * and no later than now.
 */
#include "platform/Animator.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace mt {

namespace {

// Needs keys in rising time order. The value is held flat before the first key and after the last:
// keys (0, 10) and (2, 20) give 12.5 at 0.5 and 20 at 3.
float sampleKeys(const std::vector<std::pair<float, float>>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        auto [t0, v0] = keys[i - 1];
        auto [t1, v1] = keys[i];
        return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
    }
    return keys.back().second;
}

} // namespace

void Animator::addClip(std::shared_ptr<const AnimClip> clip) {
    clips_.push_back(std::move(clip));
}

void Animator::play(const std::string& name) {
    // The first clip with the name wins; an unknown name leaves the current clip running.
    for (auto& c : clips_)
        if (c->name == name) {
            current_ = c.get();
            time_ = 0;
            sample();
            // Events at the very start fire with the first step.
            time_ = -1e-6f;
            return;
        }
}

void Animator::onEnable() {
    // An object that comes back plays its default state from the beginning; a player that is
    // switched off waits to be told what to play.
    if (enabled && !clips_.empty()) play(clips_.front()->name);
}

void Animator::update(float dt) {
    if (!current_) return;
    // Remembered so that the event loop below can tell when an event has started another clip.
    const AnimClip* clip = current_;
    float prev = time_;
    time_ += dt * speed;
    if (clip->loop && time_ >= clip->length && clip->length > 0) {
        // Finishes the old pass before the time wraps. In a clip of length 1, a step from 0.9 to
        // 1.1 fires the events after 0.9 here and those up to 0.1 below.
        for (auto& e : clip->events)
            if (e.time > prev) e.call(gameObject());
        time_ -= clip->length;
        // Just below zero, so that an event at time 0 passes the strict test against prev.
        prev = -1e-6f;
    }
    // The step that reaches the end still runs; after it the last pose stays and nothing more
    // fires.
    if (!clip->loop && prev >= clip->length) return;
    float now = clip->loop ? time_ : std::min(time_, clip->length);
    sample();
    for (auto& e : clip->events) {
        // An event may switch clips or hide the object, and the old clip's remaining events are
        // then dropped.
        if (current_ != clip || !gameObject().activeInHierarchy()) return;
        if (e.time > prev && e.time <= now) e.call(gameObject());
    }
}

void Animator::sample() {
    // The clamp turns the slightly negative start time into 0 and holds a finished clip at its
    // last pose.
    float t = std::max(0.0f, std::min(time_, current_->length));
    for (auto& track : current_->tracks) {
        GameObject* target =
            track.child.empty() ? &gameObject() : gameObject().findChild(track.child);
        if (!target) continue;
        float v = sampleKeys(track.keys, t);
        switch (track.property) {
        case AnimProperty::PosX:
            target->localPosition.x = v;
            break;
        case AnimProperty::PosY:
            target->localPosition.y = v;
            break;
        case AnimProperty::Scale:
            target->localScale = {v, v, 1};
            break;
        case AnimProperty::ScaleX:
            target->localScale.x = v;
            break;
        case AnimProperty::ScaleY:
            target->localScale.y = v;
            break;
        case AnimProperty::Rotation:
            target->localRotation = v;
            break;
        case AnimProperty::Alpha: {
            // The object's first sprite and first label, as get<Sprite>() and get<TextLabel>()
            // would find them.
            bool sprite = false, label = false;
            for (auto& c : target->components()) {
                Renderable* r = c->renderable();
                if (!r) continue;
                if (r->kind == Renderable::Kind::Sprite && !sprite) {
                    static_cast<Sprite*>(r)->color.a = v;
                    sprite = true;
                } else if (r->kind == Renderable::Kind::Text && !label) {
                    static_cast<TextLabel*>(r)->color.a = v;
                    label = true;
                }
            }
            break;
        }
        }
    }
}

} // namespace mt

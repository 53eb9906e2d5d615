// Tweens: timed changes of positions, scales, colours and counted integers, eased by default.
#pragma once

#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace mt {

class GameObject;
class Random;
class TweenManager;

class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenManager* m, uint32_t index, uint32_t id) : m_(m), index_(index), id_(id) {}
    TweenHandle& onComplete(std::function<void()> f);
    TweenHandle& onUpdate(std::function<void()> f);
    TweenHandle& linear();
    bool alive() const;

  private:
    TweenManager* m_ = nullptr;
    uint32_t index_ = 0, id_ = 0;
};

class TweenManager {
  public:
    explicit TweenManager(Random& random) : random_(&random) {}

    // Integer count-up: each step writes round-half-even(start + (end - start) * ease(t)).
    TweenHandle countInt(const void* target, std::function<int()> get, std::function<void(int)> set,
                         int end, float duration);
    TweenHandle scaleTo(GameObject& obj, Vec3 end, float duration);
    TweenHandle moveLocalTo(GameObject& obj, Vec3 end, float duration);
    // Moves one axis (0 x, 1 y, 2 z) of the world position.
    TweenHandle moveAxisTo(GameObject& obj, int axis, float end, float duration);
    // Colour of an image or label on `obj`; `color` is that widget's colour field.
    TweenHandle colorTo(GameObject& obj, Color& color, Color end, float duration);
    TweenHandle shakePosition(GameObject& obj, float duration, float strength, float vibrato,
                              float randomness, bool fadeOut);
    TweenHandle localJump(GameObject& obj, Vec3 end, float height, int jumps, float duration);

    // Stops every tween of the target where it stands; no completion step runs.
    void kill(const void* target);
    void update(float dt);
    size_t running() const;

  private:
    friend class TweenHandle;
    enum class Kind : uint8_t { Int, Scale, MoveLocal, MoveAxis, Color, Shake, Jump };
    static constexpr int kMaxLegs = 64;
    static constexpr uint32_t kNone = ~0u;

    struct Tween {
        uint32_t id = 0;
        bool alive = false;
        bool started = false;
        bool linear = false;
        Kind kind = Kind::Int;
        const void* target = nullptr;
        GameObject* obj = nullptr;
        float duration = 0, elapsed = 0;
        Vec3 from, to;
        Color cfrom, cto;
        Color* color = nullptr;
        int ifrom = 0, ito = 0, axis = 0, jumps = 0;
        float height = 0;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::function<void()> onUpdate, onComplete;
        // Shake legs: end offset and end time (0..1) of each leg.
        int legs = 0;
        std::array<Vec3, kMaxLegs> legOffset;
        std::array<float, kMaxLegs> legEnd;
        // The other live tweens of the same target, newest first.
        uint32_t prevSame = kNone, nextSame = kNone;
    };

    uint32_t make(Kind kind, const void* target, GameObject* obj, float duration);
    TweenHandle handle(uint32_t index) { return TweenHandle(this, index, tweens_[index].id); }
    void startup(Tween& t);
    void apply(Tween& t, float linearT);
    Tween* at(uint32_t index, uint32_t id);
    // Ends a live tween: its slot is free and its target no longer lists it.
    void retire(uint32_t index);

    // Live tweens by target: an open-addressed table of each target's newest tween, so a kill
    // costs the target's own tweens, not every tween running.
    struct Head {
        const void* target = nullptr;
        uint32_t index = kNone;
    };
    size_t slotOf(const void* target) const;
    uint32_t* headOf(const void* target);
    void link(uint32_t index);
    void unlink(uint32_t index);
    void rehash(size_t capacity);

    struct Started {
        uint32_t index, id;
    };

    Random* random_;
    std::vector<Tween> tweens_;
    std::vector<uint32_t> free_;
    // Slots in the order their tweens were started: a reused slot must not run a newer tween
    // before an older one, or the older end value would be the one left standing.
    std::vector<Started> order_;
    std::vector<Head> heads_;
    size_t headCount_ = 0;
    // Tweens of no target, which the table cannot key.
    uint32_t untargeted_ = kNone;
    uint32_t nextId_ = 1;
};

int roundHalfEven(double v);

} // namespace mt

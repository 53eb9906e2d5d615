// The game's random sources: one seedable generator for every draw, and the system's strong one.
#pragma once

#include <cstdint>
#include <random>

namespace mt {

class Random {
  public:
    // Where the generator stands: its seed and the draws made since, enough to put it back.
    struct State {
        uint32_t seed = 0;
        uint64_t draws = 0;
        bool operator==(const State&) const = default;
    };

    explicit Random(uint32_t seed = std::random_device{}()) { reseed(seed); }
    void reseed(uint32_t seed);
    State state() const { return {seed_, draws_}; }
    // Stands the generator where `state` says, as if those draws had just been made.
    void restore(State state);

    // Uniform integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);
    // Uniform float in [0, 1].
    float value();
    // Uniform float in [-half, half]: a jitter about a centre.
    float spread(float half) { return half * (value() * 2 - 1); }

    // Four bytes from the operating system's cryptographically strong source.
    static uint32_t strongBytes();

  private:
    // One counted draw of the engine.
    uint32_t next();

    std::mt19937 engine_;
    uint32_t seed_ = 0;
    uint64_t draws_ = 0;
};

} // namespace mt

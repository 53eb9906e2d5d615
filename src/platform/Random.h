// The game's random sources: one seedable generator for every draw, and the system's strong one.
#pragma once

#include <cstdint>
#include <random>

namespace mt {

class Random {
  public:
    explicit Random(uint32_t seed = std::random_device{}()) : engine_(seed) {}
    void reseed(uint32_t seed) { engine_.seed(seed); }

    // Uniform integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);
    // Uniform float in [0, 1].
    float value();
    // Uniform float in [-half, half]: a jitter about a centre.
    float spread(float half) { return half * (value() * 2 - 1); }
    std::mt19937& engine() { return engine_; }

    // Four bytes from the operating system's cryptographically strong source.
    static uint32_t strongBytes();

  private:
    std::mt19937 engine_;
};

} // namespace mt

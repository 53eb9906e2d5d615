#include "platform/Random.h"

#include <sys/random.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace mt {

namespace {

// The engine's draws as the distributions take them, each one counted.
struct Counted {
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    std::mt19937& engine;
    uint64_t& draws;
    result_type operator()() {
        ++draws;
        return engine();
    }
};

} // namespace

void Random::reseed(uint32_t seed) {
    engine_.seed(seed);
    seed_ = seed;
    draws_ = 0;
}

void Random::restore(State state) {
    reseed(state.seed);
    engine_.discard(state.draws);
    draws_ = state.draws;
}

uint32_t Random::next() {
    ++draws_;
    return engine_();
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    Counted counted{engine_, draws_};
    return std::uniform_int_distribution<int>(lo, hi - 1)(counted);
}

float Random::value() {
    // Closed interval: both ends may come up.
    return static_cast<float>(next()) / static_cast<float>(std::mt19937::max());
}

uint32_t Random::strongBytes() {
    uint32_t v = 0;
    auto* p = reinterpret_cast<unsigned char*>(&v);
#ifdef __EMSCRIPTEN__
    // The browser's C library declares getrandom but has only getentropy (the page's crypto).
    while (getentropy(p, sizeof v) != 0) {}
#else
    size_t got = 0;
    while (got < sizeof v) {
        ssize_t n = getrandom(p + got, sizeof v - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
#endif
    return v;
}

} // namespace mt

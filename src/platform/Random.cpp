#include "platform/Random.h"

#include <sys/random.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace mt {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

float Random::value() {
    // Closed interval: both ends may come up.
    return static_cast<float>(engine_()) / static_cast<float>(std::mt19937::max());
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

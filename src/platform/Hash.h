// FNV-1a: a quick hash of bytes, continued from an earlier one by passing it as `h`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mt {

constexpr uint64_t kFnvStart = 1469598103934665603ull;

inline uint64_t fnv1a(const void* data, size_t n, uint64_t h = kFnvStart) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

} // namespace mt

// Text joined from parts in one allocation.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mt {

// Never puts a part in front of a temporary string, as `"-" + std::to_string(n)` does: GCC 12
// at -O2 warns falsely (-Wrestrict) on that inside std::string, and a packager's build is -O2.
inline std::string cat(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (std::string_view p : parts)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

} // namespace mt

/*
 * Prints numbers through snprintf and then reshapes the text where the C format differs from the
 * wanted pattern.
 */
#include "platform/NumberFormat.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mt {

std::string formatZeroHashes(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        // The dot stops the trimming, so 100.000 becomes 100 and not 1; 2.500 becomes 2.5.
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.0004 rounds to -0.000 and is trimmed to this.
    if (s == "-0") s = "0";
    return s;
}

std::string formatScientific2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2e", v);
    std::string s = buf;
    auto e = s.find('e');
    // Infinity and NaN print without an exponent and pass unchanged.
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    // For 1.23e+22 this reads 22, padded below to 022; the sign is carried separately.
    int exponent = std::atoi(s.c_str() + e + 2);
    std::snprintf(buf, sizeof buf, "%se%c%03d", mantissa.c_str(), sign, exponent);
    return buf;
}

std::string formatGeneral(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

} // namespace mt

#include "services/Currency.h"

#include "platform/NumberFormat.h"

namespace game {

const std::array<const char*, 7> Currency::suffix = {"", "k", "M", "G", "T", "P", "E"};

std::string Currency::CurrencyToString(double valueToConvert) {
    double v = valueToConvert;
    size_t i = 0;
    // Four integer digits are shown before the next unit takes over.
    while (v >= 10000) {
        v /= 1000;
        ++i;
        if (i == suffix.size()) return mt::formatScientific2(valueToConvert);
    }
    return mt::formatZeroHashes(v) + suffix[i];
}

} // namespace game

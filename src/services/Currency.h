// Short coin texts: plain digits below ten thousand, then k, M, G, T, P, E.
#pragma once

#include <array>
#include <string>

namespace game {

class Currency {
  public:
    static const std::array<const char*, 7> suffix;
    static std::string CurrencyToString(double valueToConvert);
};

} // namespace game

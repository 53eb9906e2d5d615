// Number formatting with the two patterns the game prints: "0.###" and scientific "e2".
#pragma once

#include <string>

namespace mt {

// At least one integer digit, at most three decimals, no trailing zeros, no grouping.
std::string formatZeroHashes(double v);
// Two decimals, lower-case e, exponent sign and at least three exponent digits: 1.23e+022.
std::string formatScientific2(double v);
// The general format of a 32-bit float: up to seven significant digits.
std::string formatGeneral(float v);

} // namespace mt

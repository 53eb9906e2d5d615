/*
 * Converts between languages, their short names and their stored numbers, falling back to
 * traditional Chinese for a value outside the three.
 */
#include "services/LanguageStatus.h"

namespace game {

const char* LanguageName(LanguageStatus status) {
    switch (status) {
    case LanguageStatus::tw:
        return "tw";
    case LanguageStatus::cn:
        return "cn";
    case LanguageStatus::en:
        return "en";
    }
    return "tw";
}

LanguageStatus LanguageFromNumber(int32_t number) {
    if (number == 2) return LanguageStatus::cn;
    if (number == 3) return LanguageStatus::en;
    return LanguageStatus::tw;
}

} // namespace game

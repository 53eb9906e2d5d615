// The display languages: traditional Chinese, simplified Chinese and English, by their number
// in the progress store's "Language".
#pragma once

#include <cstdint>

namespace game {

enum class LanguageStatus : int32_t {
    tw = 1,
    cn = 2,
    en = 3,
};

// "tw", "cn" or "en".
const char* LanguageName(LanguageStatus status);
// The language a stored number names; anything but 1 to 3 (an absent key reads 0) is tw.
LanguageStatus LanguageFromNumber(int32_t number);

// Of three things kept per language, the one for `status`.
template <class T>
const T& inLanguage(LanguageStatus status, const T& tw, const T& cn, const T& en) {
    if (status == LanguageStatus::cn) return cn;
    if (status == LanguageStatus::en) return en;
    return tw;
}

} // namespace game

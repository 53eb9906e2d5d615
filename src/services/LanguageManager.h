// A screen's texts: the language table and the language shown. Every screen makes one; its
// labels ask it for their words by ID (see UILanguage).
#pragma once

#include "platform/Behaviour.h"
#include "services/LanguageData.h"
#include "services/LanguageStatus.h"

#include <functional>
#include <string>
#include <vector>

namespace mt {
class Store;
}

namespace game {

class LanguageManager : public mt::Component<LanguageManager> {
  public:
    // The progress store's key of the chosen language (absent: traditional Chinese).
    static constexpr const char* kStoreKey = "Language";

    std::vector<LanguageData> LanguageData_List;
    LanguageStatus Language_Status = LanguageStatus::tw;
    // Called after a language is chosen and the screen's labels are redone: for what a screen
    // shows in the language's colours (the chosen button of a language row) rather than words.
    std::vector<std::function<void()>> onChanged;

    // The stored choice, which every new manager starts from.
    static LanguageStatus Stored(const mt::Store& store);

    void awake() override;
    // 1 tw, 2 cn, 3 en; any other number is ignored. Keeps the choice in the store and redoes
    // every localised label of the screen at once, the hidden ones too.
    void SetLanguge(int _Index);
    // The words of the record with this ID in the current language; the last record of that ID
    // wins. An ID without a record, or whose record has no words in this language, gives the ID
    // itself, so a missing text shows as what to add rather than as nothing.
    std::string GetText(const std::string& _ID);
    // As GetText, without its log lines: for layouts that fill a label before it starts.
    std::string TextOf(const std::string& _ID) const;
};

} // namespace game

// A localised label: the ID of its words in the language table, and for a message the values
// put into its {0}, {1} ... When the label starts it asks the screen's LanguageManager for its
// words; the manager redoes it whenever a language is chosen.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mt {
class TextLabel;
}

namespace game {

class LanguageManager;

// One value of a message: shown as it is (a number), or the ID of a text that is itself looked
// up in the current language (an item's name inside "You got {0} ×1").
struct TextArg {
    std::string value;
    bool isID = false;

    TextArg(std::string v) : value(std::move(v)) {}
    TextArg(const char* v) : value(v) {}
    TextArg(int32_t n) : value(std::to_string(n)) {}
    static TextArg ID(std::string id) {
        TextArg a(std::move(id));
        a.isID = true;
        return a;
    }
};

class UILanguage : public mt::Component<UILanguage> {
  public:
    LanguageManager* Language_Manager = nullptr;
    std::string ID;
    mt::TextLabel* Txt = nullptr;
    std::vector<TextArg> Args;

    void start() override;
    // Sets the label to its words in the manager's language (found now if not yet known); an
    // empty ID leaves the label as it is.
    void Refresh();
    // The label's words in that manager's language, without log lines.
    std::string Compose(const LanguageManager& manager) const;

    void remap(const mt::CloneMap& map) override;

    // Gives the label the words of `id` (with `args`) now and on every later language change:
    // how a controller shows a message. A label without a localiser gets one.
    static void Say(mt::TextLabel* label, const std::string& id, std::vector<TextArg> args = {});
    // Shows `text` as it is (a number, "?????") and lets no later language change touch it.
    static void Plain(mt::TextLabel* label, const std::string& text);
};

// Puts the values into a template's {0}, {1} ...; a placeholder without a value stays as it is.
std::string FillTemplate(const std::string& text, const std::vector<std::string>& values);

} // namespace game

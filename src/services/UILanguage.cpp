/*
 * Keeps a label's text in step with the chosen language. Say and Plain are the entry points for
 * controllers: Say stores an ID and its values so that the words can be made again, and Plain
 * clears them so that Refresh passes the label by. Refresh gets the template from the manager,
 * fills it through FillTemplate and sets the label.
 */
#include "services/UILanguage.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LanguageManager.h"

namespace game {

namespace {

std::vector<std::string> values(const std::vector<TextArg>& args, const LanguageManager& manager) {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const TextArg& a : args)
        out.push_back(a.isID ? manager.TextOf(a.value) : a.value);
    return out;
}

} // namespace

// Works in one pass and does not look inside the values it inserts, so a value containing "{1}"
// appears as written. With the values "Sword" and "2", "{0} x{1} {2}" becomes "Sword x2 {2}".
std::string FillTemplate(const std::string& text, const std::vector<std::string>& values) {
    if (values.empty()) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            // At least one and at most two characters may stand between the braces, as in "{0}" or
            // "{12}". With the digit check below, this keeps std::stoul from throwing on text that
            // is no number or is too large.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k)
                    digits = digits && text[k] >= '0' && text[k] <= '9';
                // A non-number gets an index just past the last value, so it fails the next test
                // and is copied as plain text.
                size_t n = digits ? std::stoul(text.substr(i + 1, close - i - 1)) : values.size();
                if (n < values.size()) {
                    out += values[n];
                    i = close;
                    continue;
                }
            }
        }
        // Just this one character is copied, even for a brace that opens no placeholder, so a real
        // one further on is still found: "{a{0}" keeps "{a" and fills "{0}".
        out += text[i];
    }
    return out;
}

void UILanguage::start() {
    Txt = gameObject().get<mt::TextLabel>();
    if (!Txt) {
        world().log().write("找不到Txt:" + gameObject().name);
        return;
    }
    if (!Language_Manager) Language_Manager = world().findObjectOfType<LanguageManager>();
    if (!Language_Manager) {
        world().log().write("找不到Language_Manager:" + gameObject().name);
        return;
    }
    Refresh();
}

void UILanguage::Refresh() {
    // SetLanguge can call this before start() has run, for instance on a hidden label, so both
    // pointers are looked up here too.
    if (!Txt) Txt = gameObject().get<mt::TextLabel>();
    if (!Language_Manager) Language_Manager = world().findObjectOfType<LanguageManager>();
    if (!Txt || !Language_Manager || ID.empty()) return;
    const std::string text =
        FillTemplate(Language_Manager->GetText(ID), values(Args, *Language_Manager));
    Txt->setText(text);
    world().log().write("成功設置字串:" + text);
}

std::string UILanguage::Compose(const LanguageManager& manager) const {
    return FillTemplate(manager.TextOf(ID), values(Args, manager));
}

void UILanguage::remap(const mt::CloneMap& map) {
    mt::remapRef(Txt, map);
    mt::remapRef(Language_Manager, map);
}

void UILanguage::Say(mt::TextLabel* label, const std::string& id, std::vector<TextArg> args) {
    if (!label) return;
    mt::GameObject& obj = label->gameObject();
    auto* ui = obj.get<UILanguage>();
    if (!ui) ui = &obj.add<UILanguage>();
    ui->ID = id;
    ui->Args = std::move(args);
    ui->Txt = label;
    if (!ui->Language_Manager)
        ui->Language_Manager = obj.world().findObjectOfType<LanguageManager>();
    // Without a manager the bare ID is shown for now; ID and Args are already stored, so a later
    // SetLanguge can still put the proper words in.
    if (ui->Language_Manager)
        ui->Refresh();
    else
        label->setText(id);
}

void UILanguage::Plain(mt::TextLabel* label, const std::string& text) {
    if (!label) return;
    // The localiser stays on the object with an empty ID, ready for a later Say to use again.
    if (auto* ui = label->gameObject().get<UILanguage>()) {
        ui->ID.clear();
        ui->Args.clear();
    }
    label->setText(text);
}

} // namespace game

/*
 * Holds the language a screen is shown in and answers text lookups by ID from its table. awake()
 * takes the language from the store; SetLanguge changes it, saves it and pushes it out to the
 * labels, which call back into GetText and TextOf for their words.
 */
#include "services/LanguageManager.h"

#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "services/UILanguage.h"

namespace game {

LanguageStatus LanguageManager::Stored(const mt::Store& store) {
    return LanguageFromNumber(store.getInt(kStoreKey));
}

namespace {

// Simplified Chinese wants its own letterforms; English and traditional Chinese keep the
// traditional ones.
mt::Letterforms letterformsOf(LanguageStatus status) {
    return status == LanguageStatus::cn ? mt::Letterforms::Simplified
                                        : mt::Letterforms::Traditional;
}

} // namespace

void LanguageManager::awake() {
    Language_Status = Stored(world().store());
    world().letterforms = letterformsOf(Language_Status);
}

void LanguageManager::SetLanguge(int _Index) {
    if (_Index < 1 || _Index > 3) return;
    // The new language and letterforms are set before the loop below, because each Refresh reads
    // Language_Status through GetText.
    Language_Status = static_cast<LanguageStatus>(_Index);
    world().store().setInt(kStoreKey, _Index);
    world().letterforms = letterformsOf(Language_Status);
    for (const auto& obj : world().objects()) {
        if (obj->destroyed()) continue;
        for (const auto& c : obj->components())
            if (auto* ui = dynamic_cast<UILanguage*>(c.get())) {
                // A label that has not started yet may have no manager, so it is given this one
                // before it is refreshed.
                ui->Language_Manager = this;
                ui->Refresh();
            }
    }
    // A copy: a hook may add another.
    auto hooks = onChanged;
    // Walking the copy keeps the loop valid if a hook makes onChanged grow and move its storage.
    for (auto& hook : hooks)
        if (hook) hook();
}

std::string LanguageManager::GetText(const std::string& _ID) {
    mt::Log& log = world().log();
    log.write(LanguageName(Language_Status));
    log.write(std::to_string(static_cast<int>(Language_Status)));
    return TextOf(_ID);
}

std::string LanguageManager::TextOf(const std::string& _ID) const {
    const LanguageData* found = nullptr;
    // The search runs on after a match so that a later record with the same ID replaces an earlier
    // one.
    for (const LanguageData& d : LanguageData_List)
        if (d.ID == _ID) found = &d;
    if (!found) return _ID;
    const std::string& words = found->text(Language_Status);
    return words.empty() ? _ID : words;
}

} // namespace game

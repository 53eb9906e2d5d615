/*
 * Offers to go on with the stage whose record the store holds: open() reads the record and
 * remembers its screen, which Continue() then loads, while Decline() empties the stored text. An
 * empty or refused text leaves the panel as it was.
 */
#include "stage/ResumeOffer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/UILanguage.h"
#include "stage/ResumeRecord.h"

namespace game {

bool ResumeOffer::open() {
    std::string why;
    const auto kept = readResumeRecord(world().store().getText(ResumeRecord::kKey), why);
    if (!kept || !Panel) return false;
    screen_ = kept->screen;
    if (screen_ == "Play_limit") {
        UILanguage::Say(Question, "resume_offer_endless");
    } else {
        // Point n is the stage the map numbers n + 1.
        const int point = std::stoi(screen_.substr(5));
        UILanguage::Say(Question, "resume_offer", {point + 1});
    }
    Panel->setActive(true);
    return true;
}

bool ResumeOffer::isOpen() const {
    return Panel && Panel->activeInHierarchy();
}

void ResumeOffer::Continue() {
    playSE(world(), "button-3");
    world().store().setInt("Limit_game", screen_ == "Play_limit" ? 1 : 0);
    world().loadScreen(screen_);
}

void ResumeOffer::Decline() {
    playSE(world(), "se_corvanet_se_switch02");
    // The record goes before the callbacks run, so a handler that calls open() again gets false;
    // onClosed runs ahead of onDeclined.
    world().store().setText(ResumeRecord::kKey, "");
    close();
    if (onDeclined) onDeclined();
}

void ResumeOffer::close() {
    if (Panel) Panel->setActive(false);
    if (onClosed) onClosed();
}

} // namespace game

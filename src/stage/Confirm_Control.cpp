/*
 * Holds back an action that would leave the stage until the player confirms it: Ask stores the
 * action and stops the board, then Yes runs it or No lets play go on.
 */
#include "stage/Confirm_Control.h"

#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "services/UILanguage.h"

namespace game {

void Confirm_Control::Ask(const std::string& textId, const std::string& yesId,
                          std::function<void()> act) {
    if (!Game_control || Game_control->Moves == 0) {
        act();
        return;
    }
    act_ = std::move(act);
    UILanguage::Say(Text, textId);
    UILanguage::Say(Yes_text, yesId);
    boardWasOn_ = Game_control->enabled;
    Game_control->enabled = false;
    gameObject().setActive(true);
}

void Confirm_Control::Yes() {
    gameObject().setActive(false);
    if (act_) act_();
}

void Confirm_Control::No() {
    gameObject().setActive(false);
    // A board already asleep when the question came up stays asleep after it.
    if (boardWasOn_) Game_control->Wake();
}

} // namespace game

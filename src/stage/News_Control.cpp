#include "stage/News_Control.h"

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "items/FlyControl.h"
#include "items/Item_Display.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/ProgressKeys.h"

namespace game {

void News_Control::awake() {
    for (int k = 0; k < kCards; ++k)
        seen_[static_cast<size_t>(k)] =
            world().store().getInt(kNewsKeys[static_cast<size_t>(k)]) != 0;
    // A stage's own new thing is up with the stage, as the tutorial's card is.
    update(0);
}

void News_Control::update(float) {
    if (showing_ >= 0) return;
    bool waiting = false;
    for (int k = 0; k < kCards; ++k)
        waiting = waiting || (Cards[static_cast<size_t>(k)] && !seen_[static_cast<size_t>(k)]);
    // Every card of this stage told: nothing more to watch.
    if (!waiting) {
        enabled = false;
        return;
    }
    // No other card, panel or verdict holds the board.
    if (!Game_control || !Game_control->enabled) return;
    for (int k = 0; k < kCards; ++k)
        if (Cards[static_cast<size_t>(k)] && !seen_[static_cast<size_t>(k)] && due(k)) {
            show(k);
            return;
        }
}

bool News_Control::still() const {
    for (auto* visual : Game_control->NumberDisplay_arr)
        if (visual->enabled) return false;
    return true;
}

bool News_Control::itemToUse() const {
    if (!item || !item->IsFirstStep) return false;
    for (int i = 0; i < 4; ++i)
        if (item->canSpend(i)) return true;
    return false;
}

// A cap above the largest monster stops nothing: there is nothing to tell of then.
bool News_Control::capReached() const {
    for (const GameNumber* cell : Game_control->Number_arr) {
        int32_t cap = cell->currentCap();
        if (cap <= GameNumber::kLargestMonster && cell->Num > 0 && cell->Num >= cap) return true;
    }
    return false;
}

bool News_Control::due(int card) const {
    // The stage's own new things are there from its start; what play brings shows once the
    // slides that brought it have landed.
    if (card == Items) return still() && itemToUse();
    if (card == Cap) return still() && capReached();
    return true;
}

void News_Control::show(int card) {
    seen_[static_cast<size_t>(card)] = true;
    world().store().setInt(kNewsKeys[static_cast<size_t>(card)], 1);
    showing_ = card;
    Cards[static_cast<size_t>(card)]->setActive(true);
    Game_control->enabled = false;
    flyWasOn_ = fly_control && fly_control->enabled;
    if (fly_control) fly_control->enabled = false;
}

void News_Control::Close() {
    if (showing_ < 0) return;
    playSE(world(), "button-3");
    Cards[static_cast<size_t>(showing_)]->setActive(false);
    showing_ = -1;
    if (Game_control->Wake() && fly_control) fly_control->enabled = flyWasOn_;
}

} // namespace game

/*
 * Keeps the coin label in step with the stored "Coins" by counting towards each new amount. A
 * payment or charge sets the two ends of the count, starts the tween, writes the store and then
 * tells the listener. Each amount written to the label also goes to the shared memory, where the
 * next screen's purse picks it up.
 */
#include "services/Coin_Control.h"

#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Coin_memory.h"
#include "services/Counts.h"
#include "services/Currency.h"

#include <cstdint>

namespace game {

void Coin_Control::awake() {
    Target_score = world().store().getInt("Coins");
    memory_ = &Coin_memory::of(world());
    Score = memory_->known ? memory_->shown : Target_score;
    showScore();
    if (Score != Target_score) ShowCoin_lerp();
}

void Coin_Control::showScore() {
    // The words are made again only when the amount they show has changed.
    if (!Coin_text || (shownOn_ == Coin_text && shown_ == Score)) return;
    Coin_text->setText(Currency::CurrencyToString(Score));
    shownOn_ = Coin_text;
    shown_ = Score;
    if (!memory_) return;
    memory_->known = true;
    memory_->shown = Score;
}

void Coin_Control::ShowCoin_lerp() {
    // One count-up at a time: a newer one takes over from where the shown amount stands.
    mt::TweenManager& tweens = world().tweens();
    tweens.kill(this);
    tweens
        .countInt(
            this, [this] { return Score; }, [this](int v) { Score = v; }, Target_score, 1.0f)
        .onUpdate([this] { showScore(); });
}

void Coin_Control::AddCoins(int _value) {
    mt::Store& store = world().store();
    // Read before the store changes: with 100 stored and 50 added, the label counts from 100 to
    // 150. A payment during a running count starts from the full stored amount.
    Score = store.getInt("Coins");
    Target_score = saturated(int64_t(Score) + _value);
    changedHere_ = saturated(int64_t(changedHere_) + _value);
    ShowCoin_lerp();
    addToCount(store, "Coins", _value);
    if (onChanged) onChanged();
}

void Coin_Control::ReduceCoins(int _value) {
    mt::Store& store = world().store();
    Score = store.getInt("Coins");
    Target_score = saturated(int64_t(Score) - _value);
    changedHere_ = saturated(int64_t(changedHere_) - _value);
    ShowCoin_lerp();
    // Widened before the sign is turned, since the lowest 32-bit value has no positive
    // counterpart.
    addToCount(store, "Coins", -int64_t(_value));
    if (onChanged) onChanged();
}

} // namespace game

#include "services/Coin_Control.h"

#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Counts.h"
#include "services/Currency.h"

#include <cstdint>

namespace game {

void Coin_Control::awake() {
    Target_score = world().store().getInt("Coins");
    ShowCoin_lerp();
}

void Coin_Control::ShowCoin_lerp() {
    // An older count-up is left running; the newest ends last and leaves its target.
    world()
        .tweens()
        .countInt(
            this, [this] { return Score; }, [this](int v) { Score = v; }, Target_score, 1.0f)
        .onUpdate([this] {
            if (Coin_text) Coin_text->setText(Currency::CurrencyToString(Score));
        });
}

void Coin_Control::AddCoins(int _value) {
    mt::Store& store = world().store();
    Score = store.getInt("Coins");
    Target_score = saturated(int64_t(Score) + _value);
    ShowCoin_lerp();
    addToCount(store, "Coins", _value);
}

void Coin_Control::ReduceCoins(int _value) {
    mt::Store& store = world().store();
    Score = store.getInt("Coins");
    Target_score = saturated(int64_t(Score) - _value);
    ShowCoin_lerp();
    addToCount(store, "Coins", -int64_t(_value));
}

} // namespace game

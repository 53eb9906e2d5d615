#include "services/Coin_Control.h"

#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Currency.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// A balance stops at the ends of its range instead of wrapping round to the other sign.
int32_t saturated(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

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
    store.setInt("Coins", saturated(int64_t(store.getInt("Coins")) + _value));
}

void Coin_Control::ReduceCoins(int _value) {
    mt::Store& store = world().store();
    Score = store.getInt("Coins");
    Target_score = saturated(int64_t(Score) - _value);
    ShowCoin_lerp();
    store.setInt("Coins", saturated(int64_t(store.getInt("Coins")) - _value));
}

} // namespace game

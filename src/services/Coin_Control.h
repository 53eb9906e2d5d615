// The coin purse of a screen: every change of "Coins" goes through here and counts up a label.
// The label opens on what the last screen's purse showed and counts only what has changed.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <functional>

namespace mt {
class TextLabel;
}

namespace game {

class Coin_memory;

class Coin_Control : public mt::Component<Coin_Control> {
  public:
    mt::TextLabel* Coin_text = nullptr;
    // After every payment or charge: what shows a price against the purse looks again.
    std::function<void()> onChanged;
    int32_t Score = 0;
    int32_t Target_score = 0;

    void awake() override;
    void ShowCoin_lerp();
    void AddCoins(int _value);
    void ReduceCoins(int _value);
    // What the payments and charges through this purse came to since its screen opened.
    int32_t changedHere() const { return changedHere_; }
    // A stage taken up from the save goes on from what it had paid in before.
    void carryChange(int32_t changed) { changedHere_ = changed; }

  private:
    void showScore();

    // The amount the purse last wrote, and the label it wrote it on.
    const mt::TextLabel* shownOn_ = nullptr;
    int32_t shown_ = 0;
    int32_t changedHere_ = 0;
    Coin_memory* memory_ = nullptr;
};

} // namespace game

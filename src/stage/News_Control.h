// One card for each new thing a player meets on the stages, like the tutorial's card, each
// shown once in a game: a stage's own new things as soon as its board takes swipes, what play
// brings (the item bar, a monster at the cap) once the slides have landed. A card holds the
// board and the flying bonus until its button is pressed.
#pragma once

#include "platform/Behaviour.h"

#include <array>

namespace mt {
class GameObject;
}

namespace game {

class FlyControl;
class GameControl;
class Item_Display;

class News_Control : public mt::Component<News_Control> {
  public:
    // In the order of the keys that remember them (kNewsKeys).
    enum Card { Target, Walls, Crates, Stars, Items, Cap, kCards };

    // The cards this stage may show; none where the stage has nothing of that kind.
    std::array<mt::GameObject*, kCards> Cards{};
    GameControl* Game_control = nullptr;
    FlyControl* fly_control = nullptr;
    Item_Display* item = nullptr;

    void awake() override;
    void update(float dt) override;
    // The card's button: the stage goes on.
    void Close();

  private:
    bool due(int card) const;
    // The item bar is open and holds an item to use.
    bool itemToUse() const;
    // A monster on the board stands at or past the star cap.
    bool capReached() const;
    // The board's tiles stand still: no slide or pop is running.
    bool still() const;
    void show(int card);

    std::array<bool, kCards> seen_{};
    int showing_ = -1;
    bool flyWasOn_ = false;
};

} // namespace game

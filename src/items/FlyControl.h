// The flying bonus: shows up after three minutes of play, opens and closes the roulette.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
}

namespace game {

class GameControl;

class FlyControl : public mt::Component<FlyControl> {
  public:
    static constexpr float kShowAfter = 180;
    static constexpr float kHideAfter = 225;

    mt::GameObject* Fly_obj = nullptr;
    mt::GameObject* Fly_montser = nullptr;
    mt::GameObject* Random_Obj = nullptr;
    // Asleep while the roulette is up.
    GameControl* Game_control = nullptr;
    float timer = 0;
    bool IsOpen = false;
    bool IsChoose = false;

    void awake() override;
    void update(float dt) override;
    void OpenChoose();
    // The bonus tapped: it leaves the sky and opens the roulette over a sleeping board.
    void tapped();
    void Roll_anim_open();
    void Rooll_open();
    void Roll_anim_close();
    void fly_close();
    void fly_open();
};

} // namespace game

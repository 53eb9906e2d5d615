// A tutorial panel: play waits while it is up; its button lets the stage begin.
#pragma once

#include "platform/Behaviour.h"

namespace game {

class FlyControl;
class GameControl;

class Tech_Control : public mt::Component<Tech_Control> {
  public:
    GameControl* Game_control = nullptr;
    FlyControl* fly_control = nullptr;

    void awake() override;
    void Game_Stop();
    void Game_Continue();
};

} // namespace game

// Pauses and resumes the animations of the play screen's listed objects.
#pragma once

#include "platform/Behaviour.h"

namespace game {

class GameControl;

class Animatk_control : public mt::Component<Animatk_control> {
  public:
    GameControl* Game_Control = nullptr;

    void Ani_stop();
    void Ani_continue();

  private:
    void setAnimations(bool on);
};

} // namespace game

// On the hub: the first-play welcome with its gift, the new-game reset and the test switch.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
}

namespace game {

class ReStart_Control : public mt::Component<ReStart_Control> {
  public:
    mt::GameObject* Fist_mask = nullptr;

    void awake() override;
    void First_tech();
    void Close_mask();
    void RestartGame();
    void test_win_open();
    void test_win_close();
};

} // namespace game

// The step counter: the budget of a stage (spent into a loss) or the endless mode's count.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

namespace mt {
class TextLabel;
}

namespace game {

class GameControl;
class PassControl;
class Score_Control;

class Step_control : public mt::Component<Step_control> {
  public:
    mt::TextLabel* Step_text = nullptr;
    int32_t Cur_target = 0;
    int32_t onestar_target = 0;
    int32_t twostar_target = 0;
    int32_t threestar_target = 0;
    PassControl* PassStars = nullptr;
    GameControl* Game_control = nullptr;
    Score_Control* Score = nullptr;
    int32_t Level = 0;
    int32_t Stars_temp = 0;

    void awake() override;
    void Step_init();
    void ReduceStep();
    void AddStep();
    void Limit_step_clean();
    void Close_allstars();
    void Pass_Step();
    // The counter as a stage taken up from the save left it.
    void Restore(int32_t value);

  private:
    void show(int32_t value);
};

} // namespace game

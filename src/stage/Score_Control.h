// The endless mode's best score: the highest step count ever reached.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

namespace mt {
class TextLabel;
}

namespace game {

class Step_control;

class Score_Control : public mt::Component<Score_Control> {
  public:
    Step_control* Step = nullptr;
    int32_t Temp_score = 0;
    int32_t BestScore = 0;
    // The best as this game began: beating it is a new record.
    int32_t Start_best = 0;
    mt::TextLabel* Best_Score_text = nullptr;

    void awake() override;
    void Score_init();
    void restautScore();
};

} // namespace game

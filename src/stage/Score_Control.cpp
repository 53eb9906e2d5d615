/*
 * Keeps the highest step count in the store and on screen. Step_control calls restautScore after
 * each added step.
 */
#include "stage/Score_Control.h"

#include "platform/Widgets.h"
#include "platform/World.h"
#include "stage/Step_control.h"

#include <string>

namespace game {

void Score_Control::awake() {
    Score_init();
}

void Score_Control::Score_init() {
    BestScore = world().store().getInt("BestScore");
    // Stays fixed while BestScore climbs, so the end page can still recognise a record.
    Start_best = BestScore;
    if (Best_Score_text) Best_Score_text->setText(std::to_string(BestScore));
}

void Score_Control::restautScore() {
    if (!Step) return;
    Temp_score = Step->Cur_target;
    if (Temp_score <= BestScore) return;
    BestScore = Temp_score;
    if (Best_Score_text) Best_Score_text->setText(std::to_string(BestScore));
    world().store().setInt("BestScore", BestScore);
}

} // namespace game

/*
 * Fills the result page and turns its buttons into payments and screen changes. PassControl has
 * the amounts written as a page opens; the win buttons then pay either the stage's coins or the
 * multiplied sum and go on through Story_GO_EndC, while the loss button pays and returns to Main.
 * The bonus must be drawn before it is paid, because sum_temp carries it from the page to the
 * button.
 */
#include "stage/Play_Score_Control.h"

#include "assault/Monster_attack.h"
#include "board/GameControl.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Coin_Control.h"
#include "services/Counts.h"
#include "services/UILanguage.h"
#include "stage/PassControl.h"
#include "stage/Score_Control.h"
#include "stage/Step_control.h"

#include <string>

namespace game {

int32_t Play_Score_Control::stageCoins() const {
    return Game_Control ? Game_Control->coins_sum : 0;
}

void Play_Score_Control::ShowCoinsText() {
    std::string text = std::to_string(stageCoins());
    if (CoinsText) CoinsText->setText(text);
    if (LoseCoinsText) LoseCoinsText->setText(text);
    // A negative number brings its own minus sign, so only zero and above get a plus: 0 reads
    // "+0", -5 reads "-5".
    int32_t paid = Coins ? Coins->changedHere() : 0;
    std::string paidText = mt::cat({paid >= 0 ? "+" : "", std::to_string(paid)});
    if (PaidText) PaidText->setText(paidText);
    if (LosePaidText) LosePaidText->setText(paidText);
}

void Play_Score_Control::ShowLoseReason() {
    const Step_control* step = Game_Control ? Game_Control->Step : nullptr;
    if (Best) {
        int32_t steps = step ? step->Cur_target : 0;
        if (StepsText) StepsText->setText(std::to_string(steps));
        if (BestText) BestText->setText(std::to_string(Best->BestScore));
        // Compared with the best from the start, and strictly: equalling 40 shows no badge, 41
        // does.
        mt::setShown(NewRecord, steps > Best->Start_best);
        return;
    }
    if (!Lose_hint) return;
    bool outOfSteps = step && step->Cur_target <= 0;
    // The text ID is joined from the reason and the advice, such as "lose_out_of_steps" +
    // "_upgrade", so the language table needs each combination. Without a step counter the reason
    // falls to the full board.
    UILanguage::Say(Lose_hint, std::string(outOfSteps ? "lose_out_of_steps" : "lose_board_full") +
                                   advice(!outOfSteps));
}

// What would help next time, as the hint's second line says it: for a board that locked, an
// item held first (a bomb or a swap frees it), then an upgrade the purse pays for; for steps run
// out, the upgrade first; else the hint's own words.
std::string Play_Score_Control::advice(bool boardFull) const {
    const mt::Store& store = world().store();
    const bool upgrade = Monster_attack::upgradeAffordable(store);
    bool item = false;
    for (const char* name : {"ItemA", "ItemB", "ItemC", "ItemD"})
        item = item || store.getInt(name) > 0;
    if (item && (boardFull || !upgrade)) return "_item";
    return upgrade ? "_upgrade" : "";
}

void Play_Score_Control::ShowCoinsText_Bonus() {
    // Each call draws anew and overwrites sum_temp: 30 coins with a draw of 3 make 90.
    random_temp = world().random().range(2, 8);
    if (multiple) multiple->setText(std::to_string(random_temp));
    sum_temp = stageCoins() * random_temp;
    if (CoinsBonusText) CoinsBonusText->setText(std::to_string(sum_temp));
}

void Play_Score_Control::ShowCoins() {
    ShowCoinsText_Bonus();
    ShowCoinsText();
}

void Play_Score_Control::Win_AddCoins() {
    if (Coins) Coins->AddCoins(stageCoins());
    Story_GO_EndC();
}

void Play_Score_Control::Win_AddCoins_Bonus() {
    // Pays the stored sum rather than drawing again, so the purse gets the amount last shown.
    if (Coins) Coins->AddCoins(sum_temp);
    Story_GO_EndC();
}

void Play_Score_Control::Lose_AddCoins() {
    if (Coins) Coins->AddCoins(stageCoins());
    world().loadScreen("Main");
}

void Play_Score_Control::win_back_main() {
    Story_init();
}

void Play_Score_Control::back_main() {
    world().loadScreen("Main");
}

void Play_Score_Control::back_title() {
    world().loadScreen("Title");
}

void Play_Score_Control::Story_GO_EndC() {
    // Only a stage that opens the campaign's final point goes on to the ending; others take the
    // ordinary story check.
    if (!pass_control ||
        pass_control->next_open_level_point != pass_control->campaign.finalPoint()) {
        Story_init();
        return;
    }
    mt::Store& store = world().store();
    // Earned once: a replay of the final stage must not bring a played ending back to 1.
    if (store.getInt("Game_FinlEnd_C") == 0) {
        store.setInt("Game_FinlEnd_C", 1);
        store.setInt("End_Trip", 1);
    }
    store.setFloat("Story_schedule", kStoryFinished);
    world().loadScreen("Main");
}

void Play_Score_Control::Story_init() {
    mt::Store& store = world().store();
    Max_Story = storySchedule(store);
    world().log().write("目前第幾章" + mt::formatGeneral(Max_Story));
    // A chapter plays only while the stored schedule is behind it: with Cur_Story 3, a schedule of
    // 2 opens the Story screen at section 3, and a schedule of 3 leads to Main.
    if (IsStory && Max_Story < static_cast<float>(Cur_Story)) {
        store.setInt("ChapterAB", 1);
        store.setInt("Section", Cur_Story);
        world().loadScreen("Story");
        return;
    }
    world().loadScreen("Main");
}

} // namespace game

// The win and loss pages, their star badges and buttons, and the merge-cap warning.
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"
#include "services/UILanguage.h"
#include "stage/Confirm_Control.h"
#include "stage/PassControl.h"
#include "stage/Play_Score_Control.h"
#include "stage/StageData.h"

#include <functional>
#include <string>

namespace game {

namespace {

using namespace layout;

// A page: a dimmed screen behind a card that takes every press.
mt::GameObject& page(mt::World& w, const std::string& name, const std::string& art, int order) {
    mt::GameObject& root = w.create(name);
    dimmer(root, order);
    auto& card = picture(w, w.create(name + "_card", &root), art, order + 1);
    card.blocksPointer = true;
    return root;
}

constexpr mt::Color kInk = layout::kPanelInk;

// A number on a page.
mt::TextLabel& text(mt::World& w, mt::GameObject& parent, const std::string& name,
                    const std::string& s, mt::Vec3 pos, float size, int order,
                    mt::Color color = kInk) {
    auto& l = label(w, name, s, pos, size, order, &parent);
    l.color = color;
    return l;
}

// Every button under a result page locks at the first press: a page pays once, however slow
// the screen change or quick the second tap.
void lockButtons(mt::GameObject& root) {
    if (auto* b = root.get<mt::Button>()) b->setInteractable(false);
    for (auto* child : root.children())
        lockButtons(*child);
}

mt::Button& pageButton(mt::World& w, mt::GameObject& page, const std::string& name,
                       const std::string& art, const std::string& captionId, mt::Vec3 pos,
                       int order, std::function<void()> act) {
    mt::GameObject* root = &page;
    return button(
        w, name, art, captionId, pos, order,
        [root, act = std::move(act)] {
            lockButtons(*root);
            act();
        },
        &page);
}

// The coin rows of a result page read as a small table: the words end at one edge, the coin
// and the amount start after it.
constexpr float kCaptionEnd = 0.05f, kCoinX = 0.38f, kAmountX = 0.68f;

mt::TextLabel& caption(mt::World& w, mt::GameObject& page, const std::string& name,
                       const std::string& id, float x, float y, float size, int order,
                       mt::Color color = kInk) {
    auto& l = say(w, page, name, id, {x, y, 0}, size, order, color);
    l.align = mt::Align::Right;
    return l;
}

mt::TextLabel& amount(mt::World& w, mt::GameObject& page, const std::string& name, float y,
                      float size, int order, mt::Color color = kInk) {
    auto& l = text(w, page, name, "0", {kAmountX, y, 0}, size, order, color);
    l.align = mt::Align::Left;
    return l;
}

void coin(mt::World& w, mt::GameObject& page, const std::string& name, float y, float scale,
          int order) {
    pictureObject(w, name, "ui/coin", {kCoinX, y, 0}, order, &page).localScale = {scale, scale, 1};
}

// A row of the coins the page's buttons pay, its amount on the label `amountName`.
mt::TextLabel& rewardRow(mt::World& w, mt::GameObject& page, const std::string& prefix,
                         const std::string& amountName, float y, int order) {
    caption(w, page, prefix + "_coins_caption", "stage_coins", kCaptionEnd, y, 0.3f, order);
    coin(w, page, prefix + "_coin", y, 0.75f, order);
    return amount(w, page, amountName, y, 0.42f, order);
}

// The first coin row: what the stage already paid into the purse as it was played, smaller and
// quieter than the coins the page's buttons pay, so the two are never read as one.
mt::TextLabel& paidRow(mt::World& w, mt::GameObject& page, const std::string& prefix, float y,
                       int order) {
    const mt::Color quiet{0.42f, 0.36f, 0.5f, 1};
    caption(w, page, prefix + "_paid_caption", "stage_paid", kCaptionEnd, y, 0.22f, order, quiet);
    coin(w, page, prefix + "_paid_coin", y, 0.5f, order);
    auto& l = amount(w, page, prefix + "_paid_text", y, 0.3f, order, quiet);
    l.setText("+0");
    return l;
}

// What a stage without stars shows in their place: the target monster grown, or the town felled.
void buildWinBadges(mt::World& w, mt::GameObject& win, const StageRecord& stage, PassControl& pass,
                    int order) {
    const mt::Vec3 at{0, 0.85f, 0};
    if (stage.IsTarget) {
        mt::GameObject& target = w.create("Target_badge", &win);
        // Its two lines a little lower than the town's one, clear of the ribbon.
        target.localPosition = at - mt::Vec3{0, 0.1f, 0};
        pictureObject(w, "Target_badge_monster",
                      monsterPicture(GameNumber::monsterId(stage.targetvalue)), {-1.1f, 0, 0},
                      order, &target)
            .localScale = {0.62f, 0.62f, 1};
        say(w, target, "Target_badge_text", "win_target", {0.45f, 0, 0}, 0.32f, order, kInk,
            {stage.targetvalue});
        target.setActive(false);
        pass.Target_badge = &target;
    }
    mt::GameObject& fallen = w.create("Fallen_badge", &win);
    fallen.localPosition = at;
    pictureObject(w, "Fallen_badge_town", "town/town_fallen", {-1.9f, 0, 0}, order, &fallen)
        .localScale = {0.27f, 0.27f, 1};
    // The words start after the town, however long they run in a language.
    say(w, fallen, "Fallen_badge_text", "win_town_fallen", {-1.3f, 0, 0}, 0.4f, order).align =
        mt::Align::Left;
    fallen.setActive(false);
    pass.Fallen_badge = &fallen;
}

// A victory that comes after a defeat (a monster still on its way) lies on top.
mt::GameObject& buildWin(mt::World& w, const StageRecord& stage, PassControl& pass,
                         Play_Score_Control& score) {
    const int o = kPanel + 10;
    mt::GameObject& win = page(w, "Win_page", "pages/win_page", o);
    say(w, win, "Win_title", "win_title", {0, 1.65f, 0}, 0.55f, o + 3, {1, 1, 1, 1}).outline =
        0.14f;
    const char* badges[4] = {"ZeroStar", "OneStar", "TwoStars", "ThreeStars"};
    mt::GameObject* shown[4];
    for (int i = 0; i < 4; ++i) {
        shown[i] = &pictureObject(w, badges[i], "pages/stars_" + std::to_string(i), {0, 0.85f, 0},
                                  o + 3, &win);
        // The rating grows each badge in from here.
        shown[i]->localScale = {0.3f, 0.3f, 1};
        shown[i]->setActive(false);
    }
    pass.ZeroStar = shown[0];
    pass.OneStar = shown[1];
    pass.TwoStars = shown[2];
    pass.ThreeStars = shown[3];

    if (!stage.IsStory) buildWinBadges(w, win, stage, pass, o + 3);
    constexpr float kPaidY = 0.08f, kRewardY = -0.38f, kBonusY = -0.86f, kButtonsY = -1.55f;
    const mt::Color warm{0.85f, 0.3f, 0.1f, 1};
    score.PaidText = &paidRow(w, win, "Win", kPaidY, o + 3);
    score.CoinsText = &rewardRow(w, win, "Win", "CoinsText", kRewardY, o + 3);
    caption(w, win, "Win_bonus_caption", "lucky_bonus", kCaptionEnd - 0.38f, kBonusY, 0.3f, o + 3);
    score.multiple =
        &text(w, win, "multiple", "2", {kCaptionEnd - 0.17f, kBonusY, 0}, 0.42f, o + 3, warm);
    coin(w, win, "Win_bonus_coin", kBonusY, 0.75f, o + 3);
    score.CoinsBonusText = &amount(w, win, "CoinsBonusText", kBonusY, 0.42f, o + 3, warm);

    pageButton(w, win, "Win_AddCoins", "ui/button", "collect", {-1.35f, kButtonsY, 0}, o + 3,
               [&score] { score.Win_AddCoins(); });
    pageButton(w, win, "Win_AddCoins_Bonus", "ui/button_gold", "collect_bonus",
               {1.35f, kButtonsY, 0}, o + 3, [&score] { score.Win_AddCoins_Bonus(); });
    if (!stage.IsStory) {
        for (auto* b : shown)
            b->localPosition.y = 0.9f;
    }
    win.setActive(false);
    return win;
}

// A stage's loss page: why it was lost, and the coins it still pays.
void loseContent(mt::World& w, mt::GameObject& lose, Play_Score_Control& score, int o) {
    say(w, lose, "Lose_title", "lose_title", {-0.1f, 1.34f, 0}, 0.55f, o + 3, {1, 1, 1, 1})
        .outline = 0.14f;
    // The hint's first line stays under the ribbon's hanging ends.
    score.Lose_hint = &text(w, lose, "Lose_hint", "", {0, 0.08f, 0}, 0.3f, o + 3);
    score.Lose_hint->gameObject().add<UILanguage>();
    score.LosePaidText = &paidRow(w, lose, "Lose", -0.52f, o + 3);
    score.LoseCoinsText = &rewardRow(w, lose, "Lose", "LoseCoinsText", -0.95f, o + 3);
}

// The endless mode's end: the steps of this game against the best, and a new record.
void endlessContent(mt::World& w, mt::GameObject& lose, Play_Score_Control& score, int o) {
    say(w, lose, "Lose_title", "game_over", {-0.1f, 1.34f, 0}, 0.55f, o + 3, {1, 1, 1, 1}).outline =
        0.14f;
    say(w, lose, "Steps_caption", "endless_steps_caption", {-1.3f, 0.35f, 0}, 0.3f, o + 3);
    score.StepsText =
        &text(w, lose, "StepsText", "0", {0.15f, 0.35f, 0}, 0.6f, o + 3, {0.85f, 0.3f, 0.1f, 1});
    say(w, lose, "Steps_unit", "steps_unit", {0.9f, 0.35f, 0}, 0.3f, o + 3);
    say(w, lose, "Best_caption", "best_record", {-1.3f, -0.45f, 0}, 0.3f, o + 3);
    score.BestText = &text(w, lose, "BestText", "0", {0.15f, -0.45f, 0}, 0.45f, o + 3);
    say(w, lose, "Best_unit", "steps_unit", {0.9f, -0.45f, 0}, 0.3f, o + 3);
    // A tag beside this game's count when it beats the best.
    mt::GameObject& record =
        pictureObject(w, "NewRecord", "pages/new_record", {2.0f, 0.4f, 0}, o + 4, &lose);
    record.localRotation = -12;
    say(w, record, "NewRecord_text", "new_record", {0, -0.02f, 0}, 0.26f, o + 5, {1, 1, 1, 1})
        .outline = 0.1f;
    record.setActive(false);
    score.NewRecord = &record;
}

mt::GameObject& buildLose(mt::World& w, const StageRecord& stage, Play_Score_Control& score) {
    const int o = kPanel;
    bool endless = stage.Screen == "Play_limit";
    mt::GameObject& lose = page(w, "Lose_page", "pages/lose_page", o);
    if (endless)
        endlessContent(w, lose, score, o);
    else
        loseContent(w, lose, score, o);
    pageButton(w, lose, "Lose_AddCoins", "ui/button", endless ? "back_to_map" : "collect",
               {-1.35f, -1.6f, 0}, o + 3, [&score] { score.Lose_AddCoins(); });
    pageButton(w, lose, "Lose_retry", "ui/button_red", endless ? "play_again" : "try_again",
               {1.35f, -1.6f, 0}, o + 3, [&w] { restartScreen(w); });
    lose.setActive(false);
    return lose;
}

mt::GameObject& buildCaveat(mt::World& w, const StageRecord& stage, Play_Score_Control& score) {
    const int o = kPanel + 20;
    mt::GameObject& cav = page(w, "caveat", "pages/caveat", o);
    // Wide enough for the longest line of the warning.
    cav.findChild("caveat_card")->get<mt::Sprite>()->setSize({5.8f, 3.2f});
    say(w, cav, "caveat_text", "cap_warning", {0, -0.02f, 0}, 0.25f, o + 3);
    mt::GameObject* caveatObj = &cav;
    if (stage.Screen == "Play_limit") {
        button(
            w, "caveat_again", "ui/button", "restart", {-1.2f, -0.86f, 0}, o + 3,
            [&w, caveatObj] {
                caveatObj->setActive(false);
                if (auto* board = w.findObjectOfType<GameControl>()) board->again();
            },
            &cav);
    } else {
        // A stage starts over whole, presets and budget, rather than on an endless count.
        button(
            w, "caveat_retry", "ui/button", "retry", {-1.2f, -0.86f, 0}, o + 3,
            [&w] { restartScreen(w); }, &cav);
    }
    button(
        w, "caveat_back_main", "ui/button_red", "back_to_map", {1.2f, -0.86f, 0}, o + 3,
        [&score] { score.back_main(); }, &cav);
    for (const char* name : {"caveat_again", "caveat_retry", "caveat_back_main"})
        if (auto* b = w.find(name)) b->localScale = {0.8f, 0.8f, 1};
    cav.setActive(false);
    return cav;
}

// Escape on a stage in play: a pause with the warning panel's two ways out and a way back in.
void buildPause(mt::World& w, const StageRecord& stage, PassControl& pass,
                Play_Score_Control& score) {
    const int o = kPanel + 25;
    mt::GameObject& pause = page(w, "Pause_page", "pages/caveat", o);
    say(w, pause, "Pause_text", "paused", {0, 0.3f, 0}, 0.4f, o + 3);
    mt::GameObject* pauseObj = &pause;
    // The board is wired to the judge after the pages are built: ask for it when needed.
    auto resume = [pauseObj, &pass] {
        pauseObj->setActive(false);
        if (pass.Game_control) pass.Game_control->Wake();
    };
    // Three buttons side by side want a wider card than the warning's two.
    pause.findChild("Pause_page_card")->get<mt::Sprite>()->setSize({6.4f, 3.0f});
    const float x = 1.95f, y = -0.86f;
    button(w, "Pause_resume", "ui/button_gold", "resume", {-x, y, 0}, o + 3, resume, &pause);
    button(
        w, "Pause_retry", "ui/button", stage.Screen == "Play_limit" ? "restart" : "retry",
        {0, y, 0}, o + 3, [&w] { restartScreen(w); }, &pause);
    button(
        w, "Pause_back_main", "ui/button_red", "back_to_map", {x, y, 0}, o + 3,
        [&score] { score.back_main(); }, &pause);
    for (const char* name : {"Pause_resume", "Pause_retry", "Pause_back_main"})
        w.find(name)->localScale = {0.75f, 0.75f, 1};
    auto& close = pause.add<mt::EscapeAction>();
    close.order = o;
    close.act = resume;
    pause.setActive(false);

    // Only while the board takes swipes: a panel, the tutorial or a decided stage keep theirs.
    auto& open = w.create("Pause_escape").add<mt::EscapeAction>();
    open.act = [pauseObj, &pass] {
        GameControl* board = pass.Game_control;
        if (!board || !board->enabled) return;
        board->enabled = false;
        pauseObj->setActive(true);
    };
}

// The question before a way out throws the stage away: its words and its go-ahead button are
// the asker's; the other button, or Escape, goes back to the board.
Confirm_Control& buildConfirm(mt::World& w) {
    const int o = kPanel + 27;
    mt::GameObject& root = page(w, "Confirm_page", "pages/caveat", o);
    auto& ask = root.add<Confirm_Control>();
    ask.Text = &say(w, root, "Confirm_text", "confirm_retry", {0, 0.02f, 0}, 0.27f, o + 3);
    mt::Button& yes = button(
        w, "Confirm_yes", "ui/button_red", "retry", {1.2f, -0.86f, 0}, o + 3, [&ask] { ask.Yes(); },
        &root);
    ask.Yes_text = yes.gameObject().findChild("Confirm_yes_label")->get<mt::TextLabel>();
    mt::Button& no = button(
        w, "Confirm_no", "ui/button", "keep_playing", {-1.2f, -0.86f, 0}, o + 3,
        [&ask] { ask.No(); }, &root);
    for (mt::Button* b : {&yes, &no})
        b->gameObject().localScale = {0.8f, 0.8f, 1};
    auto& close = root.add<mt::EscapeAction>();
    close.order = o;
    close.act = [&ask] { ask.No(); };
    root.setActive(false);
    return ask;
}

} // namespace

Pages buildPages(mt::World& w, const StageRecord& stage, PassControl& pass,
                 Play_Score_Control& score) {
    Pages p;
    p.win = &buildWin(w, stage, pass, score);
    p.lose = &buildLose(w, stage, score);
    p.caveat = &buildCaveat(w, stage, score);
    p.confirm = &buildConfirm(w);
    buildPause(w, stage, pass, score);
    return p;
}

} // namespace game

/*
 * Runs the title as a chain: mask, title word, subtitle, start plate, then a prompt that blinks
 * without end. A link starts when the tween before it completes, or at once when the widget it
 * would fade is absent, so a sparse screen still gets through. A tap comes in through Mask_over,
 * which may open the resume offer, the menu or the way out. The flags leaving_ and menuOpen_
 * decide which taps count and which frame rate holds, and leave() delays the screen change until
 * the mask is black.
 */
#include "story/Title_control.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/BGMControl.h"
#include "stage/ResumeOffer.h"

namespace game {

namespace {

constexpr mt::Color kWhite{1, 1, 1, 1};
constexpr mt::Color kClear{0, 0, 0, 0};
constexpr mt::Color kBlack{0, 0, 0, 1};

bool anyEnding(mt::Store& store) {
    return store.getInt("Game_FinlEnd_A") > 0 || store.getInt("Game_FinlEnd_B") > 0 ||
           store.getInt("Game_FinlEnd_C") > 0;
}

} // namespace

void Title_control::start() {
    // Slow fades and a blink: half the display's frames draw them as smoothly.
    world().targetFrameRate = kMotionFrameRate;
    Mask_start();
    if (auto* bgm = BGMControl::instance(world())) bgm->SetBGM("game_corvanet_3_theme08");
    // From here tweens and the blink task carry the title; the class has no per-frame work.
    enabled = false;
}

void Title_control::fade(mt::Sprite* s, mt::Color to, float seconds) {
    if (s) world().tweens().colorTo(s->gameObject(), s->color, to, seconds);
}

void Title_control::fade(mt::TextLabel* t, mt::Color to, float seconds) {
    if (t) world().tweens().colorTo(t->gameObject(), t->color, to, seconds);
}

void Title_control::Mask_start() {
    if (!Mask) {
        word_fade_in();
        return;
    }
    world()
        .tweens()
        .colorTo(Mask->gameObject(), Mask->color, kClear, kMaskSeconds)
        .onComplete([this] { word_fade_in(); });
}

void Title_control::word_fade_in() {
    // The clear mask is switched off here, so leave() must switch it on again before fading it.
    if (Mask) Mask->gameObject().setActive(false);
    fade(title_plate, kWhite, kWordSeconds);
    if (!title_word) {
        extitle_fade_in();
        return;
    }
    world()
        .tweens()
        .colorTo(title_word->gameObject(), title_word->color, kWhite, kWordSeconds)
        .onComplete([this] { extitle_fade_in(); });
}

void Title_control::extitle_fade_in() {
    fade(title_extitle, kWhite, kExtitleSeconds);
    fade(extitle_plate, kWhite, kExtitleSeconds);
    if (!Start_bg) {
        startTask(blink());
        return;
    }
    world()
        .tweens()
        .colorTo(Start_bg->gameObject(), Start_bg->color, kWhite, kStartBgSeconds)
        .onComplete([this] { startTask(blink()); });
}

mt::Task Title_control::blink() {
    for (;;) {
        Start_fade_in();
        // The wait spans the fade in and the rest at full, 1.0 + 1.2 = 2.2 s; with 0.8 s out, a
        // pulse takes 3 s.
        co_await wait(kBlinkIn + kBlinkShown);
        Start_fade_out();
        co_await wait(kBlinkOut);
    }
}

void Title_control::Start_fade_in() {
    if (!Start_word) return;
    // The blink keeps looping under the menu and the closing mask; without this check its next
    // pulse would drop their motion from 30 frames a second to 8.
    if (!menuOpen_ && !leaving_) world().targetFrameRate = kBlinkFrameRate;
    fade(Start_word, kWhite, kBlinkIn);
}

void Title_control::Start_fade_out() {
    fade(Start_word, {1, 1, 1, kBlinkDim}, kBlinkOut);
}

bool Title_control::leave(void (Title_control::*then)()) {
    if (leaving_) return false;
    // Set before the fade starts, so a second tap during that second gets false and cannot load a
    // screen twice.
    leaving_ = true;
    world().targetFrameRate = kMotionFrameRate;
    if (!Mask) {
        (this->*then)();
        return true;
    }
    Mask->gameObject().setActive(true);
    Mask->color = kClear;
    world()
        .tweens()
        .colorTo(Mask->gameObject(), Mask->color, kBlack, kMaskSeconds)
        .onComplete([this, then] { (this->*then)(); });
    return true;
}

void Title_control::Mask_over() {
    if (leaving_ || menuOpen_ || (Offer && Offer->isOpen())) return;
    playSE(world(), "button-3");
    // When open() returns false there is nothing to ask, and the tap goes on to start the game.
    if (Offer && Offer->open()) {
        // The prompt is answered: it does not blink on under the question.
        showPrompt(false);
        return;
    }
    Start_game();
}

void Title_control::showPrompt(bool shown) {
    if (Start_bg) mt::setShown(&Start_bg->gameObject(), shown);
    if (Start_word) mt::setShown(&Start_word->gameObject(), shown);
}

void Title_control::Start_game() {
    if (anyEnding(world().store())) {
        Second_game();
        return;
    }
    leave(&Title_control::back_main);
}

void Title_control::Second_game() {
    menuOpen_ = true;
    world().targetFrameRate = kMotionFrameRate;
    mt::setShown(First, false);
    mt::setShown(Second, true);
    if (Second_bg) {
        // Only the height grows to 1; width and depth keep the values they were laid out with.
        mt::Vec3 s = Second_bg->localScale;
        world().tweens().scaleTo(*Second_bg, {s.x, 1, s.z}, kMenuSeconds);
    }
    fade(Load_gmae, kWhite, kMenuWordsSeconds);
    fade(Limit, kWhite, kMenuWordsSeconds);
}

void Title_control::limit_to_game() {
    if (leaving_) return;
    playSE(world(), "button-3");
    leave(&Title_control::back_main);
}

void Title_control::readytogoLimit() {
    if (leaving_) return;
    playSE(world(), "button-3");
    leave(&Title_control::limit_game);
}

void Title_control::back_main() {
    mt::Store& store = world().store();
    int32_t started = store.getInt("GameStart");
    // Cleared on both paths below, since an earlier endless game leaves it at 1.
    store.setInt("Limit_game", 0);
    if (started != 0) {
        world().loadScreen("Main");
        return;
    }
    store.setInt("ChapterAB", 0);
    store.setInt("Section", 0);
    world().loadScreen("Story");
}

void Title_control::limit_game() {
    playSE(world(), "button-3");
    world().store().setInt("Limit_game", 1);
    world().loadScreen("Play_limit");
}

} // namespace game

// The title screen: the fades that bring the title in, the blinking start prompt, and the
// start tap into the story game or, once an ending is earned, the menu with the endless mode.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Task.h"

namespace mt {
class GameObject;
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

class ResumeOffer;

class Title_control : public mt::Component<Title_control> {
  public:
    static constexpr float kMaskSeconds = 1.0f, kWordSeconds = 1.0f, kExtitleSeconds = 2.0f;
    static constexpr float kStartBgSeconds = 1.0f, kBlinkIn = 1.0f, kBlinkOut = 0.8f;
    // The prompt pulses down to a dim word, never an empty plate, and rests at full between
    // pulses: a hold draws no frames.
    static constexpr float kBlinkShown = 1.2f, kBlinkDim = 0.25f;
    static constexpr float kMenuSeconds = 0.5f, kMenuWordsSeconds = 1.0f;
    // Frames a second for the fades and the menu, and for the blink once it moves alone: its
    // slow fade reads as smoothly at well under half their rate, and a standing title costs as
    // little.
    static constexpr int kMotionFrameRate = 30, kBlinkFrameRate = 8;

    mt::Sprite* Mask = nullptr;
    mt::TextLabel* title_word = nullptr;
    mt::TextLabel* title_extitle = nullptr;
    mt::Sprite* Start_bg = nullptr;
    mt::TextLabel* Start_word = nullptr;
    mt::GameObject* First = nullptr;
    mt::GameObject* Second = nullptr;
    mt::GameObject* Second_bg = nullptr;
    mt::TextLabel* Load_gmae = nullptr;
    mt::TextLabel* Limit = nullptr;
    // The plates behind the title and the subtitle fade in with their words.
    mt::Sprite* title_plate = nullptr;
    mt::Sprite* extitle_plate = nullptr;
    // Asked first when the save holds a stage in progress.
    ResumeOffer* Offer = nullptr;

    void start() override;
    void Mask_start();
    void word_fade_in();
    void extitle_fade_in();
    void Start_fade_in();
    void Start_fade_out();
    void Mask_over();
    // Into the game as a start tap goes: the menu once an ending is earned, else the hub.
    void Start_game();
    // The start prompt shown, or hidden while the title asks something else.
    void showPrompt(bool shown);
    void Second_game();
    void limit_to_game();
    void readytogoLimit();
    void back_main();
    void limit_game();

    bool leaving() const { return leaving_; }

  private:
    mt::Task blink();
    void fade(mt::Sprite* s, mt::Color to, float seconds);
    void fade(mt::TextLabel* t, mt::Color to, float seconds);
    // Covers the screen and then calls `then`; false when a way out has already begun.
    bool leave(void (Title_control::*then)());

    bool leaving_ = false;
    bool menuOpen_ = false;
};

} // namespace game

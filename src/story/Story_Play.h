// The story screen's player: one chapter line by line, its choices, the final judgement and
// the hand-over to the next screen.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <string>

namespace mt {
class Button;
class GameObject;
class Sprite;
class TextLabel;
} // namespace mt

namespace game {

struct Chapter;
struct StoryData;
class StoryDataManager;

class Story_Play : public mt::Component<Story_Play> {
  public:
    static constexpr float kTypeSeconds = 3.0f, kFadeSeconds = 2.0f, kCloseWait = 1.0f;

    StoryDataManager* m_manager = nullptr;
    mt::Sprite* Story_image = nullptr;
    mt::TextLabel* Name_text = nullptr;
    mt::TextLabel* Story_text = nullptr;
    int32_t index = 0;
    bool isover = false;
    mt::GameObject* point = nullptr;
    const Chapter* cur_Chapter = nullptr;
    mt::GameObject* Choose = nullptr;
    mt::Sprite* Mask = nullptr;
    std::string A_B_Chapter;
    int32_t section = 0;
    int32_t BA_chapter = 0;
    // The skip control; a press on it (or on any other button) is not a tap on the story.
    mt::Button* Skip_button = nullptr;

    void start() override;
    void update(float dt) override;

    void set_story_level(const std::string& _Type, int _index);
    void Mask_start();
    void TextStart();
    void Textskip();
    void TextOver();
    void TextClean();
    void Next();
    void choose_a();
    void choose_b();
    // Jumps to the chapter's next choice, or ends the chapter when none is ahead.
    void Skip();
    void storyover();
    void Mask_over();
    void back_PlayScene();

    bool leaving() const { return leaving_; }
    // The first line has started: taps count from now on.
    bool begun() const { return begun_; }

  private:
    const StoryData* line() const;
    bool finalJudgement() const;
    void jumpTo(int32_t target);
    // One more merciful choice, unless this line's mercy has been counted already.
    void countMercy();
    void recordEnding(const char* key);
    mt::Task storyover_late();

    // Taps wait for the first line; once the chapter has begun to close they are off for good.
    bool begun_ = false;
    bool leaving_ = false;
};

} // namespace game

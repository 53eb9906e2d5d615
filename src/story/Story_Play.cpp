#include "story/Story_Play.h"

#include "platform/GameObject.h"
#include "platform/RichText.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"
#include "story/StoryDataManager.h"

#include <cstdint>
#include <cstdlib>

namespace game {

namespace {

constexpr mt::Color kClear{0, 0, 0, 0};
constexpr mt::Color kBlack{0, 0, 0, 1};

} // namespace

void Story_Play::start() {
    // Typing and fades: half the frames draw them as smoothly.
    world().targetFrameRate = 30;
    Mask_start();
    mt::Store& store = world().store();
    BA_chapter = store.getInt("ChapterAB");
    section = store.getInt("Section");
    A_B_Chapter.assign(1, BA_chapter == 1 ? 'A' : 'B');
    set_story_level(A_B_Chapter, section);
    const StoryData* l = line();
    if (!l) return;
    // The first line's picture and speaker show through the fade, so no plate stands empty.
    if (Story_image && m_manager) Story_image->setPicture(m_manager->GetSprite(l->Storyimgs));
    if (Name_text) Name_text->setText(l->Names_info);
}

void Story_Play::update(float) {
    if (!begun_ || leaving_) return;
    mt::Input& in = world().input();
    if (!in.pointerDownThisFrame()) return;
    // A press on the skip control or a choice is that button's, not a tap on the story.
    if (world().hitTest(world().camera().screenToWorld(in.downPosition()))) return;
    // The first tap on a line that is still typing shows it whole; the next one leaves it.
    if (isover)
        Next();
    else
        Textskip();
}

void Story_Play::set_story_level(const std::string& _Type, int _index) {
    // Wide enough for any stored section: the log names a chapter that is not there too.
    int64_t entry = _Type == "A" ? int64_t(_index) - 1 : _index;
    cur_Chapter = m_manager ? m_manager->chapter(_Type == "A" ? 1 : 0, _index) : nullptr;
    world().log().write(_Type + std::to_string(entry));
}

void Story_Play::Mask_start() {
    if (!Mask) {
        TextStart();
        return;
    }
    Mask->color = kBlack;
    world()
        .tweens()
        .colorTo(Mask->gameObject(), Mask->color, kClear, kFadeSeconds)
        .onComplete([this] { TextStart(); });
}

void Story_Play::TextStart() {
    const StoryData* l = line();
    if (!l) {
        // A section without a chapter has nothing to tell: hand over as a finished one would.
        storyover();
        return;
    }
    begun_ = true;
    // Stops the previous line's typing before a new tween starts on the same label; otherwise two
    // would write to it in turn.
    TextClean();
    isover = false;
    mt::setShown(point, false);
    if (Story_image && m_manager) Story_image->setPicture(m_manager->GetSprite(l->Storyimgs));
    // Picture n unlocks gallery entry n - 1; the loader made sure the name is a number.
    world().store().setInt("Story_Altes" + std::to_string(std::atoi(l->Storyimgs.c_str()) - 1), 1);
    if (Name_text) Name_text->setText(l->Names_info);
    if (Story_text) {
        // Typing takes kTypeSeconds whatever the length: 30 letters come at 10 a second, or one in
        // three frames at the rate set in start.
        const std::string full = l->Story_info;
        mt::TextLabel* text = Story_text;
        world()
            .tweens()
            .countInt(
                text, [] { return 0; },
                [text, full, last = -1](int shown) mutable {
                    // The words grow one letter in several frames: only a new letter is laid out.
                    if (shown == last) return;
                    last = shown;
                    text->setText(mt::richTextPrefix(full, static_cast<size_t>(shown)));
                },
                static_cast<int>(mt::richTextLength(full)), kTypeSeconds)
            .linear()
            .onComplete([this] { TextOver(); });
    } else {
        // With no label there is nothing to type, so the line is over at once and a tap can move
        // on.
        TextOver();
    }
    mt::setShown(Choose, l->choice());
    // A choice line turns the component off, so taps do not advance it. The answer leads back here
    // through jumpTo, and the next plain line turns it on again.
    enabled = !l->choice();
}

void Story_Play::Textskip() {
    const StoryData* l = line();
    if (!l) return;
    // The tween has to go before the full text is set, or its next step would cut the text back to
    // a prefix.
    TextClean();
    if (Story_text) Story_text->setText(l->Story_info);
    TextOver();
}

void Story_Play::TextOver() {
    isover = true;
    mt::setShown(point, true);
    playSE(world(), "pic_click");
}

void Story_Play::TextClean() {
    if (!Story_text) return;
    // The typing tween was started on the label, so the label is the handle that finds it.
    world().tweens().kill(Story_text);
    Story_text->setText("");
}

void Story_Play::Next() {
    world().log().write("next");
    const StoryData* l = line();
    if (!l || leaving_) return;
    // A choice line is left only through one of its two answers.
    if (l->choice()) return;
    int32_t last = static_cast<int32_t>(cur_Chapter->StoryData_List.size()) - 1;
    // The chapter ends at its last line even if that line carries no end mark.
    if (index >= last || l->ends()) {
        storyover();
        return;
    }
    ++index;
    TextStart();
}

bool Story_Play::finalJudgement() const {
    mt::Store& store = world().store();
    return store.getInt("ChapterAB") == 1 && store.getInt("Section") == kStorySections;
}

void Story_Play::recordEnding(const char* key) {
    mt::Store& store = world().store();
    // An ending once earned stays earned (and once played, played): it never falls back to 1.
    if (store.getInt(key) != 0) return;
    // The value 1 makes Game_End_Control play the sequence on the hub, and End_Trip switches the
    // trophy to its second picture. Earning the same ending again returns above and changes
    // neither.
    store.setInt(key, 1);
    store.setInt("End_Trip", 1);
}

void Story_Play::jumpTo(int32_t target) {
    index = target;
    TextStart();
}

void Story_Play::choose_a() {
    const StoryData* l = line();
    if (!l || !l->choice() || leaving_) return;
    playSE(world(), "button-3");
    mt::Store& store = world().store();
    int32_t target = l->A_index;
    if (finalJudgement()) {
        int32_t n = store.getInt("StoryEnd");
        world().log().write("進到最後審判放過次數:" + std::to_string(n));
        if (n > kMercyForEndingA) {
            world().log().write("符合播放結局A");
            recordEnding("Game_FinlEnd_A");
        } else {
            target = l->B_index;
            world().log().write("符合播放結局B");
            recordEnding("Game_FinlEnd_B");
        }
    } else {
        countMercy();
    }
    world().log().write("放過的次數" + std::to_string(store.getInt("StoryEnd")));
    jumpTo(target);
}

void Story_Play::countMercy() {
    mt::Store& store = world().store();
    const std::string answered = sparedKey(A_B_Chapter, section, index);
    if (store.getInt(answered) != 0) return;
    store.setInt(answered, 1);
    addToCount(store, "StoryEnd", 1);
}

void Story_Play::choose_b() {
    const StoryData* l = line();
    if (!l || !l->choice() || leaving_) return;
    playSE(world(), "button-3");
    // This answer never changes StoryEnd; only in the final judgement does it record anything.
    if (finalJudgement()) {
        world().log().write("符合播放結局B");
        recordEnding("Game_FinlEnd_B");
    }
    jumpTo(l->B_index);
}

void Story_Play::Skip() {
    const StoryData* l = line();
    if (!l || leaving_ || l->choice()) return;
    const auto& lines = cur_Chapter->StoryData_List;
    // Searches in script order from the current line. Lines passed over do not go through
    // TextStart, so their gallery entries are not unlocked here.
    for (int32_t i = index; i < static_cast<int32_t>(lines.size()); ++i) {
        const StoryData& d = lines[static_cast<size_t>(i)];
        if (d.choice()) {
            index = i;
            TextStart();
            return;
        }
        if (d.ends()) break;
    }
    storyover();
}

void Story_Play::storyover() {
    // Next, Skip and TextStart can all arrive here; the flag lets only the first start the closing
    // task.
    if (leaving_) return;
    leaving_ = true;
    mt::setShown(Choose, false);
    if (Skip_button) Skip_button->setInteractable(false);
    world().log().write("over");
    startTask(storyover_late());
}

mt::Task Story_Play::storyover_late() {
    co_await wait(kCloseWait);
    Mask_over();
}

void Story_Play::Mask_over() {
    if (!Mask) {
        back_PlayScene();
        return;
    }
    world()
        .tweens()
        .colorTo(Mask->gameObject(), Mask->color, kBlack, kFadeSeconds)
        .onComplete([this] { back_PlayScene(); });
}

void Story_Play::back_PlayScene() {
    mt::Store& store = world().store();
    // Until GameStart is set, the story returns to Main and leaves the schedule untouched.
    if (store.getInt("GameStart") == 0) {
        world().loadScreen("Main");
        return;
    }
    if (BA_chapter == 1) {
        store.setFloat("Story_schedule", static_cast<float>(section));
        world().loadScreen("Main");
        return;
    }
    // A B chapter is stored half a step below the A chapter of its section: B 3 gives 2.5 and A 3
    // gives 3.0, so the two stay in playing order.
    store.setFloat("Story_schedule", static_cast<float>(section) - 0.5f);
    // The point the player pressed on the map, which is the frontier only until it jumps.
    bool pressed = store.ints().count("Play_point") != 0;
    int32_t stage = pressed ? store.getInt("Play_point") : store.getInt("Pass_level");
    world().loadScreen("Play_" + std::to_string(stage));
}

// Gives null for a missing chapter or an index outside it. The callers test for that before
// touching cur_Chapter.
const StoryData* Story_Play::line() const {
    if (!cur_Chapter || index < 0) return nullptr;
    if (index >= static_cast<int32_t>(cur_Chapter->StoryData_List.size())) return nullptr;
    return &cur_Chapter->StoryData_List[static_cast<size_t>(index)];
}

} // namespace game

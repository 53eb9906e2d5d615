/*
 * Builds the story screen and hands Story_Play raw pointers to the objects it drives, so those
 * objects must live as long as it does. The language manager comes first because its
 * Language_Status picks the series that StoryDataManager loads. The stored ChapterAB and Section
 * are read here just to word the corner caption. The shape arrangement is set up last, since its
 * arrangers look objects up by name and skip those they do not find.
 */
#include "screens/StoryScreen.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/Portrait.h"
#include "screens/Rearranger.h"
#include "screens/Sideways.h"
#include "services/LanguageManager.h"
#include "services/UILanguage.h"
#include "story/StoryDataManager.h"
#include "story/Story_Play.h"

namespace game {

namespace {

using namespace layout;

// Draw orders of the story screen, back to front.
enum Order : int {
    kBack = -100,
    kPicture = 0,
    kFrame = 2,
    kBox = 10,
    kBoxText = 12,
    // The question and answers use kChoice + 1, in front of the panel's frame and of the text
    // box's words at 12.
    kChoice = 30,
    kMask = 500,
};

constexpr mt::Vec3 kPictureAt{0, 1.45f, 0};
constexpr float kBoxY = -3.1f;
const mt::Color kInk{0.2f, 0.13f, 0.28f, 1};
const mt::Color kPrompt{0.36f, 0.22f, 0.6f, 1};
constexpr float kAnswerScale = 0.85f;

// What the top corner says this visit is: a caption's ID and its section number.
std::pair<std::string, std::vector<TextArg>> chapterCaption(int chapterAB, int section) {
    // The two special cases come before the general one and carry no number. ChapterAB 0 with
    // section 3 falls through to "story_before" with 3 as its argument.
    if (chapterAB == 0 && section == 0) return {"story_prologue", {}};
    if (chapterAB == 1 && section == kStorySections) return {"story_final", {}};
    return {chapterAB == 1 ? "story_after" : "story_before", {section}};
}

void buildBackdrop(mt::World& w) {
    screenFill(w, "Story_night", {0.078f, 0.047f, 0.157f, 1}, kBack - 1);
    pictureObject(w, "Story_backdrop", "storyui/backdrop", {}, kBack);
}

mt::TextLabel& buildTextBox(mt::World& w, Story_Play& play) {
    pictureObject(w, "Story_box", "storyui/textbox", {0, kBoxY, 0}, kBox);
    mt::GameObject& plate =
        pictureObject(w, "Name_plate", "storyui/nameplate", {-4.25f, -1.78f, 0}, kBox + 1);
    // A child of the plate, so its place is an offset from the plate and it moves with it.
    auto& name = label(w, "Name_text", "", {0, 0.02f, 0}, 0.34f, kBoxText, &plate);
    name.outline = 0.12f;
    play.Name_text = &name;

    auto& text = label(w, "Story_text", "", {-5.55f, kBoxY + 0.78f, 0}, 0.36f, kBoxText);
    // Left aligned and anchored at the top, the text starts at x -5.55 and wraps after 11.1, at
    // 5.55, so it stays centred on the box while extra lines grow downward.
    text.align = mt::Align::Left;
    text.topAnchored = true;
    text.wrapWidth = 11.1f;
    text.color = kInk;
    text.bold = false;
    play.Story_text = &text;

    mt::GameObject& point =
        pictureObject(w, "point", "storyui/next", {5.55f, kBoxY - 0.8f, 0}, kBoxText);
    point.setActive(false);
    play.point = &point;
    return text;
}

// The two answers sit in the text box's last row, under the question: the picture and the
// faces in it stay in view. The panel's own frame shows only where it leaves the box (upright).
void buildChoice(mt::World& w, Story_Play& play) {
    mt::GameObject& choose = w.create("Choose");
    // The children's places are relative to this point, y -3.8. The sideways arranger subtracts it
    // to place the answers: choose_b at -3.9 becomes a local y of -0.1.
    choose.localPosition = {0, kBoxY - 0.7f, 0};
    mt::GameObject& back =
        pictureObject(w, "Choose_back", "storyui/choice_bg", {}, kChoice, &choose);
    back.get<mt::Sprite>()->blocksPointer = true;
    back.setActive(false);
    auto& ask =
        words(w, "Choose_title", "story_choice_title", {-5.55f, 0, 0}, 0.32f, kChoice + 1, &choose);
    ask.align = mt::Align::Left;
    ask.color = kPrompt;
    // Always the same two answers: every choice line asks whether to show mercy.
    struct Answer {
        const char *name, *art, *caption;
        float x;
        void (Story_Play::*pick)();
    };
    const Answer answers[] = {
        {"choose_a", "ui/button", "story_spare", 1.45f, &Story_Play::choose_a},
        {"choose_b", "ui/button_red", "story_no_mercy", 4.0f, &Story_Play::choose_b}};
    for (const Answer& a : answers) {
        // The member pointer is copied into the handler because the answers array is gone once
        // this function returns; play is held by reference and must outlive the button.
        auto& b = button(
            w, a.name, a.art, a.caption, {a.x, 0, 0}, kChoice + 1,
            [&play, pick = a.pick] { (play.*pick)(); }, &choose);
        b.gameObject().localScale = {kAnswerScale, kAnswerScale, 1};
    }
    // Switched off at the parent, so a single setActive shows or hides the question and both
    // answers.
    choose.setActive(false);
    play.Choose = &choose;
}

} // namespace

void buildStoryScreen(mt::World& w, const StoryLibrary& story,
                      const std::vector<LanguageData>& texts) {
    LanguageManager& language = languageManager(w, texts);
    screenServices(w);
    buildBackdrop(w);
    auto& manager = w.create("StoryDataManager").add<StoryDataManager>();
    // The language chosen when the chapter opens tells all of it.
    manager.LoadSeries(story, language.Language_Status);

    auto& play = w.create("Story_Play").add<Story_Play>();
    play.m_manager = &manager;
    mt::GameObject& image = w.create("Story_image");
    image.localPosition = kPictureAt;
    play.Story_image = &picture(w, image, "story/1", kPicture);
    pictureObject(w, "Story_frame", "storyui/frame", kPictureAt, kFrame);
    buildTextBox(w, play);
    buildChoice(w, play);

    mt::Store& store = w.store();
    // Here section is the caption's argument list, empty for the prologue and the finale, not the
    // stored number.
    auto [captionId, section] = chapterCaption(store.getInt("ChapterAB"), store.getInt("Section"));
    auto& where =
        words(w, "Story_title", captionId, {-6.3f, 4.55f, 0}, 0.34f, kBoxText, nullptr, section);
    where.align = mt::Align::Left;
    where.outline = 0.12f;
    auto& skip = button(w, "Skip_button", "storyui/skip", "", {5.45f, 4.5f, 0}, kBoxText,
                        [&play] { play.Skip(); });
    auto& skipWord = words(w, "Skip_button_label", "story_skip", {0.25f, 0.02f, 0}, 0.3f,
                           kBoxText + 1, &skip.gameObject());
    skipWord.outline = 0.1f;
    play.Skip_button = &skip;

    // Starts opaque black above every other order used here, so the screen stays hidden until the
    // mask is faded or removed.
    play.Mask = &screenFill(w, "Mask", {0, 0, 0, 1}, kMask);
    arrangeForShape(w, arrangeStoryForPortrait, {"Story_backdrop"}, arrangeStoryForSideways);
}

} // namespace game

/*
 * Builds the title screen and wires its presses to Title_control, which receives raw pointers to
 * the parts it drives. A tap on the First area calls Mask_over, while the two buttons under Second
 * lead to the story or to the endless mode. The resume offer reports back through two callbacks,
 * one for declining and one for closing. The banner, the prompt and the menu captions start fully
 * transparent, so they stay unseen until their colour is set.
 */
#include "screens/TitleScreen.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/Portrait.h"
#include "screens/Rearranger.h"
#include "screens/Sideways.h"
#include "services/UILanguage.h"
#include "stage/ResumeOffer.h"
#include "story/Title_control.h"

namespace game {

namespace {

using namespace layout;

enum Order : int {
    kBack = -100,
    kPlate = 10,
    kWords = 12,
    // The menu's layers count up from here: panel 40, buttons 41, captions 42, then the language
    // row from 50 and the resume offer from 60, all under the mask at 500.
    kMenu = 40,
    kMask = 500,
};

// Red, green and blue are zero too, so raising alpha alone would bring words in black; a fade has
// to set the whole colour.
constexpr mt::Color kClear{0, 0, 0, 0};

mt::Sprite& fadingPicture(mt::World& w, const std::string& name, const std::string& art,
                          mt::Vec3 at, int order, mt::GameObject* parent = nullptr) {
    auto& s = *pictureObject(w, name, art, at, order, parent).get<mt::Sprite>();
    s.color = kClear;
    return s;
}

mt::TextLabel& fadingWords(mt::World& w, const std::string& name, const std::string& id,
                           mt::Vec3 at, float size, int order, mt::GameObject* parent = nullptr) {
    auto& l = words(w, name, id, at, size, order, parent);
    l.color = kClear;
    return l;
}

void buildTitleWords(mt::World& w, Title_control& title) {
    title.title_plate = &fadingPicture(w, "title_plate", "title/banner", {0, 2.45f, 0}, kPlate);
    // The word and its plate are separate objects at the same place, so a change to one position
    // must be made to the other as well.
    auto& word = fadingWords(w, "title_word", "game_name", {0, 2.45f, 0}, 1.05f, kWords);
    word.outline = 0.16f;
    title.title_word = &word;
    title.extitle_plate =
        &fadingPicture(w, "extitle_plate", "title/subtitle", {0, 0.95f, 0}, kPlate);
    auto& sub = fadingWords(w, "title_extitle", "title_tagline", {0, 0.95f, 0}, 0.36f, kWords);
    sub.outline = 0.12f;
    title.title_extitle = &sub;
}

// Before the start tap: the blinking prompt over a press area as large as the screen.
void buildFirst(mt::World& w, Title_control& title) {
    mt::GameObject& first = w.create("First");
    auto& area = first.add<mt::Button>();
    area.size = {80, 40};
    // At order 9 the press area lies behind the plates, the language row and the offer, although
    // it spans the whole view.
    area.order = kPlate - 1;
    area.bind([&title] { title.Mask_over(); });
    title.Start_bg =
        &fadingPicture(w, "Start_bg", "title/start_bg", {0, -2.75f, 0}, kPlate, &first);
    auto& prompt =
        fadingWords(w, "Start_word", "title_tap_to_start", {0, -2.75f, 0}, 0.38f, kWords, &first);
    // White letters on a white pill: a strong outline carries them.
    prompt.outline = 0.18f;
    prompt.outlineColor = {0.36f, 0.23f, 0.62f, 1};
    title.Start_word = &prompt;
    title.First = &first;
}

mt::TextLabel& menuChoice(mt::World& w, mt::GameObject& menu, const std::string& name,
                          const std::string& art, const std::string& captionId, float y,
                          std::function<void()> onPress) {
    // The button gets an empty caption and a label of its own, which can start transparent and be
    // returned for Title_control to fade. As a child it takes the button's scale: size 0.3 shows
    // as 0.375.
    auto& b = button(w, name, art, "", {0, y, 0}, kMenu + 1, std::move(onPress), &menu);
    b.gameObject().localScale = {1.25f, 1.25f, 1};
    auto& words =
        fadingWords(w, name + "_label", captionId, {0, 0.02f, 0}, 0.3f, kMenu + 2, &b.gameObject());
    words.outline = 0.08f;
    return words;
}

// Once an ending is earned: the story game or the endless mode.
void buildSecond(mt::World& w, Title_control& title) {
    mt::GameObject& second = w.create("Second");
    mt::GameObject& back =
        pictureObject(w, "Second_bg", "title/menu_bg", {0, -1.7f, 0}, kMenu, &second);
    back.get<mt::Sprite>()->blocksPointer = true;
    // Zero height flattens the panel and, through it, the buttons and the record line parented to
    // it; they appear once the y scale is raised.
    back.localScale = {1, 0, 1};
    title.Load_gmae = &menuChoice(w, back, "Load_gmae", "ui/button", "title_story_mode", 0.6f,
                                  [&title] { title.limit_to_game(); });
    title.Limit = &menuChoice(w, back, "Limit", "ui/button_gold", "title_endless_mode", -0.6f,
                              [&title] { title.readytogoLimit(); });
    // A best score of zero or less adds no record line, so "Limit_best" may not exist and code
    // that looks it up must allow for that.
    if (int32_t best = w.store().getInt("BestScore"); best > 0) {
        auto& record = words(w, "Limit_best", "title_best_steps", {0, -1.3f, 0}, 0.26f, kMenu + 2,
                             &back, {best});
        record.color = {0.45f, 0.3f, 0.1f, 1};
    }
    // Second starts inactive as well as flat, so showing the menu takes both activating it and
    // raising the panel's scale.
    second.setActive(false);
    title.Second = &second;
    title.Second_bg = &back;
}

} // namespace

void buildTitleScreen(mt::World& w, const std::vector<LanguageData>& texts) {
    languageManager(w, texts);
    screenServices(w);
    skyAndGrass(w, kBack - 1, {0.3f, 0.55f, 0.3f, 1});
    pictureObject(w, "Title_background", "title/background", {}, kBack);
    auto& title = w.create("Title_control").add<Title_control>();
    // Title_control must outlive the offer, whose callbacks hold it by reference. Declining goes
    // on to Start_game, while closing brings the start prompt back.
    title.Offer = &layout::resumeOfferPanel(w, kMenu + 20);
    title.Offer->onDeclined = [&title] { title.Start_game(); };
    title.Offer->onClosed = [&title] { title.showPrompt(true); };
    buildTitleWords(w, title);
    buildFirst(w, title);
    buildSecond(w, title);
    // In the top corner, clear of the banner, from the first frame on.
    languageRow(w, {4.75f, 4.35f, 0}, kMenu + 10);
    title.Mask = &screenFill(w, "Mask", {0, 0, 0, 1}, kMask);
    arrangeForShape(w, arrangeTitleForPortrait, {"Title_background"}, arrangeTitleForSideways);
}

} // namespace game

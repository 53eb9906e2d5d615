// The cards that tell of what is new on a stage: a title, the new thing's pictures on the
// card's sheet, one line and a button.
#include "board/CapWatch.h"
#include "board/GameNumber.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"
#include "services/UILanguage.h"
#include "stage/News_Control.h"
#include "stage/StageData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

namespace {

using namespace layout;

// Under the tutorial's card: a stage that has both tells the tutorial first.
constexpr int kOrder = kPanel + 29;
// The middle of the card's sheet, where the pictures stand.
constexpr float kSheetY = 0.46f;

// The frame that all the cards share, built shut: the caller adds its own pictures to the returned
// root. The child names grow out of `name`, and capCard looks its text up by that pattern, so the
// "_text" ending must not change on its own.
mt::GameObject& card(mt::World& w, News_Control& news, const std::string& name,
                     const std::string& title, const std::string& line,
                     std::vector<TextArg> args = {}) {
    const int o = kOrder;
    mt::GameObject& root = w.create(name);
    dimmer(root, o, 0.5f);
    picture(w, w.create(name + "_card", &root), "pages/news_card", o + 1).blocksPointer = true;
    say(w, root, name + "_title", title, {0, 1.67f, 0}, 0.36f, o + 2);
    say(w, root, name + "_text", line, {0, -0.74f, 0}, 0.25f, o + 2, kPanelInk, std::move(args))
        .wrapWidth = 5.6f;
    // The button and Escape both end in news.Close, so a card has one way of closing however it is
    // dismissed. The button is named the same on each card, so a search for it should start from
    // the card's root.
    button(
        w, "News_ok", "ui/button", "got_it", {0, -1.62f, 0}, o + 2, [&news] { news.Close(); },
        &root)
        .gameObject()
        .localScale = {0.8f, 0.8f, 1};
    auto& close = root.add<mt::EscapeAction>();
    close.order = o;
    close.act = [&news] { news.Close(); };
    root.setActive(false);
    return root;
}

// Places a picture one order above the card's sheet, at the sheet's middle height unless the
// caller gives another.
mt::GameObject& sheetPicture(mt::World& w, mt::GameObject& root, const std::string& name,
                             const std::string& art, float x, float scale, float y = kSheetY) {
    mt::GameObject& obj = pictureObject(w, name, art, {x, y, 0}, kOrder + 2, &root);
    obj.localScale = {scale, scale, 1};
    return obj;
}

// A monster as the board shows it: its picture with its value across the foot.
mt::TextLabel& tile(mt::World& w, mt::GameObject& root, const std::string& name,
                    const std::string& art, int32_t value) {
    constexpr float kScale = 1.2f;
    sheetPicture(w, root, name, art, 0, kScale);
    // The number belongs to the card and not to the scaled picture, so the scale is worked into
    // its offset by hand: 0.46 - 0.34 * 1.2 puts it at about 0.05.
    auto& number = label(w, name + "_value", std::to_string(value),
                         {0, kSheetY - 0.34f * kScale, 0}, 0.36f, kOrder + 3, &root);
    number.outline = 0.16f;
    return number;
}

// Looks through the stage's starting tiles for one value and is false when the list is empty.
// buildNews asks for -1 to find walls and -2 to find crates.
bool hasTile(const StageRecord& stage, int32_t value) {
    return std::any_of(stage.Level_Arr.begin(), stage.Level_Arr.end(),
                       [value](const LevelData& d) { return d.Vaule == value; });
}

mt::GameObject& targetCard(mt::World& w, News_Control& news, const StageRecord& stage) {
    mt::GameObject& root =
        card(w, news, "News_target", "news_target_title", "news_target_text", {stage.targetvalue});
    // The line's argument, the picture and the number all come from the same targetvalue, so they
    // cannot disagree.
    tile(w, root, "News_target_monster", monsterPicture(GameNumber::monsterId(stage.targetvalue)),
         stage.targetvalue);
    return root;
}

mt::GameObject& wallsCard(mt::World& w, News_Control& news) {
    mt::GameObject& root = card(w, news, "News_walls", "news_walls_title", "news_walls_text");
    for (int i = 0; i < 2; ++i)
        sheetPicture(w, root, "News_walls_" + std::to_string(i), "board/tile_stay",
                     i ? 0.7f : -0.7f, 1.15f);
    return root;
}

mt::GameObject& cratesCard(mt::World& w, News_Control& news) {
    mt::GameObject& root = card(w, news, "News_crates", "news_crates_title", "news_crates_text");
    sheetPicture(w, root, "News_crates_crate", "board/tile_move", 0, 1.2f);
    return root;
}

// The three badges over the moves each asks to be left at the win.
mt::GameObject& starsCard(mt::World& w, News_Control& news, const StageRecord& stage) {
    mt::GameObject& root = card(w, news, "News_stars", "news_stars_title", "news_stars_text");
    // In the order of the badges: entry i belongs to the picture pages/stars_ with i + 1.
    const int32_t needs[3] = {stage.onestar_target, stage.twostar_target, stage.threestar_target};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // The columns stand at -1.75, 0 and 1.75. In each the badge is at height 0.88 and its
        // number at 0.38; the shared caption follows at -0.12, above the card's text at -0.74.
        const float x = (static_cast<float>(i) - 1) * 1.75f;
        sheetPicture(w, root, "News_stars_" + n, "pages/stars_" + n, x, 0.5f, kSheetY + 0.42f);
        label(w, "News_stars_need_" + n, std::to_string(needs[i]), {x, kSheetY - 0.08f, 0}, 0.36f,
              kOrder + 3, &root)
            .color = kPanelInk;
    }
    say(w, root, "News_stars_caption", "news_stars_caption", {0, kSheetY - 0.58f, 0}, 0.22f,
        kOrder + 3);
    return root;
}

mt::GameObject& itemsCard(mt::World& w, News_Control& news) {
    mt::GameObject& root = card(w, news, "News_items", "news_items_title", "news_items_text");
    const char* items = "abcd";
    // Centred around the middle: the four items stand at -1.95, -0.65, 0.65 and 1.95.
    for (int i = 0; i < 4; ++i)
        sheetPicture(w, root, std::string("News_items_") + items[i],
                     std::string("items/item_") + items[i], (static_cast<float>(i) - 1.5f) * 1.3f,
                     1.05f);
    return root;
}

// The monster and its value are the cap watch's to fill in once the board knows its cap.
mt::GameObject& capCard(mt::World& w, News_Control& news, CapWatch& watch) {
    mt::GameObject& root = card(w, news, "News_cap", "news_cap_title", "news_cap_text");
    mt::TextLabel& value = tile(w, root, "News_cap_monster", monsterPicture(0), 0);
    // Found by the name given to tile one line earlier. The result is used without a null check,
    // so the two names must change together.
    mt::GameObject& monster = *root.findChild("News_cap_monster");
    // A child of the monster, so it takes on that picture's scale of 1.2: the offset of 0.37
    // becomes about 0.44 and the size 0.7 becomes 0.84.
    pictureObject(w, "News_cap_crown", "board/cap_mark", {0.37f, 0.37f, 0}, kOrder + 3, &monster)
        .localScale = {0.7f, 0.7f, 1};
    // The watch keeps pointers into this card, so the card has to live as long as the watch may
    // write to it.
    watch.Card_picture = monster.get<mt::Sprite>();
    watch.Card_value = &value;
    watch.Card_text = root.findChild("News_cap_text")->get<mt::TextLabel>();
    return root;
}

} // namespace

// Builds, shut, just the cards this stage can need; the slot of any other kind is not assigned
// here. The items card is made for every stage, while the others depend on the stage's flags, its
// tiles or its mode. In the endless mode no cap card is built, so the watch's Card_ pointers are
// not set here either.
News_Control& buildNews(mt::World& w, const StageRecord& stage, GameControl& control,
                        FlyControl& fly, Item_Display& items, CapWatch& watch) {
    auto& news = w.create("News_Control").add<News_Control>();
    news.Game_control = &control;
    news.fly_control = &fly;
    news.item = &items;
    const bool endless = stage.Screen == "Play_limit";
    auto& cards = news.Cards;
    if (stage.IsTarget) cards[News_Control::Target] = &targetCard(w, news, stage);
    if (hasTile(stage, -1)) cards[News_Control::Walls] = &wallsCard(w, news);
    if (hasTile(stage, -2)) cards[News_Control::Crates] = &cratesCard(w, news);
    if (stage.IsStory) cards[News_Control::Stars] = &starsCard(w, news, stage);
    cards[News_Control::Items] = &itemsCard(w, news);
    // The endless mode's cap is the widest, no matter of stars.
    if (!endless) cards[News_Control::Cap] = &capCard(w, news, watch);
    return news;
}

} // namespace game

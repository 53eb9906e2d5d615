#include "screens/Portrait.h"

#include "assault/MonsterKinds.h"
#include "board/BoardRule.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubParts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

using layout::enlarge;
using layout::kCloseIcon;
using layout::numbered;
using layout::place;
using layout::redraw;
using layout::regroup;
using layout::resizeText;

// A wide button a fingertip (9 mm, about 44 of a phone's CSS pixels) tall on the narrowest phone
// the upright frame is drawn on.
constexpr float kFingertipButton = 0.92f;

// An upright page: the tall panel art, its header just under the purse.
constexpr float kPageWidth = 6.2f;
constexpr float kPageTop = 4.75f;
constexpr float kHeaderY = kPageTop - 0.48f;

void tallPage(mt::World& w, const std::string& back, float height) {
    redraw(w, back, "hub/panel_tall", {kPageWidth, height});
    place(w, back, {0, kPageTop - height / 2, 0});
}

// The monster page: the sixteen kinds above, the card on its side below.
void arrangeMonsterPage(mt::World& w) {
    place(w, "Monster_page", {0, 0, 0}, 1);
    tallPage(w, "Monster_page_panel", 10.4f);
    place(w, "Monster_page_title", {0.6f, kHeaderY, 0}, 0.85f);
    place(w, "Monster_page_close", {-1.9f, kHeaderY, 0}, kFingertipButton);
    place(w, "Monster_grid_hint", {0, 3.45f, 0}, 0.85f);
    constexpr float kPitchX = 1.3f, kPitchY = 1.1f, kTopRow = 2.6f;
    for (int i = 0; i < kMonsterKinds; ++i) {
        float x = (static_cast<float>(i % 4) - 1.5f) * kPitchX;
        float y = kTopRow - static_cast<float>(i / 4) * kPitchY;
        place(w, "Button_arr_" + std::to_string(i), {x, y, 0}, 0.82f);
    }
    // The stars a kind asks for, readable under its picture.
    for (const std::string& stars : layout::kindStarLabels(w))
        enlarge(w, stars, 1.15f);
    place(w, "Monster_star_hint", {0, -1.45f, 0}, 0.8f);

    place(w, "InfoDisplay", {0, -3.55f, 0});
    redraw(w, "InfoDisplay", "hub/card_wide", {6.0f, 3.8f});
    constexpr mt::Vec3 kPicture{-1.54f, 0.5f, 0};
    place(w, "MonsterImage_back", kPicture);
    redraw(w, "MonsterImage_back", "", {1.5f, 1.5f});
    for (int i = 0; i < kMonsterKinds; ++i)
        place(w, "M_stay_array_" + std::to_string(i), kPicture, 1.5f);
    place(w, "MonsterImage", kPicture, 0.83f);
    place(w, "MonsterIcon", {-2.55f, -1.12f, 0}, 0.45f);
    place(w, "MonsterName", {-1.4f, -1.12f, 0});
    resizeText(w, "MonsterName", 0.3f);
    // The figures in the box on the right, a row each, a little smaller than on the tall card.
    constexpr float kCaption = 0, kValue = 1.2f, kBox = 1.29f;
    constexpr float kLevelY = 0.95f, kRankY = 0.55f, kAtkY = 0.15f, kCostY = -0.25f;
    place(w, "InfoDisplay_title", {kBox, 1.38f, 0});
    const std::pair<const char*, float> rows[] = {
        {"MonsterLevel", kLevelY}, {"MonsterAtk", kAtkY}, {"MonsterNeedCoins", kCostY}};
    for (auto [name, y] : rows) {
        std::string caption = std::string(name) + "_caption";
        place(w, caption, {kCaption, y, 0});
        resizeText(w, caption, 0.24f);
        resizeText(w, name, 0.3f);
    }
    place(w, "MonsterLevel", {kValue, kLevelY, 0});
    place(w, "StarSetLevel", {0.25f, kRankY, 0}, 0.8f);
    place(w, "MonsterAtk", {kValue, kAtkY, 0});
    place(w, "MonsterNeedCoins_coin", {kValue + 0.15f, kCostY, 0}, 0.4f);
    place(w, "MonsterNeedCoins", {kValue + 0.4f, kCostY, 0});
    place(w, "MonsterInfo", {kBox, -0.85f, 0});
    resizeText(w, "MonsterInfo", 0.2f, 2.7f);
    place(w, "Level_button", {kBox, -1.65f, 0}, kFingertipButton);
}

// The three language buttons side by side again, at another size.
void relayLanguages(mt::World& w, mt::Vec3 centre, float scale) {
    const char* codes[] = {"Language_tw", "Language_cn", "Language_en"};
    for (int i = 0; i < 3; ++i)
        place(w, codes[i], layout::languageButtonAt({centre.x, centre.y, 0}, i, scale), scale);
}

// The tasks: the four groups' tabs in two rows, each task on a row of two lines.
void arrangeTaskPanel(mt::World& w) {
    tallPage(w, "Task_panel_back", 8.4f);
    place(w, "Task_title", {0.1f, kHeaderY, 0}, 0.85f);
    place(w, "task_coin_effect", {-1.0f, kHeaderY, 0}, 0.6f);
    place(w, "Task_panel_close", {1.9f, kHeaderY, 0}, kFingertipButton);
    for (int g = 0; g < 4; ++g)
        place(w, "Task_tab_" + std::to_string(g), {g % 2 ? 1.45f : -1.45f, g < 2 ? 3.2f : 2.45f, 0},
              kFingertipButton);
    // The rows inside the panel's rim, each Collect inside its row, right of the bar.
    constexpr float kRowY[] = {1.2f, -0.65f, -2.5f};
    constexpr float kBarX = -0.7f, kLow = -0.3f, kHigh = 0.4f;
    constexpr mt::Vec2 kBar{2.1f, 0.3f};
    for (int n = 0; n < 12; ++n) {
        const std::string i = std::to_string(n);
        place(w, "Task_row_" + i, {0, kRowY[n % 3], 0});
        redraw(w, "Task_row_" + i, "hub/task_row_tall", {5.5f, 1.55f});
        place(w, "Task_icon_" + i, {-2.2f, 0.03f, 0});
        place(w, "info_" + i, {-1.7f, kHigh, 0});
        resizeText(w, "info_" + i, 0.24f, 2.9f);
        place(w, "Slider_bar_" + i, {kBarX, kLow, 0});
        redraw(w, "Slider_bar_" + i, "", kBar);
        redraw(w, "Slider_bar_" + i + "_fill", "", kBar);
        place(w, "Rate_text_" + i, {kBarX, kLow - 0.01f, 0});
        place(w, "get_after_text_" + i, {kBarX, kLow - 0.01f, 0});
        place(w, "Task_coin_" + i, {1.45f, kHigh, 0}, 0.45f);
        place(w, "TaskCoins_" + i, {1.7f, kHigh, 0});
        resizeText(w, "TaskCoins_" + i, 0.26f);
        place(w, "Get_TaskButton_" + i, {1.52f, kLow, 0}, kFingertipButton);
    }
}

// The shop: the four items two by two, each with its buy button below it.
void arrangeShop(mt::World& w) {
    tallPage(w, "Shop_panel_frame", 9.6f);
    place(w, "Shop_panel_title", {0, kHeaderY, 0});
    place(w, "Shop_panel_close", {2.45f, kHeaderY, 0}, kCloseIcon);
    for (int i = 0; i < 4; ++i) {
        const std::string n(1, static_cast<char>('A' + i));
        float x = i % 2 ? 1.4f : -1.4f, y = i < 2 ? 2.35f : -1.1f;
        place(w, "shop_slot_" + n, {x, y, 0});
        place(w, "Buy_" + n, {x, y - 1.62f, 0}, kFingertipButton);
    }
    place(w, "Item_title", {0, -3.55f, 0});
    place(w, "Item_info", {0, -4.15f, 0});
    resizeText(w, "Item_info", 0.24f, 5.6f);
}

// The gallery: four pictures a row, seven rows; a picture opened fits the width.
void arrangeGallery(mt::World& w, int pictures) {
    tallPage(w, "Gallery_panel_frame", 9.2f);
    place(w, "Gallery_panel_title", {0, kHeaderY, 0});
    place(w, "Gallery_panel_close", {2.45f, kHeaderY, 0}, kCloseIcon);
    place(w, "Gallery_hint", {0, 3.45f, 0}, 0.85f);
    for (int i = 0; i < pictures; ++i) {
        const std::string n = std::to_string(i);
        mt::Vec3 at{(static_cast<float>(i % 4) - 1.5f) * 1.45f,
                    2.75f - static_cast<float>(i / 4) * 0.95f, 0};
        place(w, "Gallery_slot_" + n, at);
        place(w, "StoryImage_" + n, at);
    }
    place(w, "Gallery_count", {0, -3.85f, 0});
    place(w, "APi_pic", {0, 0.6f, 0}, 0.64f);
    place(w, "pic_close", {0, -1.9f, 0});
    enlarge(w, "pic_close", 1.15f);
}

// The endings: two slots above, the third below them, each replay a fingertip wide.
void arrangeEndingsPage(mt::World& w) {
    tallPage(w, "Ending_page_frame", 9.95f);
    place(w, "Ending_page_title", {0, kHeaderY, 0});
    place(w, "Ending_page_close", {2.45f, kHeaderY, 0}, kCloseIcon);
    place(w, "Ending_page_hint", {0, 3.4f, 0}, 0.85f);
    const std::pair<const char*, mt::Vec3> slots[] = {
        {"End_a", {-1.5f, 1.4f, 0}}, {"End_b", {1.5f, 1.4f, 0}}, {"End_c", {0, -2.7f, 0}}};
    for (auto [id, at] : slots) {
        place(w, std::string(id) + "_slot", at, 0.8f);
        place(w, std::string(id) + "_btn", {0, -2.45f, 0}, 1.15f);
    }
}

// The settings: a little larger than the small panel, the language row under its caption.
void arrangeSettings(mt::World& w) {
    // One row lower for the maker's page at the foot, when there is one.
    const bool maker = w.find("maker_page") != nullptr;
    const float lift = maker ? 0.5f : 0;
    redraw(w, "Sound_panel_frame", "", {6.1f, maker ? 5.8f : 4.8f});
    place(w, "Sound_panel_title", {0, 2.0f + lift, 0});
    place(w, "Sound_panel_close", {2.45f, 1.85f + lift, 0}, kCloseIcon);
    // The switches a row, and the new game at its end; four where the device can buzz.
    const bool buzzes = w.find("vib_mute") != nullptr;
    const char* row[] = {"bgm_mute", "SE_mute", "vib_mute", "NewGame"};
    const char* captions[] = {"bgm_caption", "SE_caption", "vib_caption", "NewGame_caption"};
    const float xs[] = {buzzes ? -2.36f : -1.8f, buzzes ? -1.23f : -0.45f, -0.1f,
                        buzzes ? 1.65f : 1.55f};
    for (int i = 0; i < 4; ++i) {
        place(w, row[i], {xs[i], 0.8f + lift, 0}, i == 3 ? kFingertipButton : (buzzes ? 0.9f : 0));
        place(w, captions[i], {xs[i], -0.1f + lift, 0});
    }
    place(w, "Language_caption", {0, -0.8f + lift, 0});
    relayLanguages(w, {0, -1.5f + lift, 0}, kFingertipButton);
    if (maker) place(w, "maker_page", {0, -2.0f, 0}, kFingertipButton);
    redraw(w, "NewGame_confirm_frame", "", {6.3f, maker ? 6.1f : 5.1f});
    for (const char* answer : {"RestartGame", "NewGame_cancel"})
        enlarge(w, answer, kFingertipButton / layout::kWideButton);
}

// Too narrow for the answers beside the question: they take a panel of their own under the
// text box, a fingertip tall, clear of the picture.
void arrangeChoiceUnderTheBox(mt::World& w) {
    if (!place(w, "Choose", {0, -4.65f, 0}, 0.8f)) return;
    if (mt::GameObject* frame = w.find("Choose_back")) frame->setActive(true);
    if (mt::GameObject* title = place(w, "Choose_title", {0, 0.4f, 0}))
        if (auto* l = title->get<mt::TextLabel>()) l->align = mt::Align::Center;
    resizeText(w, "Choose_title", 0.34f);
    place(w, "choose_a", {-1.8f, -0.42f, 0}, 1.25f);
    place(w, "choose_b", {1.8f, -0.42f, 0}, 1.25f);
}

// The parts of a stage that stand under its board: the item bar, its overlay's cancel, the ways
// out and the cap's warning.
std::vector<std::string> underTheBoard() {
    std::vector<std::string> names = itemBarParts();
    for (const char* way : {"retry", "again", "back_main", "maker_page", "Cap_warning"})
        names.push_back(way);
    return names;
}

} // namespace

std::vector<std::string> itemBarParts() {
    std::vector<std::string> names = {"item", "Pick_cancel_bar", "Pick_cancel"};
    for (const char* stem :
         {"item_button_list_", "Item_menberbg_list_", "item_lock_", "item_reason_"})
        for (std::string& n : numbered(stem, 4))
            names.push_back(std::move(n));
    return names;
}

// The board grown by `grow` units each way: it keeps its top edge under the road and grows
// down; the cells, their monsters and their bursts scale with the frame, wherever play moves
// them. Returns how far it grew.
float growBoard(mt::World& w, float grow) {
    mt::GameObject* board = w.find("board");
    if (!board || grow <= 0) return 0;
    const float side = board->get<mt::Sprite>()->size().x;
    const mt::Vec3 centre = board->localPosition;
    mt::GameObject& holder = w.create("Board_holder");
    holder.localPosition = centre;
    board->setParent(&holder);
    for (const std::string& n : numbered("Number_arr_", rule::kCells))
        w.find(n)->setParent(&holder);
    for (const std::string& n : numbered("NumberDisplay_arr_", rule::kCells))
        w.find(n)->setParent(&holder);
    w.find("Pool_Box_Effect")->setParent(&holder);
    const float scale = (side + grow) / side;
    const mt::Vec3 lower = centre - mt::Vec3{0, grow / 2, 0};
    holder.localPosition = lower;
    holder.localScale = {scale, scale, 1};
    // An item's choice of cell lies over the cells as they now stand.
    regroup(w, numbered("btn_arr_", rule::kCells), centre, lower, scale);
    w.input().keySwipeCentre = lower;
    return grow;
}

namespace {

// A phone taller than the frame gives its spare height to a wider board, and what stands under
// the board moves down as far.
void widenBoard(mt::World& w) {
    mt::GameObject* board = w.find("board");
    if (!board) return;
    constexpr float kWidest = kUprightWidth - 0.5f, kFootRoom = 0.1f;
    const float side = board->get<mt::Sprite>()->size().x;
    const float spare = -uprightBottom(w) - kUprightHeight / 2 - kFootRoom;
    const float grow = growBoard(w, std::min(spare, kWidest - side));
    if (grow > 0) regroup(w, underTheBoard(), {}, {0, -grow, 0}, 1);
}

} // namespace

// A stage: the town and the board keep the middle, the stage's figures move above them beside
// the town, the purse to the top corner and the two ways out below the item bar.
void arrangePlayForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    regroup(w,
            {"side_plate", "Level_title", "Step_caption", "Step_text", "Goal_text", "Stars_hint",
             "Stars_need", "Best_side_caption", "Best_Score_text", "Cap_caption", "Cap_row"},
            {-4.75f, 2.2f, 0}, {-1.95f, 4.25f, 0}, 0.62f);
    // Its smallest words as large as its captions.
    resizeText(w, "Best_side_caption", 0.3f);
    // The town's health and the items' reasons readable at arm's length.
    resizeText(w, "HP_text", 0.18f);
    for (const std::string& reason : numbered("item_reason_", 4))
        resizeText(w, reason, 0.19f);
    // The cap's warning on the board's lower edge, where the eyes are, and large enough to read.
    place(w, "Cap_warning", {0, -3.0f, 0});
    redraw(w, "Cap_warning", "", {4.0f, 0.48f});
    resizeText(w, "Cap_warning_text", 0.2f);
    regroup(w, {"Coin_plate", "Coin_icon", "Coin_text"}, {4.9f, 4.3f, 0}, {2.1f, 5.3f, 0}, 0.62f);
    // Two ways out side by side, or three with the maker's page between them.
    const float out = w.find("maker_page") ? 2.1f : 1.5f;
    regroup(w, {"retry", "again"}, {5.2f, -3.3f, 0}, {-out, -5.15f, 0}, 1);
    regroup(w, {"back_main"}, {5.2f, -4.2f, 0}, {out, -5.15f, 0}, 1);
    regroup(w, {"maker_page"}, {-5.2f, -4.2f, 0}, {0, -5.15f, 0}, 1);
    // A fingertip tall; three across leave no room to grow wider.
    for (const char* way : {"retry", "again", "back_main", "maker_page"})
        if (mt::GameObject* obj = w.find(way)) obj->localScale.y *= 1.15f;
    // The cap's page's two ways out, and the bonus's close, a fingertip tall too.
    for (const char* way : {"caveat_again", "caveat_retry", "caveat_back_main"})
        enlarge(w, way, 1.15f);
    // Beside the spin button, narrower than tall: the cabinet has little room either side.
    if (mt::GameObject* close = place(w, "Roll_close_x", {2.05f, -1.66f, 0}))
        close->localScale = {0.78f, 0.93f, 1};
    // The pause's three ways a column, each a fingertip tall, on a card as wide as a page.
    redraw(w, "Pause_page_card", "", {5.6f, 5.8f});
    place(w, "Pause_text", {0, 0.75f, 0});
    const char* ways[] = {"Pause_resume", "Pause_retry", "Pause_back_main"};
    for (int i = 0; i < 3; ++i)
        place(w, ways[i], {0, -0.2f - 0.92f * static_cast<float>(i), 0}, 1);
    // The question before a way out, its buttons a fingertip tall.
    regroup(w, {"Confirm_page"}, {}, {}, 1.15f);
    // The new things' cards fill the width; their buttons a fingertip tall.
    for (const char* card :
         {"News_target", "News_walls", "News_crates", "News_stars", "News_items", "News_cap"})
        if (mt::GameObject* root = w.find(card))
            root->findChild("News_ok")->localScale = {0.92f, 0.92f, 1};
    // An item's picture shows beside the board rather than off the narrow screen.
    regroup(w, numbered("ItemShow_arr_", 4), {-4.75f, -1.9f, 0}, {-2.2f, 2.3f, 0}, 0.6f);
    widenBoard(w);
}

namespace {

// The offer to take up a stage: inside the width, its answers a fingertip tall.
void arrangeResumeOffer(mt::World& w) {
    constexpr float kScale = 0.8f;
    regroup(w, {"Resume_offer"}, {}, {}, kScale);
    for (const char* answer : {"Resume_continue", "Resume_decline"})
        enlarge(w, answer, kFingertipButton / layout::kWideButton / kScale);
}

} // namespace

// The title: the words and the menu shrink to the width, over the picture's middle.
void arrangeTitleForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    regroup(w, {"title_plate", "title_word"}, {0, 2.45f, 0}, {0, 3.3f, 0}, 0.68f);
    regroup(w, {"extitle_plate", "title_extitle"}, {0, 0.95f, 0}, {0, 2.1f, 0}, 0.92f);
    regroup(w, {"Start_bg", "Start_word"}, {0, -2.75f, 0}, {0, -3.6f, 0}, 1);
    relayLanguages(w, {0, 5.15f, 0}, kFingertipButton);
    arrangeResumeOffer(w);
}

// The story: the picture on top at the width, the text box below it, taller and narrower.
void arrangeStoryForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    constexpr float kPicture = 0.62f;
    regroup(w, {"Story_image", "Story_frame"}, {0, 1.45f, 0}, {0, 2.3f, 0}, kPicture);
    if (mt::GameObject* box = w.find("Story_box")) {
        box->localPosition = {0, -2.15f, 0};
        box->localScale = {0.52f, 1.3f, 1};
    }
    regroup(w, {"Name_plate"}, {-4.25f, -1.78f, 0}, {-1.75f, -0.42f, 0}, 0.8f);
    if (mt::GameObject* text = w.find("Story_text")) {
        text->localPosition = {-2.75f, -0.95f, 0};
        if (auto* l = text->get<mt::TextLabel>()) {
            l->wrapWidth = 5.5f;
            l->fontSize = 0.3f;
        }
    }
    arrangeChoiceUnderTheBox(w);
    regroup(w, {"point"}, {5.55f, -3.9f, 0}, {2.75f, -3.55f, 0}, 1);
    regroup(w, {"Story_title"}, {-6.3f, 4.55f, 0}, {-3.0f, 5.2f, 0}, 0.76f);
    regroup(w, {"Skip_button"}, {5.45f, 4.5f, 0}, {2.15f, 5.2f, 0}, 0.96f);
}

void fitHubForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
}

float uprightBottom(const mt::World& w) {
    return std::min(-w.camera().orthographicSize, -kUprightHeight / 2);
}

// The hub: the map keeps its full height and scrolls up and down; the top plates close in to
// the width, the bar of buttons stands on the bottom edge over a plate of its own.
void arrangeHubForPortrait(mt::World& w, int pictures) {
    regroup(w, {"Star_plate", "Star_icon", "star_value"}, {-4.9f, 4.3f, 0}, {-1.9f, 5.25f, 0},
            0.62f);
    regroup(w, {"Trophy_button"}, {-2.75f, 4.3f, 0}, {0.05f, 5.25f, 0}, 1);
    regroup(w, {"Coin_plate", "Coin_icon", "Coin_text"}, {4.9f, 4.3f, 0}, {1.95f, 5.25f, 0}, 0.62f);
    arrangeMonsterPage(w);
    arrangeTaskPanel(w);
    arrangeShop(w);
    arrangeGallery(w, pictures);
    arrangeEndingsPage(w);
    arrangeSettings(w);
    // The notice over the upright panels' first row, inside the width.
    arrangeResumeOffer(w);
    place(w, "Hub_notice", {0, 3.3f, 0}, (kUprightWidth - 0.3f) / 8.0f);
    // Two lines of larger words on the narrow screen.
    redraw(w, "Hub_notice", "", {8.0f, 1.5f});
    resizeText(w, "Hub_notice", 0.36f);
    // The small panels keep their size, a little inside the width.
    for (const char* name : {"Fist_mask", "Dev_panel"})
        regroup(w, {name}, {}, {}, (kUprightWidth - 0.2f) / 6.6f);
    // The welcome's lines a little smaller, clear of the narrowed card's edges.
    resizeText(w, "Fist_mask_text", 0.215f, 5.5f);
    enlarge(w, "Close_mask", 1.22f);
    // Five buttons across the bottom, each still a fingertip wide.
    const char* bar[] = {"Monster_icon", "Task_button", "Gallery_button", "Shop_button",
                         "Sound_button"};
    const float xs[] = {-5.2f, -2.6f, 0, 2.6f, 5.2f};
    const float bottom = uprightBottom(w);
    // Its lip is the map's floor; it reaches below the screen's foot, so no strip of bare
    // ground shows under the buttons, and the road passes under it whole.
    constexpr float kPlateHalfHeight = 2;
    layout::pictureObject(w, "Bar_plate", "hub/bar_up",
                          {0, bottom + kUprightBarHeight - kPlateHalfHeight, 0}, hub::kHud - 2)
        .get<mt::Sprite>()
        ->blocksPointer = true;
    for (int i = 0; i < 5; ++i) {
        float x = -2.56f + 1.28f * static_cast<float>(i);
        regroup(w, {bar[i]}, {xs[i], -3.95f, 0}, {x, bottom + 0.95f, 0}, 0.82f);
        // The monster entry's label is its own child and goes with it.
        if (i > 0)
            regroup(w, {std::string(bar[i]) + "_caption"}, {xs[i], -4.72f, 0},
                    {x, bottom + 0.3f, 0}, 0.82f);
    }
}

// The splash: the row of eggs and the logo shrink to the width.
void arrangeLogoForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    regroup(w, {"Eggs"}, {0, -0.45f, 0}, {0, -0.3f, 0}, 0.52f);
    regroup(w, {"logo"}, {0, 0.2f, 0}, {0, 0.2f, 0}, 0.6f);
}

} // namespace game

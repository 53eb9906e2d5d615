// The hub on a phone held on its side: the view is as tall as the landscape frame but its
// pixels are few, so the panels spread into the spare width, their buttons a fingertip and their
// words readable, between the plates above and the bar's captions below.
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/Sideways.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

namespace {

using layout::enlarge;
using layout::numbered;
using layout::place;
using layout::redraw;
using layout::regroup;
using layout::resizeText;

// A wide button scaled so, about 44 CSS pixels tall on a phone 390 pixels high; the round close
// icon likewise.
constexpr float kWide = 1.42f, kRound = 1.45f;
// Every panel's frame: wider than the landscape one, as tall as the room between the plates
// and the bar's captions.
constexpr float kFrameWidth = 17.0f, kFrameHeight = 8.3f, kFrameY = -0.3f;
constexpr float kFrameTop = kFrameY + kFrameHeight / 2;
constexpr float kHeaderY = kFrameTop - 0.7f;
// The smallest words a panel shows.
constexpr float kWords = 0.3f;

void frame(mt::World& w, const std::string& name, float width = kFrameWidth) {
    place(w, name, {0, kFrameY, 0});
    redraw(w, name, "", {width, kFrameHeight});
}

void resizeAll(mt::World& w, const std::vector<std::string>& names, float size) {
    for (const std::string& n : names)
        resizeText(w, n, size);
}

// The plates to the top corners, clear of the wide panels; the bar's buttons and captions a
// fingertip and readable.
void arrangeTopAndBar(mt::World& w) {
    const float edge = std::min(w.camera().safeHalfExtent().x, 10.6f);
    const float plate = edge - 1.7f;
    regroup(w, {"Star_plate", "Star_icon", "star_value"}, {-4.9f, 4.3f, 0}, {-plate, 4.3f, 0}, 1);
    regroup(w, {"Trophy_button"}, {-2.75f, 4.3f, 0}, {-plate + 2.3f, 4.3f, 0}, 1.25f);
    regroup(w, {"Coin_plate", "Coin_icon", "Coin_text"}, {4.9f, 4.3f, 0}, {plate, 4.3f, 0}, 1);
    for (const char* b : {"Task_button", "Gallery_button", "Shop_button", "Sound_button"}) {
        enlarge(w, b, 1.15f);
        resizeText(w, std::string(b) + "_caption", kWords);
    }
    resizeText(w, "Monster_icon_label", kWords);
    resizeText(w, "Ready_pointer_text", kWords);
    redraw(w, "Ready_pointer_pill", "", {2.9f, 0.56f});
}

// The card wider, its figures two a row so its story has two lines and its Upgrade a
// fingertip on its lower edge.
void arrangeMonsterCard(mt::World& w) {
    place(w, "InfoDisplay", {4.45f, 0.1f, 0});
    redraw(w, "InfoDisplay", "", {7.4f, 7.7f});
    place(w, "MonsterIcon", {-3.0f, -0.57f, 0});
    constexpr float kLevelY = -1.25f, kAtkY = -1.7f, kCaptionX = -3.0f, kValueX = -1.75f;
    constexpr float kCostX = 0.5f;
    place(w, "MonsterLevel_caption", {kCaptionX, kLevelY, 0});
    place(w, "MonsterLevel", {kValueX, kLevelY, 0});
    place(w, "StarSetLevel", {kCostX, kLevelY, 0});
    place(w, "MonsterAtk_caption", {kCaptionX, kAtkY, 0});
    place(w, "MonsterAtk", {kValueX, kAtkY, 0});
    place(w, "MonsterNeedCoins_caption", {kCostX, kAtkY, 0});
    place(w, "MonsterNeedCoins_coin", {kCostX + 1.55f, kAtkY, 0});
    place(w, "MonsterNeedCoins", {kCostX + 1.85f, kAtkY, 0});
    place(w, "MonsterInfo", {0, -2.5f, 0});
    resizeText(w, "MonsterInfo", 0.285f, 6.6f);
    place(w, "Level_button", {0, -3.6f, 0}, kWide);
}

// The monster page at its full size: the grid on the left under the title, the card on the
// right reaching the frame's top.
void arrangeMonsterPage(mt::World& w) {
    place(w, "Monster_page", {0, kFrameY, 0}, 1);
    place(w, "Monster_page_panel", {0, 0, 0});
    redraw(w, "Monster_page_panel", "", {kFrameWidth, kFrameHeight});
    place(w, "Monster_page_title", {-2.7f, kHeaderY - kFrameY, 0});
    place(w, "Monster_page_close", {-6.3f, kHeaderY - kFrameY, 0}, kWide);
    resizeAll(w,
              {"Monster_grid_hint", "Monster_star_hint", "InfoDisplay_title",
               "MonsterLevel_caption", "MonsterAtk_caption", "MonsterNeedCoins_caption"},
              kWords);
    arrangeMonsterCard(w);
    for (const std::string& stars : layout::kindStarLabels(w))
        resizeText(w, stars, kWords);
}

// The tasks: the tabs a row under the title, each task's row wider and taller.
void arrangeTaskPanel(mt::World& w) {
    frame(w, "Task_panel_back");
    place(w, "Task_title", {0.2f, kHeaderY, 0});
    place(w, "task_coin_effect", {-1.3f, kHeaderY, 0});
    place(w, "Task_panel_close", {6.6f, kHeaderY, 0}, kWide);
    for (int g = 0; g < 4; ++g)
        place(w, "Task_tab_" + std::to_string(g), {(static_cast<float>(g) - 1.5f) * 3.6f, 1.9f, 0},
              kWide);
    constexpr float kRowY[] = {0.35f, -1.3f, -2.95f};
    constexpr float kRowScale = 1.35f;
    for (int n = 0; n < 12; ++n) {
        const std::string i = std::to_string(n);
        place(w, "Task_row_" + i, {0, kRowY[n % 3], 0}, kRowScale);
        place(w, "Task_coin_" + i, {1.0f, 0, 0});
        place(w, "TaskCoins_" + i, {1.3f, -0.01f, 0});
        place(w, "Get_TaskButton_" + i, {3.3f, 0, 0}, kWide / kRowScale);
        resizeText(w, "Rate_text_" + i, 0.22f);
        redraw(w, "Slider_bar_" + i, "", {4.0f, 0.3f});
        redraw(w, "Slider_bar_" + i + "_fill", "", {4.0f, 0.3f});
    }
}

// The shop: the four items spread across, their names and prices larger, each Buy below.
void arrangeShop(mt::World& w) {
    frame(w, "Shop_panel_frame");
    place(w, "Shop_panel_title", {0, kHeaderY, 0});
    place(w, "Shop_panel_close", {7.4f, kHeaderY - 0.1f, 0}, kRound);
    for (int i = 0; i < 4; ++i) {
        const std::string n(1, static_cast<char>('A' + i));
        const float x = (static_cast<float>(i) - 1.5f) * 3.7f;
        place(w, "shop_slot_" + n, {x, 1.1f, 0}, 1.3f);
        place(w, "Buy_" + n, {x, -2.9f, 0}, kWide);
        resizeText(w, "shop_name_" + n, 0.24f);
        resizeText(w, "shop_price_" + n, 0.24f);
    }
    place(w, "Item_title", {0, -0.55f, 0});
    place(w, "Item_info", {0, -1.2f, 0});
    resizeText(w, "Item_info", kWords, 14);
}

// The gallery: seven pictures a row, each a fingertip tall.
void arrangeGallery(mt::World& w, int pictures) {
    frame(w, "Gallery_panel_frame");
    place(w, "Gallery_panel_title", {0, kHeaderY, 0});
    place(w, "Gallery_panel_close", {7.4f, kHeaderY - 0.1f, 0}, kRound);
    place(w, "Gallery_hint", {0, kHeaderY - 0.75f, 0});
    resizeText(w, "Gallery_hint", kWords);
    for (int i = 0; i < pictures; ++i) {
        const std::string n = std::to_string(i);
        const mt::Vec3 at{(static_cast<float>(i % 7) - 3) * 2.15f,
                          1.25f - static_cast<float>(i / 7) * 1.3f, 0};
        place(w, "Gallery_slot_" + n, at);
        enlarge(w, "Gallery_slot_" + n, 1.5f);
        place(w, "StoryImage_" + n, at);
        enlarge(w, "StoryImage_" + n, 1.5f);
    }
    place(w, "Gallery_count", {0, -3.95f, 0});
    place(w, "pic_close", {6.5f, -3.3f, 0}, kWide);
}

// The endings: the three slots larger, each Replay a fingertip.
void arrangeEndingsPage(mt::World& w) {
    frame(w, "Ending_page_frame", 14.0f);
    place(w, "Ending_page_title", {0, kHeaderY, 0});
    place(w, "Ending_page_close", {5.9f, kHeaderY - 0.1f, 0}, kRound);
    place(w, "Ending_page_hint", {0, kHeaderY - 0.75f, 0});
    resizeText(w, "Ending_page_hint", kWords);
    constexpr float kSlot = 1.15f;
    const std::pair<const char*, float> slots[] = {{"End_a", -4.3f}, {"End_b", 0}, {"End_c", 4.3f}};
    for (auto [id, x] : slots) {
        const std::string n = id;
        place(w, n + "_slot", {x, -0.55f, 0}, kSlot);
        place(w, n + "_btn", {0, -2.45f, 0}, kWide / kSlot);
        resizeText(w, n + "_name", kWords / kSlot);
    }
}

// The settings: the switches a row with the new game at its end, the languages a row below,
// the maker's page at the foot; all larger.
void arrangeSettings(mt::World& w) {
    frame(w, "Sound_panel_frame", 13.0f);
    place(w, "Sound_panel_title", {0, kHeaderY, 0});
    place(w, "Sound_panel_close", {5.4f, kHeaderY - 0.1f, 0}, kRound);
    const char* row[] = {"bgm_mute", "SE_mute", "vib_mute", "NewGame"};
    const char* captions[] = {"bgm_caption", "SE_caption", "vib_caption", "NewGame_caption"};
    // Three switches where the device can buzz, two where it cannot.
    const bool buzzes = w.find("vib_mute") != nullptr;
    const float xs[] = {buzzes ? -4.6f : -4.0f, buzzes ? -2.6f : -1.6f, -0.6f, 2.6f};
    for (int i = 0; i < 4; ++i) {
        place(w, row[i], {xs[i], 1.55f, 0}, i == 3 ? kWide : 1.1f);
        place(w, captions[i], {xs[i], 0.55f, 0});
        resizeText(w, captions[i], kWords);
    }
    place(w, "Language_caption", {-4.6f, -0.85f, 0});
    resizeText(w, "Language_caption", kWords);
    const char* codes[] = {"Language_tw", "Language_cn", "Language_en"};
    for (int i = 0; i < 3; ++i)
        place(w, codes[i], layout::languageButtonAt({0.9f, -0.85f, 0}, i, kWide), kWide);
    place(w, "maker_page", {0, -2.75f, 0}, kWide);
    // The question over the panel, its answers a fingertip.
    redraw(w, "NewGame_confirm_frame", "", {13.0f, kFrameHeight});
    place(w, "NewGame_confirm_frame", {0, kFrameY, 0});
    place(w, "NewGame_confirm_title", {0, 2.2f, 0});
    place(w, "NewGame_text", {0, 0.7f, 0});
    resizeText(w, "NewGame_text", kWords, 10.5f);
    place(w, "RestartGame", {-2.2f, -1.6f, 0}, kWide);
    place(w, "NewGame_cancel", {2.2f, -1.6f, 0}, kWide);
}

// The first visit's welcome, larger, its words readable.
void arrangeWelcome(mt::World& w) {
    constexpr float kScale = 1.3f;
    regroup(w, {"Fist_mask"}, {}, {}, kScale);
    resizeText(w, "Fist_mask_text", kWords / kScale, 6.2f);
    place(w, "Close_mask", {0, -1.8f, 0}, kWide / kScale);
}

} // namespace

void arrangeHubForSideways(mt::World& w, int pictures) {
    arrangeTopAndBar(w);
    arrangeMonsterPage(w);
    arrangeTaskPanel(w);
    arrangeShop(w);
    arrangeGallery(w, pictures);
    arrangeEndingsPage(w);
    arrangeSettings(w);
    arrangeWelcome(w);
    arrangeResumeOfferForSideways(w);
}

} // namespace game

#include "screens/Sideways.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/Portrait.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

using layout::numbered;
using layout::place;
using layout::redraw;
using layout::regroup;
using layout::resizeText;

// The columns either side of the board.
constexpr float kLeftX = -7.2f, kRightX = 7.0f;

} // namespace

bool sideways(const mt::World& w) {
    const mt::Vec2 s = w.camera().safeSize();
    return s.y > 0 && s.x >= s.y * kSidewaysAspect;
}

// A stage: the board grows in the middle under the town; its figures and the About button take
// the left, the purse, the town's health, the items and the ways out the right.
void arrangePlayForSideways(mt::World& w) {
    regroup(w,
            {"side_plate", "Level_title", "Step_caption", "Step_text", "Goal_text", "Stars_hint",
             "Stars_need", "Best_side_caption", "Best_Score_text", "Cap_caption", "Cap_row",
             "Cap_warning"},
            {-4.75f, 2.2f, 0}, {kLeftX, 1.5f, 0}, 1.45f);
    regroup(w, {"maker_page"}, {-5.2f, -4.2f, 0}, {kLeftX, -4.2f, 0}, 1.8f);
    regroup(w, {"Coin_plate", "Coin_icon", "Coin_text"}, {4.9f, 4.3f, 0}, {kRightX, 4.2f, 0}, 1.4f);
    if (mt::GameObject* health = w.find("town_HP"))
        regroup(w, {"town_HP"}, health->localPosition, {kRightX, 2.75f, 0}, 1.7f);
    regroup(w, itemBarParts(), {0, -4.2f, 0}, {kRightX - 0.05f, 0.6f, 0}, 1.15f);
    // A long reason takes two lines on a taller pill, lower, so the items' pills stay apart.
    for (const std::string& reason : numbered("item_reason_", 4)) {
        resizeText(w, reason, 0.25f, 1.3f);
        redraw(w, reason, "", {1.42f, 0.72f});
        if (mt::GameObject* pill = w.find(reason)) pill->localPosition.y -= 0.2f;
    }
    redraw(w, "Cap_warning", "", {3.6f, 0.46f});
    regroup(w, {"retry", "again"}, {5.2f, -3.3f, 0}, {kRightX, -2.6f, 0}, 1.8f);
    regroup(w, {"back_main"}, {5.2f, -4.2f, 0}, {kRightX, -4.1f, 0}, 1.8f);
    // The board takes the room the items left under it.
    growBoard(w, 1.5f);
    // The pages and cards over the board, large enough to read and press: the short ones by
    // more, the tall ones as far as the view's height lets them.
    for (const char* page : {"Pause_page", "caveat", "Confirm_page", "News_target", "News_walls",
                             "News_crates", "News_stars", "News_items", "News_cap"})
        regroup(w, {page}, {}, {}, 1.9f);
    for (const char* page :
         {"Lose_page", "Win_page", "Item_question", "Random_Obj", "Tech_Control"})
        regroup(w, {page}, {}, {}, 1.6f);
    // The bonus's close a fingertip on its wheel.
    if (mt::GameObject* close = place(w, "Roll_close_x", {2.05f, -1.66f, 0}))
        close->localScale = {0.8f, 0.95f, 1};
}

void arrangeResumeOfferForSideways(mt::World& w) {
    regroup(w, {"Resume_offer"}, {}, {}, 1.9f);
}

// The title: the language row larger, in the top corner beside the banner.
void arrangeTitleForSideways(mt::World& w) {
    constexpr float kScale = 1.42f;
    const char* codes[] = {"Language_tw", "Language_cn", "Language_en"};
    for (int i = 0; i < 3; ++i) {
        mt::GameObject* b = w.find(codes[i]);
        if (!b) continue;
        b->localPosition = layout::languageButtonAt({7.0f, 4.3f, 0}, i, kScale);
        b->localScale = {kScale, kScale, 1};
    }
    arrangeResumeOfferForSideways(w);
}

// The story: Skip larger in its corner, the two answers one above the other beside the text
// box, each a fingertip.
void arrangeStoryForSideways(mt::World& w) {
    if (mt::GameObject* skip = w.find("Skip_button")) {
        skip->localPosition = {8.3f, 4.3f, 0};
        skip->localScale = skip->localScale * 1.5f;
    }
    mt::GameObject* choose = w.find("Choose");
    if (!choose) return;
    const mt::Vec3 at = choose->localPosition;
    const std::pair<const char*, float> answers[] = {{"choose_a", -2.3f}, {"choose_b", -3.9f}};
    for (auto [name, y] : answers)
        if (mt::GameObject* b = w.find(name)) {
            b->localPosition = mt::Vec3{8.6f, y, 0} - at;
            b->localScale = {1.5f, 1.5f, 1};
        }
}

} // namespace game

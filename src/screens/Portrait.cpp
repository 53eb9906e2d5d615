#include "screens/Portrait.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

using layout::regroup;

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

} // namespace

// A stage: the town and the board keep the middle, the stage's figures move above them beside
// the town, the purse to the top corner and the two ways out below the item bar.
void arrangePlayForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    regroup(w,
            {"side_plate", "Level_title", "Step_caption", "Step_text", "Goal_text", "Stars_hint",
             "Stars_need", "Best_caption", "Best_Score_text"},
            {-4.75f, 2.2f, 0}, {-2.15f, 4.45f, 0}, 0.5f);
    regroup(w, {"Coin_plate", "Coin_icon", "Coin_text"}, {4.9f, 4.3f, 0}, {2.1f, 5.3f, 0}, 0.62f);
    regroup(w, {"retry", "again"}, {5.2f, -3.3f, 0}, {-1.5f, -5.15f, 0}, 1);
    regroup(w, {"back_main"}, {5.2f, -4.2f, 0}, {1.5f, -5.15f, 0}, 1);
    // An item's picture shows beside the board rather than off the narrow screen.
    regroup(w, numbered("ItemShow_arr_", 4), {-4.75f, -1.9f, 0}, {-2.2f, 2.3f, 0}, 0.6f);
}

// The title: the words and the menu shrink to the width, over the picture's middle.
void arrangeTitleForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    regroup(w, {"title_plate", "title_word"}, {0, 2.45f, 0}, {0, 3.3f, 0}, 0.68f);
    regroup(w, {"extitle_plate", "title_extitle"}, {0, 0.95f, 0}, {0, 2.1f, 0}, 0.92f);
    regroup(w, {"Start_bg", "Start_word"}, {0, -2.75f, 0}, {0, -3.6f, 0}, 1);
    regroup(w, {"Language_tw", "Language_cn", "Language_en"}, {4.95f, 4.5f, 0}, {1.6f, 5.15f, 0},
            1);
}

// The story: the picture on top at the width, the text box below it, taller and narrower.
void arrangeStoryForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    constexpr float kPicture = 0.62f;
    regroup(w, {"Story_image", "Story_frame"}, {0, 1.45f, 0}, {0, 2.3f, 0}, kPicture);
    regroup(w, {"Choose"}, {0, -0.35f, 0}, {0, 1.1f, 0}, 1);
    if (mt::GameObject* box = w.find("Story_box")) {
        box->localPosition = {0, -2.2f, 0};
        box->localScale = {0.52f, 1.35f, 1};
    }
    regroup(w, {"Name_plate"}, {-4.25f, -1.78f, 0}, {-1.75f, -0.42f, 0}, 0.8f);
    if (mt::GameObject* text = w.find("Story_text")) {
        text->localPosition = {-2.85f, -0.95f, 0};
        if (auto* l = text->get<mt::TextLabel>()) {
            l->wrapWidth = 5.7f;
            l->fontSize = 0.3f;
        }
    }
    regroup(w, {"point"}, {5.55f, -3.9f, 0}, {2.75f, -3.65f, 0}, 1);
    regroup(w, {"Story_title"}, {-6.3f, 4.55f, 0}, {-3.0f, 5.2f, 0}, 0.9f);
    regroup(w, {"Skip_button"}, {5.45f, 4.5f, 0}, {2.25f, 5.2f, 0}, 0.85f);
}

void fitHubForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
}

// The hub: the map keeps its full height and scrolls sideways; the bars close in to the width.
void arrangeHubForPortrait(mt::World& w) {
    regroup(w, {"Star_plate", "Star_icon", "star_value"}, {-4.9f, 4.3f, 0}, {-1.9f, 5.25f, 0},
            0.62f);
    regroup(w, {"Trophy_button"}, {-2.75f, 4.3f, 0}, {0.05f, 5.25f, 0}, 0.85f);
    regroup(w, {"Coin_plate", "Coin_icon", "Coin_text"}, {4.9f, 4.3f, 0}, {1.95f, 5.25f, 0}, 0.62f);
    // The panels shrink to the width; their veils still cover the whole screen.
    const std::pair<const char*, float> panels[] = {
        {"Monster_page", 12.9f}, {"Task_panel", 11.8f},     {"Shop_panel", 11.8f},
        {"Sound_panel", 6.6f},   {"NewGame_confirm", 6.0f}, {"Gallery_panel", 11.8f},
        {"Ending_page", 11.6f},  {"Fist_mask", 6.6f},       {"Dev_panel", 6.6f},
    };
    for (auto [name, width] : panels)
        regroup(w, {name}, {}, {}, std::min(1.0f, (kUprightWidth - 0.2f) / width));
    // Five buttons across the bottom, each still a fingertip wide.
    const char* bar[] = {"Monster_icon", "Task_button", "Gallery_button", "Shop_button",
                         "Sound_button"};
    const float xs[] = {-5.2f, -2.6f, 0, 2.6f, 5.2f};
    for (int i = 0; i < 5; ++i) {
        float x = -2.56f + 1.28f * static_cast<float>(i);
        regroup(w, {bar[i]}, {xs[i], -3.95f, 0}, {x, -4.75f, 0}, 0.82f);
        regroup(w, {std::string(bar[i]) + "_caption"}, {xs[i], -4.72f, 0}, {x, -5.4f, 0}, 0.82f);
    }
}

// The splash: the row of eggs and the logo shrink to the width.
void arrangeLogoForPortrait(mt::World& w) {
    layout::fitFrame(w, kUprightWidth, kUprightHeight);
    regroup(w, {"Eggs"}, {0, -0.45f, 0}, {0, -0.3f, 0}, 0.52f);
    regroup(w, {"logo"}, {0, 0.2f, 0}, {0, 0.2f, 0}, 0.6f);
}

} // namespace game

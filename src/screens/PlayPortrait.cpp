// A stage held upright: the town and the board keep the middle, the stage's figures move
// above them beside the town, the purse to the top corner and the two ways out below the item
// bar; the camera keeps a frame just wider than the board.
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"

#include <string>
#include <vector>

namespace game {

namespace {

using layout::regroup;

// The upright frame: the board fills most of its width, the town and the bar fit its height.
constexpr float kFrameWidth = 6.4f, kFrameHeight = 11.4f;

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

} // namespace

void arrangePlayForPortrait(mt::World& w) {
    layout::fitFrame(w, kFrameWidth, kFrameHeight);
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

} // namespace game

/*
 * Draws the hub's level map from the saved frontier "Pass_level" and leads a pressed point to its
 * screen. On waking it loads the story progress, sets points, hero, view and gate, then clears
 * clouds. A press stores the chosen point before the screen changes, since the story may come
 * between the map and the stage.
 */
#include "hub/Level_all_control.h"

#include "hub/level_cloud.h"
#include "hub/level_point.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"
#include "services/UILanguage.h"

#include <algorithm>
#include <string>

namespace game {

void Level_all_control::awake() {
    cur_story = storySchedule(world().store());
    level_init();
    cloud_init();
}

void Level_all_control::level_init() {
    level_pass = world().store().getInt("Pass_level");
    if (level_pass >= campaign.finalPoint()) mt::setShown(Skyind, true);
    for (size_t i = 0; i < points.size(); ++i) {
        level_point* p = points[i];
        // At frontier 3 the points 0 to 2 are passed, 3 is current and later ones are closed. If
        // no point matches, hero and view stay where they are.
        if (p->pass_point == level_pass) {
            p->open();
            p->now_circle();
            if (MapView && i < localView.size()) MapView->setWorldPosition(localView[i]);
            if (herowalk) herowalk->setWorldPosition(p->gameObject().worldPosition() + heroOffset);
        } else if (p->pass_point < level_pass) {
            p->open();
            p->pass_circle();
        } else {
            p->close();
        }
    }
    showFinalLock();
}

// The gate shows once the last stage before it is open, with the total it waits for.
void Level_all_control::showFinalLock() {
    const int32_t final = campaign.finalPoint();
    // On whole numbers this leaves one frontier: with the final point at 20, the gate shows at 19.
    bool waiting = level_pass >= final - 1 && level_pass < final;
    mt::setShown(Final_lock, waiting);
    if (!waiting || !Final_need) return;
    int32_t stars = world().store().getInt("Stars");
    UILanguage::Say(Final_need, "final_need", {campaign.finalStars, stars});
}

void Level_all_control::cloud_init() {
    mt::Store& store = world().store();
    level_pass = store.getInt("Pass_level");
    // Cloud i clears once level_pass / 3, rounded down, reaches i: frontier 7 gives 2, so clouds 0
    // to 2 clear. The stored mark lets the fade play once; later loads close the cloud directly.
    for (size_t i = 0; i < clouds_arr.size(); ++i) {
        std::string cleared = key("cloud_IsFirst_", static_cast<int>(i));
        if (store.getInt(cleared) == 1) {
            clouds_arr[i]->close();
        } else if (level_pass / 3 >= static_cast<int32_t>(i)) {
            clouds_arr[i]->fade_out();
            store.setInt(cleared, 1);
        }
    }
}

void Level_all_control::goPlay(int _index) {
    playSE(world(), "button-3");
    if (_index < 0 || _index >= static_cast<int>(points.size())) return;
    mt::Store& store = world().store();
    // The story's hand-over opens the point pressed, not the frontier.
    store.setInt("Play_point", _index);
    const level_point& p = *points[static_cast<size_t>(_index)];
    // The half keeps the float comparison clear of whole numbers: section 3 is told while
    // cur_story is below 2.5, so at 2 but not at 3.
    if (p.IsStory && cur_story < static_cast<float>(p.StoryIndex) - 0.5f) {
        store.setInt("ChapterAB", 0);
        store.setInt("Section", p.StoryIndex);
        world().loadScreen("Story");
        return;
    }
    world().loadScreen("Play_" + std::to_string(_index));
}

void Level_all_control::testadd_pass_level(int _value) {
    mt::Store& store = world().store();
    // Saturating: a test button pressed often enough must not wrap the frontier around.
    int64_t next = int64_t(store.getInt("Pass_level")) + _value;
    store.setInt("Pass_level",
                 static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
    // Redraws points and gate; the clouds follow when the map next wakes.
    level_init();
}

} // namespace game

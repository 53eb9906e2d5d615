// The hub's level map: three landscape panels, the points on their road, the clouds, the
// star badges, the hero, the final area and its gate, and the drag that scrolls it all.
#include "hub/HubData.h"
#include "hub/Level_all_control.h"
#include "hub/MapScroll.h"
#include "hub/Star_control.h"
#include "hub/Stars_Tower.h"
#include "hub/level_cloud.h"
#include "hub/level_point.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubParts.h"
#include "screens/Portrait.h"
#include "services/UILanguage.h"
#include "stage/StageData.h"

#include <algorithm>
#include <string>

namespace game::hub {

namespace {

using layout::label;
using layout::picture;
using layout::pictureObject;

// Measured from the point's centre, because the badge is a child of its point and moves with it.
constexpr float kBadgeBelow = -0.78f;
constexpr mt::Vec3 kFinalArea{38.4f, 0.9f, 0};
// On the upright map the castle stands above and to the right of the last point.
constexpr mt::Vec3 kUprightFinalArea{2.1f, 28.75f, 0};

// Finds a stage by its screen name, counting points from 0: point 3 looks for "Play_3", though its
// label reads 4. The first match wins, and null means that no stage has that screen. The pointer
// reaches into the caller's vector, so it holds only while that vector stays unchanged.
const StageRecord* stageOf(const std::vector<StageRecord>& stages, int point) {
    const std::string screen = "Play_" + std::to_string(point);
    for (const StageRecord& s : stages)
        if (s.Screen == screen) return &s;
    return nullptr;
}

// The map's panels, its points and clouds where the window's shape puts them, and the scroll
// along it: sideways on the landscape map, up and down on the upright one.
struct MapShape {
    bool upright;
    const HubData& hub;

    // The index is not checked. The upright list can be read with the landscape list's indices
    // because buildMap sets upright only when both have the same length.
    mt::Vec3 point(size_t i) const {
        if (!upright) return {hub.points[i].x, hub.points[i].y, 0};
        return {hub.upright.points[i].x, hub.upright.points[i].y, 0};
    }
    const HubCloud& cloud(size_t i) const {
        return upright ? hub.upright.clouds[i] : hub.clouds[i];
    }
    std::string panelArt(int k) const {
        return std::string(upright ? "hub/map_up_" : "hub/map_") + std::to_string(k);
    }
    // Gives the panel's centre, so that the map begins at the view's own origin: panel 0 sits half
    // a panel along, panel 2 two and a half. The scroll limits in buildMap rest on this.
    mt::Vec3 panelAt(int k) const {
        float middle = static_cast<float>(k) + 0.5f;
        return upright ? mt::Vec3{0, kUprightMapPanelHeight * middle, 0}
                       : mt::Vec3{kMapPanelWidth * middle, 0, 0};
    }
};

// The four looks of a rated stage's badge, under its point.
Stars_Tower& buildBadge(mt::World& w, mt::GameObject& point, int level) {
    mt::GameObject& obj = w.create("Star_town_arr_" + std::to_string(level), &point);
    obj.localPosition = {0, kBadgeBelow, 0};
    auto& badge = obj.add<Stars_Tower>();
    // The looks start hidden, and a look's place in Stars_Style_arr is the number in its picture's
    // name, so the order of the pushes matters.
    for (int k = 0; k <= 3; ++k) {
        mt::GameObject& look =
            pictureObject(w, "Stars_Style_" + std::to_string(level) + "_" + std::to_string(k),
                          "hub/star_badge_" + std::to_string(k), {}, kPoint + 3, &obj);
        look.localScale = {0.75f, 0.75f, 1};
        look.setActive(false);
        badge.Stars_Style_arr.push_back(&look);
    }
    return badge;
}

// The index is the point's place in hub.points and the value goPlay receives. The press handler
// keeps a reference to map, so map must live as long as the button.
level_point& buildPoint(mt::World& w, mt::GameObject& view, const HubPoint& data, mt::Vec3 at,
                        int index, Level_all_control& map) {
    const std::string n = std::to_string(index);
    mt::GameObject& obj = w.create("points_" + n, &view);
    obj.localPosition = at;
    auto& p = obj.add<level_point>();
    p.circle = &picture(w, obj, "hub/ring_passed", kPoint);
    p.small_circle = w.pictures().get("hub/ring_passed");
    p.big_circle = w.pictures().get("hub/ring_current");
    p.pass_point = index;
    p.IsStory = data.IsStory;
    p.StoryIndex = data.StoryIndex;
    auto& press = obj.add<mt::Button>();
    press.size = {1.2f, 1.2f};
    press.bind([&map, index] { map.goPlay(index); });
    auto& number = label(w, "points_number_" + n, std::to_string(index + 1), {0, -0.02f, 0}, 0.36f,
                         kPoint + 2, &obj);
    number.outline = 0.14f;
    if (data.IsStory)
        pictureObject(w, "points_story_" + n, "hub/point_story", {0.5f, 0.45f, 0}, kPoint + 4, &obj)
            .localScale = {0.8f, 0.8f, 1};
    return p;
}

void buildFinalGate(mt::World& w, mt::GameObject& view, mt::Vec3 last, Level_all_control& map) {
    mt::GameObject& gate = pictureObject(w, "Final_lock", "hub/final_lock",
                                         last + mt::Vec3{0, 0.2f, 0}, kPoint + 5, &view);
    auto& need = layout::words(w, "Final_need", "final_need", {0, -0.3f, 0}, 0.24f, kPoint + 6,
                               &gate, {map.campaign.finalStars, 0});
    need.color = {1, 0.93f, 0.55f, 1};
    need.outline = 0.12f;
    gate.setActive(false);
    map.Final_lock = &gate;
    map.Final_need = &need;
}

void buildClouds(mt::World& w, mt::GameObject& view, const HubData& hub, const MapShape& shape,
                 Level_all_control& map) {
    for (size_t i = 0; i < hub.clouds.size(); ++i) {
        const HubCloud& c = shape.cloud(i);
        mt::GameObject& obj = pictureObject(w, "clouds_arr_" + std::to_string(i), c.picture,
                                            {c.x, c.y, 0}, kCloud + static_cast<int>(i), &view);
        obj.localScale = {c.scale, c.scale, 1};
        auto& cloud = obj.add<level_cloud>();
        cloud.cloud_image = obj.get<mt::Sprite>();
        // A cloud hides what lies below it, so its points cannot be pressed through it.
        cloud.cloud_image->blocksPointer = true;
        map.clouds_arr.push_back(&cloud);
    }
    // Needs map.points filled already. A negative cloud number means that no cloud belongs to the
    // point; other numbers are indices into clouds_arr, and several points may share one cloud.
    for (size_t i = 0; i < hub.points.size(); ++i)
        if (hub.points[i].cloud >= 0)
            map.points[i]->cloud = map.clouds_arr[static_cast<size_t>(hub.points[i].cloud)];
}

} // namespace

Level_all_control& buildMap(mt::World& w, const HubData& hub,
                            const std::vector<StageRecord>& stages, Star_control& stars) {
    const MapShape shape{layout::portrait(w) && hub.upright.points.size() == hub.points.size(),
                         hub};
    mt::GameObject& view = w.create("MapView");
    for (int k = 0; k < 3; ++k)
        pictureObject(w, "map_" + std::to_string(k), shape.panelArt(k), shape.panelAt(k), kMap,
                      &view);
    mt::Vec3 finalArea = shape.upright ? kUprightFinalArea : kFinalArea;
    mt::GameObject& sky = pictureObject(w, "Skyind", "hub/sky_final", finalArea, kMapDetail, &view);
    if (shape.upright) sky.localScale = {0.62f, 0.62f, 1};
    sky.setActive(false);

    auto& map = w.create("Level_all_control").add<Level_all_control>();
    map.campaign = campaignOf(stages, hub.finalStars);
    map.MapView = &view;
    map.Skyind = &sky;
    map.Big_circle = w.pictures().get("hub/ring_current");
    for (size_t i = 0; i < hub.points.size(); ++i) {
        int index = static_cast<int>(i);
        level_point& p = buildPoint(w, view, hub.points[i], shape.point(i), index, map);
        map.points.push_back(&p);
        const StageRecord* stage = stageOf(stages, index);
        if (!stage || !stage->IsStory) continue;
        size_t level = static_cast<size_t>(stage->Level);
        if (stars.Star_town_arr.size() <= level) stars.Star_town_arr.resize(level + 1);
        stars.Star_town_arr[level] = &buildBadge(w, p.gameObject(), stage->Level);
    }
    buildFinalGate(w, view, shape.point(hub.points.size() - 1), map);
    buildClouds(w, view, hub, shape, map);

    // The view's range: the map's ends meet the window's edges, whatever its shape; upright,
    // they stop at the button bar's top and at the plates above.
    const mt::Camera& cam = w.camera();
    float half = cam.safeHalfExtent().x;
    const float uprightFloor = uprightBottom(w) + kUprightBarHeight;
    auto& scroll = w.create("MapScroll").add<MapScroll>();
    scroll.MapView = &view;
    scroll.vertical = shape.upright;
    scroll.maxX = shape.upright ? uprightFloor : -half;
    scroll.minX = shape.upright ? std::min(uprightFloor, kUprightMapCeiling - kUprightMapHeight)
                                : std::min(-half, -(kMapWidth - half));
    // Upright, the map stays on its floor while the point shows there, so the first points
    // stand clear of the bar; further on, the point stands where the road behind it shows.
    for (size_t i = 0; i < hub.points.size(); ++i) {
        mt::Vec3 p = shape.point(i);
        float at =
            std::clamp(shape.upright ? kUprightCurrentY - p.y : -p.x, scroll.minX, scroll.maxX);
        map.localView.push_back(shape.upright ? mt::Vec3{0, at, 0} : mt::Vec3{at, 0, 0});
    }
    view.localPosition = shape.upright ? mt::Vec3{0, scroll.maxX, 0} : mt::Vec3{scroll.maxX, 0, 0};

    map.herowalk = &pictureObject(w, "herowalk", "hub/hero", {}, kPoint + 8, &view);
    if (shape.upright) map.heroOffset = Level_all_control::kUprightHeroOffset;
    return map;
}

} // namespace game::hub

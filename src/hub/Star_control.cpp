#include "hub/Star_control.h"

#include "hub/Stars_Tower.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/ProgressKeys.h"

#include <algorithm>
#include <string>

namespace game {

void Star_control::awake() {
    Stars_Init();
}

void Star_control::Stars_Init() {
    mt::Store& store = world().store();
    int64_t sum = 0;
    for (int n = 0; n < kRatedStages; ++n)
        sum += store.getInt(key("Stars_", n));
    // Stored ratings outside 0..3 cannot wrap the total.
    Stats_Sum = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    store.setInt("Stars", Stats_Sum);
    showTotal();
}

void Star_control::showTotal() {
    if (star_value) star_value->setText(std::to_string(world().store().getInt("Stars")));
}

void Star_control::Map_stars_init() {
    mt::Store& store = world().store();
    for (size_t i = 0; i < Star_town_arr.size(); ++i)
        if (Star_town_arr[i])
            Star_town_arr[i]->ShowStars(store.getInt(key("Stars_", static_cast<int>(i))));
}

void Star_control::AddTestStar(int _value) {
    mt::Store& store = world().store();
    int64_t next = int64_t(store.getInt("Stars_0")) + _value;
    store.setInt("Stars_0", static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
    Stars_Init();
    showTotal();
}

} // namespace game

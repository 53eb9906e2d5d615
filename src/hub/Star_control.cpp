#include "hub/Star_control.h"

#include "hub/Stars_Tower.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"

#include <string>

namespace game {

void Star_control::awake() {
    Stars_Init();
}

void Star_control::Stars_Init() {
    mt::Store& store = world().store();
    // A stored rating outside 0..3 counts as the nearest of them.
    Stats_Sum = starTotal(store, campaign.ratedStages);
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

// Each test star raises the first rating below three (a negative count lowers the last above
// none), so the total grows as far as real ratings could take it.
void Star_control::AddTestStar(int _value) {
    mt::Store& store = world().store();
    for (; _value > 0; --_value) {
        int n = 0;
        while (n < campaign.ratedStages && storedRating(store, n) >= kMostStars)
            ++n;
        if (n == campaign.ratedStages) break;
        store.setInt(key("Stars_", n), storedRating(store, n) + 1);
    }
    for (; _value < 0; ++_value) {
        int n = campaign.ratedStages - 1;
        while (n >= 0 && storedRating(store, n) <= 0)
            --n;
        if (n < 0) break;
        store.setInt(key("Stars_", n), storedRating(store, n) - 1);
    }
    Stars_Init();
    showTotal();
}

} // namespace game

// The hub's star total: the nine stage ratings added up, shown, and shown per stage on the map.
#pragma once

#include "platform/Behaviour.h"
#include "stage/StageData.h"

#include <cstdint>
#include <vector>

namespace mt {
class TextLabel;
}

namespace game {

class Stars_Tower;

class Star_control : public mt::Component<Star_control> {
  public:
    mt::TextLabel* star_value = nullptr;
    std::vector<Stars_Tower*> Star_town_arr;
    int32_t Stats_Sum = 0;
    // How many rated stages' stars add up.
    Campaign campaign;

    void awake() override;
    void Stars_Init();
    void Map_stars_init();
    void AddTestStar(int _value);

  private:
    void showTotal();
};

} // namespace game

// The hub's task panel: a page of three tasks per group, each with its bar, reward and button.
#pragma once

#include "screens/Tasks.h"

#include <vector>

namespace mt {
class GameObject;
class World;
} // namespace mt

namespace game {

class Coin_Control;
class Task_control;

// Builds the panel ("Task_panel", inactive until the hub opens it) over the list made by
// buildTaskCounters with the same specs, and gives each task its display parts and purse.
// Names: "Task_panel_close", tabs "Task_tab_<g>", pages "Task_group_<g>", per task n
// "Task_row_<n>", "Task_icon_<n>", "info_<n>", "Slider_bar_<n>", "Rate_text_<n>",
// "get_after_text_<n>", "Task_coin_<n>", "TaskCoins_<n>" and "Get_TaskButton_<n>". Drawn from
// `order` up to `order` + 9; a coin label meant to stay bright above it needs a higher order.
mt::GameObject& buildTaskPanel(mt::World& w, Task_control& tasks, Coin_Control& coins,
                               const std::vector<HubTask>& specs, int order);

} // namespace game

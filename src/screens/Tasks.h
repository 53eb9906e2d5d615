// The task list's counters, built alike on every screen that carries the list.
#pragma once

#include "hub/HubData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mt {
class GameObject;
class World;
} // namespace mt

namespace game {

class Task_control;

// Twelve tasks in four groups of three: summons, challenges, unlocked kinds, the story.
constexpr int kTaskCount = 12;
constexpr int kTaskGroups = 4;
constexpr int kTasksPerGroup = 3;

// The list ("Task") with one task per spec ("Data_list_<n>", id = its position), data only:
// the hub's panel adds the bars and buttons. Must be built while the screen is laid out, so
// that it loads its tasks with the screen.
Task_control& buildTaskCounters(mt::World& w, const std::vector<HubTask>& specs,
                                mt::GameObject* parent = nullptr);

// Twelve tasks of target 1 for a screen that only counts: a play screen writes the counts to
// the store and never shows or pays a task, so targets and rewards do not matter there.
std::vector<HubTask> countingTaskSpecs();

} // namespace game

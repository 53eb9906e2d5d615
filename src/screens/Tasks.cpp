/*
 * Builds the task list as one object with a child per spec, linked in spec order, so a task's id
 * is also its index in Data_list.
 */
#include "screens/Tasks.h"

#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "platform/World.h"

namespace game {

Task_control& buildTaskCounters(mt::World& w, const std::vector<HubTask>& specs,
                                mt::GameObject* parent) {
    mt::GameObject& obj = w.create("Task", parent);
    auto& tasks = obj.add<Task_control>();
    for (size_t i = 0; i < specs.size(); ++i) {
        const HubTask& spec = specs[i];
        auto& task = w.create("Data_list_" + std::to_string(i), &obj).add<Task_data>();
        task.id = static_cast<int32_t>(i);
        task.type = spec.type;
        task.target = spec.target;
        // The text follows the position, not the spec: whichever spec stands at index 3 gets
        // task_info_3, so reordering specs changes their descriptions.
        task.info = "task_info_" + std::to_string(i);
        task.IsReset = spec.IsReset;
        task.TaskCoins = spec.TaskCoins;
        tasks.Data_list.push_back(&task);
    }
    return tasks;
}

std::vector<HubTask> countingTaskSpecs() {
    return std::vector<HubTask>(kTaskCount);
}

} // namespace game

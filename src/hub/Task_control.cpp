#include "hub/Task_control.h"

#include "hub/Task_data.h"
#include "platform/World.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"

namespace game {

void Task_control::awake() {
    Max_Story = storySchedule(world().store());
    Task_init();
}

void Task_control::start() {
    Story_task();
    // Counts come in as calls; there is nothing to do per frame.
    enabled = false;
}

void Task_control::Task_init() {
    for (Task_data* task : Data_list)
        if (task) task->Task_data_init();
}

void Task_control::Story_task() {
    mt::Store& store = world().store();
    Max_Story = storySchedule(store);
    for (int i = kStoryFirst; i <= kStoryLast && i < static_cast<int>(Data_list.size()); ++i) {
        Task_data* task = Data_list[static_cast<size_t>(i)];
        if (!task) continue;
        task->cur = store.getInt(key("Task", i));
        // The whole part: 3.5 means the third section's story is done, not yet the fourth's.
        if (task->cur != -1) task->cur = static_cast<int32_t>(Max_Story);
        task->save();
        task->showRate();
        task->Task_data_init();
    }
}

void Task_control::AddCurValue(int _Index) {
    if (_Index < 0 || _Index >= static_cast<int>(Data_list.size())) return;
    // The count only: the display catches up when the list is next loaded.
    if (Task_data* task = Data_list[static_cast<size_t>(_Index)]) task->addcurvalue();
}

void Task_control::remap(const mt::CloneMap& map) {
    for (Task_data*& task : Data_list)
        mt::remapRef(task, map);
}

} // namespace game

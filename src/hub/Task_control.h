// The hub's task list: the tasks' progress, their story task, and counting progress up.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace game {

class Task_data;

class Task_control : public mt::Component<Task_control> {
  public:
    std::vector<Task_data*> Data_list;
    float Max_Story = 0;

    void awake() override;
    void start() override;
    void Task_init();
    void Story_task();
    void AddCurValue(int _Index);
};

} // namespace game

// The task list of a screen: loads its tasks, lets the story set the story tasks, takes counts.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

namespace game {

class Task_data;

class Task_control : public mt::Component<Task_control> {
  public:
    // Positions 0-2 count summons, 3-5 nothing of the game's own, 6-8 unlocked kinds,
    // 9-11 the story.
    static constexpr int kStoryFirst = 9, kStoryLast = 11;

    std::vector<Task_data*> Data_list;
    float Max_Story = 0;

    void awake() override;
    void start() override;

    void Task_init();
    void Story_task();
    void AddCurValue(int _Index);

    void remap(const mt::CloneMap& map) override;
};

} // namespace game

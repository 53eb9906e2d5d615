// The monster page's calls into the star counter and the task list, all in one place.
#pragma once

namespace game {

class Star_control;
class Task_control;
class Task_data;

namespace page_links {

void mapStars(Star_control& stars);
void addCount(Task_control& tasks, int index);
void refreshTasks(Task_control& tasks);
void saveTask(Task_data& task);

} // namespace page_links

} // namespace game

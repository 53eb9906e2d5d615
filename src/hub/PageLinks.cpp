#include "hub/PageLinks.h"

namespace game::page_links {

// The star counter and the task list are not in this build yet: until they are, these calls
// reach nothing. With them, each body is the one call its name says (Map_stars_init,
// AddCurValue, Task_init, save).
void mapStars(Star_control&) {}
void addCount(Task_control&, int) {}
void refreshTasks(Task_control&) {}
void saveTask(Task_data&) {}

} // namespace game::page_links

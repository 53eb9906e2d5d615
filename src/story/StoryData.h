// One line of a story chapter, and a chapter as its lines in script order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct StoryData {
    std::string Storyimgs;
    std::string Names_info;
    std::string Story_info;
    int32_t IsSelect = 0;
    int32_t IsEnd = 0;
    std::string SelectA;
    std::string SelectB;
    int32_t A_index = 0;
    int32_t B_index = 0;

    bool choice() const { return IsSelect == 1; }
    bool ends() const { return IsEnd != 0; }
};

struct Chapter {
    std::vector<StoryData> StoryData_List;
};

} // namespace game

// The story screen: a chapter's pictures, speaker and text, its choices and the skip control.
#pragma once

#include <vector>

namespace mt {
class World;
}

namespace game {

struct LanguageData;
struct StoryLibrary;

// Tells the series of the stored language; `texts` is the language table.
void buildStoryScreen(mt::World& w, const StoryLibrary& story,
                      const std::vector<LanguageData>& texts);

} // namespace game

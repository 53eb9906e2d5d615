// The story screen: a chapter's pictures, speaker and text, its choices and the skip control.
#pragma once

namespace mt {
class World;
}

namespace game {

struct StoryScripts;

void buildStoryScreen(mt::World& w, const StoryScripts& story);

} // namespace game

// The story's chapters, read and checked once at start-up, and their pictures by name.
#pragma once

#include "platform/Behaviour.h"
#include "services/LanguageStatus.h"
#include "story/StoryData.h"

#include <functional>
#include <string>
#include <vector>

namespace mt {
struct Picture;
}

namespace game {

// The two series: B chapters 0 (the prologue) to 7 play before a stage, A chapters 1 to 7
// after it, A chapter 7 being the final judgement.
struct StoryScripts {
    std::vector<Chapter> B;
    std::vector<Chapter> A;
};

constexpr int kStorySections = 7;
// A player spares more than this many times before the final judgement to earn ending A.
constexpr int kMercyForEndingA = 5;

// The story in each display language.
struct StoryLibrary {
    StoryScripts tw, cn, en;

    const StoryScripts& series(LanguageStatus language) const;
};

// Reads B0.json ... B7.json and A1.json ... A7.json from `dir`; a chapter that `dir` lacks is
// read from `fallback` instead, when one is given. `hasPicture(name)` says whether the art
// holds a picture of that name (a line's "Storyimgs" 3 shows "story/3"). Throws
// mt::DataError naming the file, its line and the story line's index for a script that is
// malformed or cannot be played through.
StoryScripts loadStory(const std::string& dir,
                       const std::function<bool(const std::string&)>& hasPicture,
                       const std::string& fallback = "");
// The three series, each checked as a whole: traditional Chinese from `twDir`, simplified
// Chinese from `cnDir` (made from it at build time) and English from `enDir`, every chapter
// those two lack (or the whole series, without its folder) from `twDir`.
StoryLibrary loadStoryLibrary(const std::string& twDir, const std::string& cnDir,
                              const std::string& enDir,
                              const std::function<bool(const std::string&)>& hasPicture);
// One chapter file on its own, checked as loadStory checks each (its lines, pictures, jumps
// and paths); the fuzzer reads a chapter this way.
Chapter loadChapter(const std::string& path,
                    const std::function<bool(const std::string&)>& hasPicture);

class StoryDataManager : public mt::Component<StoryDataManager> {
  public:
    std::vector<Chapter> B_Chapter_list;
    std::vector<Chapter> A_Chapter_list;

    // Takes the chapters of that language's series.
    void LoadSeries(const StoryLibrary& library, LanguageStatus language);

    // The chapter of "ChapterAB" 0/1 and "Section" s, or none when the section has none.
    const Chapter* chapter(int chapterAB, int section) const;
    const mt::Picture* GetSprite(const std::string& _name) const;
};

} // namespace game

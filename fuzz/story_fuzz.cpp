// A story chapter (assets/data/story/*.json) on any text: accepted as a chapter whose choices
// stay inside it, or refused with a DataError. An accepted chapter then takes the place of the
// prologue and of the final judgement in the shipped story, for the checks of the whole story.
#include "FuzzSupport.h"

#include "platform/DataFile.h"
#include "story/StoryDataManager.h"

#include <set>

namespace {

namespace fs = std::filesystem;

// The shipped story pictures, read once: the fuzzer asks for every line.
bool hasPicture(const std::string& name) {
    static const std::set<std::string> pictures = [] {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(std::string(MONSTILE_ASSET_DIR) + "/art/story"))
            if (e.path().extension() == ".svg") names.insert("story/" + e.path().stem().string());
        return names;
    }();
    return pictures.count(name) > 0;
}

// The shipped story with one chapter's file left for the input.
fs::path storyWithout(const std::string& chapter) {
    fs::path dir = fuzz::scratch() / ("story_" + chapter);
    fs::create_directories(dir);
    for (auto& e : fs::directory_iterator(fuzz::kData + "story")) {
        fs::path link = dir / e.path().filename();
        if (e.path().stem() != chapter && !fs::exists(link)) fs::create_symlink(e.path(), link);
    }
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path prologue = storyWithout("B0"), judgement = storyWithout("A7");
    const std::string path = fuzz::inputFile(data, size, "chapter.json");
    game::Chapter chapter;
    try {
        chapter = game::loadChapter(path, hasPicture);
    } catch (const mt::DataError&) {
        return 0;
    }
    const auto& lines = chapter.StoryData_List;
    FUZZ_CHECK(!lines.empty());
    for (const game::StoryData& d : lines) {
        FUZZ_CHECK(hasPicture("story/" + d.Storyimgs));
        if (!d.choice()) continue;
        FUZZ_CHECK(d.A_index >= 0 && static_cast<size_t>(d.A_index) < lines.size());
        FUZZ_CHECK(d.B_index >= 0 && static_cast<size_t>(d.B_index) < lines.size());
    }
    const std::pair<fs::path, const char*> places[] = {{prologue, "B0.json"},
                                                       {judgement, "A7.json"}};
    for (const auto& [dir, name] : places) {
        fuzz::inputFile(data, size, name, dir);
        try {
            game::StoryScripts story = game::loadStory(dir.string(), hasPicture);
            FUZZ_CHECK(story.B.size() == 8 && story.A.size() == 7);
        } catch (const mt::DataError&) {}
    }
    return 0;
}

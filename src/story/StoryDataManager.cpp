/*
 * Reads the story's chapter files, checks them and hands out chapters by series and section.
 * script() finds and reads a file, readChapter() turns it into lines through readLine() and then
 * has checkPaths() prove that the chapter can be finished. loadStory() builds both series this way
 * and adds the checks that span chapters, and loadStoryLibrary() does so for three languages.
 * Problems found by these checks are thrown while loading, so the manager's lookups work on
 * chapters that have already passed.
 */
#include "story/StoryDataManager.h"

#include "platform/DataFile.h"
#include "platform/Picture.h"
#include "platform/World.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace game {

namespace {

using mt::RecordReader;
using nlohmann::json;

// A chapter's file, its text for positions, and a reader for line i.
struct Script {
    std::string path;
    std::string text;
    // Must stay declared after text: members are initialized in declaration order, and this
    // initializer reads text.
    mt::RecordPositions positions = mt::RecordPositions(text, "");

    RecordReader line(size_t i) const {
        return RecordReader{path, i, "story line", positions.at(i)};
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw mt::DataError(path + ": " + message);
    }
};

// Accepts one to six digits without a leading zero, so "12" passes while "", "0", "07" and
// "1234567" do not. The length limit keeps the number well inside an int when it is converted
// later.
bool decimal(const std::string& s) {
    return !s.empty() && s.size() <= 6 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           s[0] != '0';
}

StoryData readLine(const RecordReader& r, const json& rec, size_t count,
                   const std::function<bool(const std::string&)>& hasPicture) {
    if (!rec.is_object()) r.fail("a story line must be an object");
    r.checkMembers(rec, {"Storyimgs", "Names_info", "Story_info", "IsSelect", "IsEnd", "SelectA",
                         "SelectB", "A_index", "B_index"});
    StoryData d;
    d.Storyimgs = r.picture(rec, "Storyimgs", hasPicture, "story/");
    d.Names_info = r.text(rec, "Names_info", false);
    d.Story_info = r.text(rec, "Story_info", false);
    // Every number means something here: IsSelect 1 offers the choice and any other none;
    // IsEnd other than 0 ends the chapter after the line.
    d.IsSelect = r.integer(rec, "IsSelect", mt::kAnyInt32, false);
    d.IsEnd = r.integer(rec, "IsEnd", mt::kAnyInt32, false);
    d.SelectA = r.text(rec, "SelectA", false);
    d.SelectB = r.text(rec, "SelectB", false);
    // Line numbers, checked below when the line is a choice and unused otherwise.
    d.A_index = r.integer(rec, "A_index", mt::kAnyInt32, false);
    d.B_index = r.integer(rec, "B_index", mt::kAnyInt32, false);
    // The gallery keeps a place for each picture by its number.
    if (!decimal(d.Storyimgs))
        r.fail("\"Storyimgs\" must be a picture number (1, 2, 3 ...), not \"" + d.Storyimgs + "\"");
    if (!d.choice()) return d;
    for (int32_t target : {d.A_index, d.B_index})
        if (target < 0 || target >= static_cast<int32_t>(count))
            r.fail("a choice jumps to line " + std::to_string(target) + ", outside the chapter's " +
                   std::to_string(count) + " lines");
    return d;
}

// The lines that follow line i as the player goes on. A choice line is left only through its
// answers, so its end mark and its place at the chapter's end never close the chapter.
std::vector<size_t> next(const Chapter& c, size_t i) {
    const StoryData& d = c.StoryData_List[i];
    if (d.choice()) return {static_cast<size_t>(d.A_index), static_cast<size_t>(d.B_index)};
    if (d.ends() || i + 1 == c.StoryData_List.size()) return {};
    return {i + 1};
}

// Every line the player can reach must still have a way to the chapter's end.
void checkPaths(const Script& s, const Chapter& c) {
    const size_t n = c.StoryData_List.size();
    std::vector<bool> ends(n, false);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < n; ++i) {
            if (ends[i]) continue;
            auto after = next(c, i);
            bool out = after.empty() ||
                       std::any_of(after.begin(), after.end(), [&](size_t j) { return ends[j]; });
            if (out) ends[i] = grew = true;
        }
    }
    std::vector<bool> seen(n, false);
    std::vector<size_t> todo{0};
    while (!todo.empty()) {
        size_t i = todo.back();
        todo.pop_back();
        if (seen[i]) continue;
        seen[i] = true;
        if (!ends[i]) s.line(i).fail("a path through this line never reaches the chapter's end");
        for (size_t j : next(c, i))
            todo.push_back(j);
    }
}

// How many choices a player meets who always takes the merciful one.
int mercifulChoices(const Chapter& c) {
    int choices = 0;
    std::vector<bool> seen(c.StoryData_List.size(), false);
    // Stops at the chapter's end or at the first line met twice. A choice inside a loop thus
    // counts once, just as Story_Play counts mercy once for a line.
    for (size_t i = 0; !seen[i];) {
        seen[i] = true;
        choices += c.StoryData_List[i].choice();
        // A choice's first way on is the merciful answer.
        auto after = next(c, i);
        if (after.empty()) break;
        i = after.front();
    }
    return choices;
}

Chapter readChapter(const Script& s, const std::function<bool(const std::string&)>& hasPicture) {
    json doc = mt::parseDataText(s.path, s.text);
    if (!doc.is_array()) s.fail("a chapter must be a list of story lines");
    if (doc.empty()) s.fail("the chapter has no lines");
    Chapter c;
    for (size_t i = 0; i < doc.size(); ++i) {
        RecordReader r = s.line(i);
        // The count given is the whole document's, not that of the lines read so far, because a
        // choice may jump ahead.
        c.StoryData_List.push_back(
            r.guard([&] { return readLine(r, doc[i], doc.size(), hasPicture); }));
    }
    checkPaths(s, c);
    return c;
}

Script script(const std::string& dir, char series, int n, const std::string& fallback) {
    const std::string file = std::string(1, series) + std::to_string(n) + ".json";
    std::string path = dir + "/" + file;
    // The fallback replaces only an absent file; one that exists but is malformed still fails. The
    // path kept is the one really read, so errors name the right file.
    if (!fallback.empty() && !std::filesystem::exists(path)) path = fallback + "/" + file;
    return Script{path, mt::readDataText(path)};
}

} // namespace

StoryScripts loadStory(const std::string& dir,
                       const std::function<bool(const std::string&)>& hasPicture,
                       const std::string& fallback) {
    StoryScripts story;
    // B starts at section 0 and A at 1, so a B chapter's index is its section and an A chapter's
    // is one less. chapter() relies on this order.
    for (int s = 0; s <= kStorySections; ++s)
        story.B.push_back(readChapter(script(dir, 'B', s, fallback), hasPicture));
    for (int s = 1; s <= kStorySections; ++s)
        story.A.push_back(readChapter(script(dir, 'A', s, fallback), hasPicture));

    // Read once more only for its path, which a Chapter does not keep and which may lie in the
    // fallback folder.
    Script judgement = script(dir, 'A', kStorySections, fallback);
    const auto& last = story.A.back().StoryData_List;
    // Counts choice lines whether or not they can be reached. Story_Play treats any choice in this
    // chapter as the final judgement, so a second one would judge again.
    auto choices = std::count_if(last.begin(), last.end(), [](auto& d) { return d.choice(); });
    if (choices != 1)
        judgement.fail("the final judgement must hold exactly one choice line, not " +
                       std::to_string(choices));

    int merciful = 0;
    for (const Chapter& c : story.B)
        merciful += mercifulChoices(c);
    // Leaves out the last A chapter, whose choice decides the ending and adds no mercy.
    for (size_t i = 0; i + 1 < story.A.size(); ++i)
        merciful += mercifulChoices(story.A[i]);
    // Matches the test in Story_Play, which needs more than kMercyForEndingA: with 5, a story
    // offering five merciful choices is refused and one offering six passes.
    if (merciful <= kMercyForEndingA)
        throw mt::DataError(dir + ": a merciful player meets " + std::to_string(merciful) +
                            " choices before the final judgement; ending A needs " +
                            std::to_string(kMercyForEndingA + 1));
    return story;
}

StoryLibrary loadStoryLibrary(const std::string& twDir, const std::string& cnDir,
                              const std::string& enDir,
                              const std::function<bool(const std::string&)>& hasPicture) {
    StoryLibrary library;
    library.tw = loadStory(twDir, hasPicture);
    library.cn = loadStory(cnDir, hasPicture, twDir);
    library.en = loadStory(enDir, hasPicture, twDir);
    return library;
}

const StoryScripts& StoryLibrary::series(LanguageStatus language) const {
    return inLanguage(language, tw, cn, en);
}

void StoryDataManager::LoadSeries(const StoryLibrary& library, LanguageStatus language) {
    const StoryScripts& story = library.series(language);
    // The chapters are copied, so the library need not outlive this call. Pointers handed out
    // earlier by chapter() must be fetched again afterwards.
    B_Chapter_list = story.B;
    A_Chapter_list = story.A;
}

Chapter loadChapter(const std::string& path,
                    const std::function<bool(const std::string&)>& hasPicture) {
    // The checks across chapters, the single judgement choice and the mercy count, are made only
    // in loadStory().
    return readChapter(Script{path, mt::readDataText(path)}, hasPicture);
}

const Chapter* StoryDataManager::chapter(int chapterAB, int section) const {
    const auto& list = chapterAB == 1 ? A_Chapter_list : B_Chapter_list;
    // Wide enough for any stored section, the lowest too.
    int64_t at = chapterAB == 1 ? int64_t(section) - 1 : section;
    // For A, section 1 gives index 0 and section 0 gives -1, hence null. For B, section 0 is the
    // first entry and section 8 is past the eight loaded. Before LoadSeries() both lists are empty
    // and the answer is null.
    if (at < 0 || at >= static_cast<int64_t>(list.size())) return nullptr;
    return &list[static_cast<size_t>(at)];
}

const mt::Picture* StoryDataManager::GetSprite(const std::string& _name) const {
    return world().pictures().get("story/" + _name);
}

} // namespace game

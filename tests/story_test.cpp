// The story: the scripts' checks, the player (typing, taps, choices, the final judgement, the
// hand-over), the endings on the hub, the endings page, the gallery and the title screen.
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/RichText.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/StoryScreen.h"
#include "stage/Play_Score_Control.h"
#include "story/EndPage_Control.h"
#include "story/Game_End_Control.h"
#include "story/StoryDataManager.h"
#include "story/Story_Play.h"
#include "story/Title_control.h"
#include "support/Layout.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Builds one story line as the loader expects it in JSON. The speaker is fixed, and the choice
// members are left out, which the loader accepts for a line that offers no choice. isEnd goes in
// unchanged, so a case can pass a flag such as 2.
json line(const std::string& picture, const std::string& text, int isEnd = 0) {
    return {{"Storyimgs", picture}, {"Names_info", "旁白"}, {"Story_info", text}, {"IsEnd", isEnd}};
}

json choice(int a, int b) {
    json l = line("2", "要放過他嗎？");
    l["IsSelect"] = 1;
    l["SelectA"] = "放過";
    l["SelectB"] = "不放過";
    l["A_index"] = a;
    l["B_index"] = b;
    return l;
}

// A chapter with one choice: 0 the question, 1 the merciful branch (ends), 2 the harsh one.
json choiceChapter() {
    // The merciful line needs its end mark, or the telling would run on from it into the harsh
    // line below. The harsh line needs none, because the last line of a chapter closes it.
    return json::array({choice(1, 2), line("3", "放過了。", 1), line("4", "沒有放過。")});
}

// The smallest story the loader takes: six chapters with a choice before the judgement.
std::map<std::string, json> smallStory() {
    // B0 to B5 hold one choice each, B6 and B7 are plain, A1 to A6 are plain, and A7 holds the
    // judgement. That gives exactly the six choices the loader asks for before the judgement:
    // making B5 plain leaves five, and the story is refused. The fault cases below lean on this
    // layout and on the number of lines in each chapter.
    std::map<std::string, json> files;
    // Series B counts from 0 and series A from 1. In the loaded story chapter B3 is therefore
    // B[3], but chapter A7 is A[6].
    for (int s = 0; s <= 7; ++s)
        files["B" + std::to_string(s)] =
            s < 6 ? choiceChapter() : json::array({line("1", "前篇。"), line("1", "完。")});
    for (int s = 1; s <= 7; ++s)
        files["A" + std::to_string(s)] =
            s == 7 ? choiceChapter() : json::array({line("1", "後篇。"), line("1", "完。")});
    return files;
}

// Writes each chapter one line of the file per story line, so positions are predictable.
std::string writeStory(const std::map<std::string, json>& files,
                       const std::string& folder = "story_case") {
    // The folder is emptied first, so no chapter of an earlier case can stay behind and be loaded
    // with the new ones. Two calls with the same folder name replace each other; a test that needs
    // two stories at once has to pass different names.
    fs::path dir = fs::path(testing::TempDir()) / folder;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& [name, doc] : files) {
        std::ofstream out(dir / (name + ".json"));
        // A document that is no list has no story lines to lay out, so it is written as it stands.
        // The case of a chapter that is an object depends on this.
        if (!doc.is_array()) {
            out << doc.dump();
            continue;
        }
        // The bracket takes the first line of the file, so story line i stands on file line i + 2.
        // A fault in record 2 is thus expected at ":4:". An empty list still gives valid JSON, a
        // pair of brackets on two lines.
        out << "[\n";
        for (size_t i = 0; i < doc.size(); ++i)
            out << "  " << doc[i].dump() << (i + 1 < doc.size() ? ",\n" : "\n");
        out << "]\n";
    }
    return dir.string();
}

// Stands in for the art folder: every picture exists except story/99, which the case of the
// missing picture asks for. The loader adds the "story/" itself, as the scripts hold the bare
// number.
bool anyPicture(const std::string& name) {
    return name != "story/99";
}

// Gives the loader's message, or an empty string when the story loads. Only DataError is caught,
// so an exception of another type fails the calling test instead of passing for a reported fault.
std::string loadError(const std::map<std::string, json>& files) {
    try {
        game::loadStory(writeStory(files), anyPicture);
    } catch (const mt::DataError& e) {
        return e.what();
    }
    return "";
}

// Eight chapters are B0 to B7 and seven are A1 to A7. The scripts and the picture lookup are the
// shipped ones here, so a script that names a picture the game lacks fails this test.
TEST(StoryScripts, TheShippedStoryLoadsInTwoSeries) {
    game::StoryScripts story = game::loadStory(test::dataPath("story"), test::shippedPicture);
    EXPECT_EQ(story.B.size(), 8u);
    EXPECT_EQ(story.A.size(), 7u);
}

// The shape of a series: every line's picture, choice, jumps and end, without its words.
std::vector<std::string> shape(const game::StoryScripts& s) {
    // The word "chapter" opens each chapter's lines. Without it, a line moved from the end of one
    // chapter to the start of the next would leave the list unchanged.
    std::vector<std::string> out;
    for (const auto* series : {&s.B, &s.A})
        for (const game::Chapter& c : *series) {
            out.push_back("chapter");
            for (const game::StoryData& d : c.StoryData_List)
                out.push_back(d.Storyimgs + " " + std::to_string(d.IsSelect) + " " +
                              std::to_string(d.A_index) + " " + std::to_string(d.B_index) + " " +
                              std::to_string(d.IsEnd));
        }
    return out;
}

TEST(StoryScripts, TheSimplifiedSeriesIsTheTraditionalOneConvertedAtBuildTime) {
    game::StoryLibrary library = game::loadStoryLibrary(
        test::dataPath("story"), std::string(MONSTILE_GENERATED_DATA_DIR) + "/story/cn",
        test::dataPath("story/en"), test::shippedPicture);
    // Comparing shapes instead of texts lets the words differ while a lost line, a shifted jump or
    // a changed picture still fails.
    EXPECT_EQ(shape(library.cn), shape(library.tw));
    // This has to be checked apart from the shapes: a simplified chapter that was never generated
    // would be taken from the traditional series, and the shapes would then match all the same.
    ASSERT_TRUE(fs::exists(std::string(MONSTILE_GENERATED_DATA_DIR) + "/story/cn/A7.json"));
    // The prologue's first line, its speaker and a choice's answer, in mainland usage.
    const auto& tw = library.tw.B[0].StoryData_List;
    const auto& cn = library.cn.B[0].StoryData_List;
    EXPECT_NE(tw[0].Story_info.find("發光"), std::string::npos);
    EXPECT_NE(tw[0].Story_info, cn[0].Story_info);
    EXPECT_NE(cn[0].Story_info.find("发光"), std::string::npos) << cn[0].Story_info;
    EXPECT_EQ(cn[0].Names_info, "旁白");
    EXPECT_EQ(cn[12].SelectA, "放过");
}

TEST(StoryScripts, ASeriesTakesWhatItLacksFromTheTraditionalOne) {
    auto tw = smallStory();
    // English: the prologue and the judgement only; simplified Chinese: no folder at all.
    std::map<std::string, json> en = {{"B0", tw["B0"]}, {"A7", tw["A7"]}};
    // The changed texts mark the English chapters, so each case below can tell from one line which
    // series a chapter came from.
    en["B0"][1]["Story_info"] = "Spared.";
    en["A7"][0]["Story_info"] = "Will you spare him?";
    // Both folders must exist at the same time, hence the two names.
    std::string twDir = writeStory(tw, "story_tw");
    std::string enDir = writeStory(en, "story_en");
    game::StoryLibrary library = game::loadStoryLibrary(
        twDir, (fs::path(testing::TempDir()) / "story_none").string(), enDir, anyPicture);
    // chapter is the position in the loaded series, not the number in the file name: "A" with 6 is
    // A7.json. line is the zero-based story line.
    struct Case {
        game::LanguageStatus language;
        const char* series;
        int chapter;
        size_t line;
        const char* text;
    };
    // The fallback works by whole chapters. English has B0 and A7 of its own, so those give
    // English text, while B1 and A1 come from the traditional series. Simplified Chinese has no
    // folder at all and takes everything from there.
    const Case cases[] = {
        {game::LanguageStatus::en, "B", 0, 1, "Spared."},
        {game::LanguageStatus::en, "A", 6, 0, "Will you spare him?"},
        {game::LanguageStatus::en, "B", 1, 1, "放過了。"},
        {game::LanguageStatus::en, "A", 0, 0, "後篇。"},
        {game::LanguageStatus::cn, "B", 0, 1, "放過了。"},
        {game::LanguageStatus::cn, "A", 6, 0, "要放過他嗎？"},
        {game::LanguageStatus::tw, "B", 0, 1, "放過了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::LanguageName(c.language)) + " " + c.series +
                     std::to_string(c.chapter));
        const game::StoryScripts& s = library.series(c.language);
        const auto& chapters = std::string(c.series) == "B" ? s.B : s.A;
        EXPECT_EQ(chapters[static_cast<size_t>(c.chapter)].StoryData_List[c.line].Story_info,
                  c.text);
    }

    // A series is checked as a whole, its own files named.
    en["A7"][2] = choice(1, 1);
    writeStory(en, "story_en");
    try {
        game::loadStoryLibrary(twDir, twDir, enDir, anyPicture);
        FAIL() << "accepted";
    } catch (const mt::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("story_en/A7.json"), std::string::npos) << e.what();
    }
}

TEST(StoryScripts, AChapterLoadsOnItsOwnWithTheSameChecks) {
    auto files = smallStory();
    files["B1"][0]["B_index"] = 3;
    const std::string dir = writeStory(files);
    // B0 loads although B1 in the same folder is faulty: a chapter loaded by itself is judged by
    // its own file alone.
    game::Chapter c = game::loadChapter(dir + "/B0.json", anyPicture);
    ASSERT_EQ(c.StoryData_List.size(), 3u);
    EXPECT_TRUE(c.StoryData_List[0].choice());
    EXPECT_EQ(c.StoryData_List[2].Story_info, "沒有放過。");
    try {
        game::loadChapter(dir + "/B1.json", anyPicture);
        FAIL() << "accepted";
    } catch (const mt::DataError& e) {
        std::string error = e.what();
        EXPECT_NE(error.find("B1.json:2:"), std::string::npos) << error;
        EXPECT_NE(error.find("a choice jumps to line 3"), std::string::npos) << error;
    }
}

TEST(StoryScripts, AFaultyScriptStopsWithTheFileTheLineAndTheStoryLine) {
    // One fault for each case, made by change in an otherwise valid story. Both the message and
    // the place must appear in the error, so a fault that is caught but blamed on another file
    // fails as well.
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, json>&)> change;
        const char* file;
        const char* where; // ":LINE:" of the file, or "" for a fault of the whole story
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a picture that is no number", [](auto& f) { f["B2"][2]["Storyimgs"] = "four"; },
         "B2.json", ":4:", "record 2 (story line): \"Storyimgs\" must be a picture number"},
        {"a picture that does not exist", [](auto& f) { f["A3"][1]["Storyimgs"] = "99"; },
         "A3.json", ":3:",
         "\"Storyimgs\" \"99\" names no picture: the art folder has no story/99.svg or .png"},
        {"a choice that leaves its chapter", [](auto& f) { f["B1"][0]["B_index"] = 3; }, "B1.json",
         ":2:", "a choice jumps to line 3, outside the chapter's 3 lines"},
        {"a loop with no way out",
         [](auto& f) {
             f["B4"][1]["IsEnd"] = 0;
             f["B4"][1]["IsSelect"] = 1;
             f["B4"][2] = line("4", "又回來了。");
             f["B4"][1]["A_index"] = 1;
             f["B4"][1]["B_index"] = 1;
         },
         "B4.json", ":3:", "never reaches the chapter's end"},
        {"a line of the wrong shape", [](auto& f) { f["B0"][1]["IsEnd"] = "yes"; }, "B0.json",
         ":3:", "\"IsEnd\" must be a whole number"},
        {"a choice flag beyond 32 bits", [](auto& f) { f["B2"][1]["IsSelect"] = 4294967297ll; },
         "B2.json", ":3:", "\"IsSelect\" is out of range"},
        {"an end flag with a fraction", [](auto& f) { f["A1"][1]["IsEnd"] = 0.5; }, "A1.json",
         ":3:", "\"IsEnd\" must be a whole number"},
        // A choice is left only through its answers: neither an end mark nor the chapter's last
        // place closes a choice line.
        {"a choice on the last line that leads back for ever",
         [](auto& f) {
             f["B6"] = json::array({line("1", "又來了。"), choice(0, 0)});
         },
         "B6.json", ":2:", "never reaches the chapter's end"},
        {"a choice marked as an end that leads back for ever",
         [](auto& f) {
             f["B6"] = json::array({choice(0, 0), line("1", "完。")});
             f["B6"][0]["IsEnd"] = 1;
         },
         "B6.json", ":2:", "never reaches the chapter's end"},
        {"an unknown member", [](auto& f) { f["A1"][0]["Speaker"] = "x"; }, "A1.json",
         ":2:", "unknown member \"Speaker\""},
        {"an empty chapter", [](auto& f) { f["A2"] = json::array(); }, "A2.json", "",
         "the chapter has no lines"},
        {"a chapter that is no list", [](auto& f) { f["B7"] = json::object(); }, "B7.json", "",
         "must be a list of story lines"},
        {"a judgement with two choices", [](auto& f) { f["A7"][2] = choice(1, 1); }, "A7.json", "",
         "exactly one choice line, not 2"},
        {"too few choices for mercy to count", [](auto& f) { f["B5"] = f["B6"]; }, "story", "",
         "a merciful player meets 5 choices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new story for each case, so one case's damage cannot reach the next.
        auto files = smallStory();
        c.change(files);
        std::string error = loadError(files);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(c.file) + c.where), std::string::npos) << error;
    }
    // The unchanged story must load, or the errors above might come from the story itself and not
    // from the changes.
    EXPECT_EQ(loadError(smallStory()), "");

    // Files the library cannot read: a syntax error, a number beyond a double.
    for (const char* text : {"[\n  {\"Storyimgs\": \"1\",}\n]\n",
                             "[\n  {\"Storyimgs\": \"1\", \"IsEnd\": 1e400}\n]\n"}) {
        SCOPED_TRACE(text);
        // A whole valid story is written first and B3 is then replaced, so the broken file is the
        // only possible cause of the error.
        fs::path broken = fs::path(writeStory(smallStory())) / "B3.json";
        // The stream is a temporary that closes at the end of the statement, so the text is on the
        // disk before the loader opens the file.
        std::ofstream(broken) << text;
        try {
            game::loadStory(broken.parent_path().string(), anyPicture);
            ADD_FAILURE() << "accepted";
        } catch (const mt::DataError& e) {
            // Both texts have their fault on the second line, and the message must give that line
            // although the text never became a JSON document.
            EXPECT_NE(std::string(e.what()).find("B3.json:2:"), std::string::npos) << e.what();
        }
    }
}

// IsSelect 1 offers a choice and any other number none; an IsEnd other than 0 ends the chapter.
TEST(StoryScripts, EveryFlagNumberTheFormatGivesAMeaningLoads) {
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, json>&)> change;
        std::function<void(const game::Chapter&)> check;
    };
    // Returns a change that sets both flags on B6's first line. The numbers are captured by value
    // because the returned function is called long after flags has returned.
    auto flags = [](int isSelect, int isEnd) {
        return [=](std::map<std::string, json>& f) {
            f["B6"][0]["IsSelect"] = isSelect;
            f["B6"][0]["IsEnd"] = isEnd;
            // Jumps outside the chapter are never taken when the line offers no choice.
            f["B6"][0]["A_index"] = 99;
            f["B6"][0]["B_index"] = -1;
        };
    };
    // Builds the check for a line that offers no choice and ends the chapter or not, as the case
    // says.
    auto plain = [](bool ends) {
        return [=](const game::Chapter& c) {
            EXPECT_FALSE(c.StoryData_List[0].choice());
            EXPECT_EQ(c.StoryData_List[0].ends(), ends);
        };
    };
    // The flags are tried on both sides of their meaningful values and at the limits of a 32-bit
    // integer, so a test such as "greater than 0" for the end flag, or "not 0" for the choice
    // flag, would fail here.
    const std::vector<Case> cases = {
        {"an end flag of 2", flags(0, 2), plain(true)},
        {"an end flag of -1", flags(0, -1), plain(true)},
        {"the largest end flag", flags(0, INT32_MAX), plain(true)},
        {"a choice flag of 2", flags(2, 0), plain(false)},
        {"a choice flag of -1", flags(-1, 0), plain(false)},
        {"the least choice flag with an end flag of 2", flags(INT32_MIN, 2), plain(true)},
        // Mercy is counted along the way a merciful player goes, on past a choice marked as an
        // end: B0's two choices and one each in B1 to B4 make the six that ending A needs.
        {"a choice marked as an end goes on to its answer",
         [](std::map<std::string, json>& f) {
             f["B0"] = json::array(
                 {choice(1, 2), choice(3, 3), line("3", "沒有放過。"), line("4", "放過了。", 1)});
             f["B0"][0]["IsEnd"] = 1;
             f["B5"] = f["B6"];
         },
         [](const game::Chapter&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = smallStory();
        c.change(files);
        game::StoryScripts story;
        // On a failure the same story is loaded once more through loadError, so that the report
        // carries the loader's message.
        ASSERT_NO_THROW(story = game::loadStory(writeStory(files), anyPicture)) << loadError(files);
        // The check is always given B6, the chapter that flags changes. The last case changes B0
        // and B5 instead, so its check is empty and loading is the whole test.
        c.check(story.B[6]);
    }
}

TEST(RichText, APrefixKeepsItsTagsAndCountsOnlyWhatShows) {
    const std::string s = "<color=#d0342c>紅色</color>的字";
    // Four characters show, although the string holds far more bytes: the tags count for nothing,
    // and each Chinese character counts as one.
    EXPECT_EQ(mt::richTextLength(s), 4u);
    // The opening tag comes out even at length 0, so the first typed character is coloured from
    // the moment it appears.
    EXPECT_EQ(mt::richTextPrefix(s, 0), "<color=#d0342c>");
    EXPECT_EQ(mt::richTextPrefix(s, 1), "<color=#d0342c>紅");
    // By the third character the coloured part is over, so the closing tag must already be in the
    // prefix or the colour would run on.
    EXPECT_EQ(mt::richTextPrefix(s, 3), "<color=#d0342c>紅色</color>的");
    EXPECT_EQ(mt::richTextPrefix(s, 4), s);
    // "<oops>" is not a known tag, so its "<" is an ordinary character and counts as the second
    // one shown.
    EXPECT_EQ(mt::richTextPrefix("a<oops>b", 2), "a<") << "text that is no tag is typed";
}

// ---------------------------------------------------------------- the player

// Chapters for the player's cases: B1 plain, B2 with a choice, A7 the judgement.
game::StoryScripts playerStory() {
    // Built in memory without the loader, so the player can be tested on chapters far shorter than
    // a valid story, with no files on the disk.
    game::StoryScripts s;
    auto plain = [](std::vector<std::string> texts) {
        game::Chapter c;
        for (size_t i = 0; i < texts.size(); ++i) {
            game::StoryData d;
            d.Storyimgs = std::to_string(i + 1);
            d.Names_info = "噗噗";
            d.Story_info = texts[i];
            c.StoryData_List.push_back(d);
        }
        return c;
    };
    auto withChoice = [&] {
        game::Chapter c = plain({"開場。", "再一句。", "要放過他嗎？", "放過了。", "沒有放過。"});
        c.StoryData_List[2].IsSelect = 1;
        c.StoryData_List[2].A_index = 3;
        c.StoryData_List[2].B_index = 4;
        c.StoryData_List[3].IsEnd = 1;
        return c;
    };
    // In series B the section is the position, so section 2 has the choice. The coloured first
    // line of the others lets a test see whether markup is applied or typed.
    for (int i = 0; i <= 7; ++i)
        s.B.push_back(i == 2 ? withChoice()
                             : plain({"<color=#d0342c>紅色</color>的字", "第二句。"}));
    // Series A starts at section 1, so section 7, the judgement, ends up at position 6.
    for (int i = 1; i <= 7; ++i)
        s.A.push_back(i == 7 ? withChoice() : plain({"後篇。", "完。"}));
    return s;
}

using test::Area;

Area viewOf(const mt::World& w) {
    const mt::Camera& cam = w.camera();
    // orthographicSize is half the height of the view, and the width follows from the screen's
    // proportions. On a 1280 by 720 screen half the width is 16/9 of it; on 720 by 1280 it is
    // 9/16. The area is centred on the origin.
    float h = cam.orthographicSize, half = h * cam.screenSize.x / cam.screenSize.y;
    return {-half, -h, half, h};
}

// Every shown sprite of an object and of the objects under it.
void shownSprites(const mt::GameObject& obj, std::vector<const mt::GameObject*>& out) {
    // Nothing under an inactive object can be shown, so the search stops there and leaves out the
    // whole branch.
    if (!obj.activeInHierarchy()) return;
    if (obj.get<mt::Sprite>()) out.push_back(&obj);
    for (const mt::GameObject* child : obj.children())
        shownSprites(*child, out);
}

// Landscape in two shapes, upright on phones from 16:9 to 19.5:9.
struct Shape {
    const char* name;
    mt::Vec2 screen;
};
const Shape kShapes[] = {{"4:3", {1024, 768}},
                         {"16:9", {1280, 720}},
                         {"upright 16:9", {720, 1280}},
                         {"upright 390x844", {390, 844}},
                         {"upright 540x1170", {540, 1170}}};

// Drives the real story screen through a simulated game. A test calls open with the stored
// progress, lets time pass with seconds or frames, acts by taps and clicks, and then reads the
// player, the store and the log.
class StoryPlayer : public ::testing::Test {
  protected:
    // Held by pointer so that fresh can put a new game, with an empty store, in its place between
    // the cases of one test. References taken from the old game, its world or its player must not
    // be used after that.
    std::unique_ptr<test::TestGame> game_ = std::make_unique<test::TestGame>();
    test::TestGame& g() { return *game_; }
    void fresh() { game_ = std::make_unique<test::TestGame>(); }

    // Returns the log of the opening.
    std::vector<std::string> open(int chapterAB, int section,
                                  const std::map<std::string, int>& keys = {},
                                  const game::StoryScripts& scripts = playerStory()) {
        // The screen builder keeps its own copy of the scripts, since the argument may be a
        // temporary that is gone by the time the screen is built. All three languages get the same
        // scripts, so the stored language makes no difference to these tests.
        g().world().registerScreen(
            "Story", [story = game::StoryLibrary{scripts, scripts, scripts}](mt::World& w) {
                game::buildStoryScreen(w, story, test::languageTable());
            });
        // ChapterAB 0 picks series B and 1 picks series A. The values must be stored before the
        // screen opens, because that is when the chapter is chosen. keys comes last and so may
        // override them.
        g().store().setInt("ChapterAB", chapterAB);
        g().store().setInt("Section", section);
        for (auto& [k, v] : keys)
            g().store().setInt(k, v);
        g().open("Story");
        g().frames(1);
        return g().logLines();
    }
    game::Story_Play& play() { return *g().world().findObjectOfType<game::Story_Play>(); }
    std::string text() { return play().Story_text->text(); }
    bool shown(const std::string& name) { return test::shown(g().world(), name); }
    void tap() {
        g().down(0, 2);
        g().up(0, 2);
    }
    // Past the opening fade and the line's typing.
    void untilTyped() { g().seconds(game::Story_Play::kFadeSeconds + 3.1f); }
    // A tap on a line still being typed completes it, while a tap on a finished line moves on.
    // Checking isover first makes this call harmless on a finished line, so the next tap surely
    // leaves the line.
    void finishLine() {
        if (!play().isover) tap();
    }
};

TEST_F(StoryPlayer, TapsWaitForTheFirstLineThenCompleteAndAdvance) {
    open(0, 1, {{"GameStart", 1}});
    tap();
    tap();
    EXPECT_EQ(play().index, 0) << "the opening fade takes no taps";
    EXPECT_EQ(text(), "");
    EXPECT_EQ(play().Name_text->text(), "噗噗") << "the speaker's plate is never empty";
    // Halfway through the typing: past the fade, but early enough that the line is not complete.
    g().seconds(game::Story_Play::kFadeSeconds + 1.5f);
    std::string part = text();
    EXPECT_FALSE(part.empty());
    EXPECT_EQ(part.rfind("<color=#d0342c>", 0), 0u) << "the markup is applied, never typed";
    EXPECT_FALSE(play().isover);
    // The sounds so far are read and dropped here, so the count below covers the next tap alone.
    g().sounds();
    tap();
    EXPECT_EQ(text(), "<color=#d0342c>紅色</color>的字");
    EXPECT_TRUE(play().isover);
    EXPECT_TRUE(shown("point"));
    EXPECT_EQ(test::countOf(g().sounds(), "pic_click"), 1);
    // The second tap on the same line is the one that advances; the first merely finished the
    // typing.
    tap();
    EXPECT_EQ(play().index, 1);
    EXPECT_FALSE(shown("point"));
    EXPECT_EQ(play().Name_text->text(), "噗噗");
    EXPECT_EQ(g().store().getInt("Story_Altes1"), 1) << "picture 2 opens gallery entry 1";
}

TEST_F(StoryPlayer, PlaysEveryFlagNumberAsTheLoaderReadsIt) {
    auto files = smallStory();
    files["B6"] =
        json::array({line("1", "不是選擇。"), line("2", "就此結束。", 2), line("3", "不會讀到。")});
    files["B6"][0]["IsSelect"] = 2;
    game::StoryScripts story;
    ASSERT_NO_THROW(story = game::loadStory(writeStory(files), anyPicture)) << loadError(files);
    open(0, 6, {{"GameStart", 1}}, story);
    untilTyped();
    EXPECT_FALSE(shown("Choose")) << "IsSelect 2 offers no choice";
    tap();
    EXPECT_EQ(play().index, 1) << "a tap goes on from a line without a choice";
    finishLine();
    tap();
    EXPECT_TRUE(play().leaving()) << "IsEnd 2 ends the chapter";
    EXPECT_EQ(play().index, 1);
}

TEST_F(StoryPlayer, AChoiceBlocksTapsUntilAnswered) {
    struct Case {
        const char* button;
        int32_t stored;
        int index;
        int32_t storyEnd;
    };
    // The count stops at the top of its range rather than wrap round.
    const Case cases[] = {
        {"choose_a", 3, 3, 4}, {"choose_b", 3, 4, 3}, {"choose_a", INT32_MAX, 3, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.stored));
        fresh();
        open(0, 2, {{"GameStart", 1}, {"StoryEnd", c.stored}});
        untilTyped();
        finishLine();
        tap();
        finishLine();
        tap();
        ASSERT_EQ(play().index, 2);
        EXPECT_TRUE(shown("Choose")) << "the panel shows as the line starts";
        for (int i = 0; i < 4; ++i)
            tap();
        // The taps are tried both during the typing and after it. The later one matters most,
        // since on any line without a choice it would move on.
        g().seconds(3.2f);
        tap();
        EXPECT_EQ(play().index, 2) << "taps never leave a choice line";
        EXPECT_FALSE(play().leaving());
        g().click(c.button);
        EXPECT_EQ(play().index, c.index);
        EXPECT_EQ(g().store().getInt("StoryEnd"), c.storyEnd);
        EXPECT_FALSE(shown("Choose"));
    }
}

// The game closed after a choice but before the chapter's end tells the chapter again from its
// start: answering the same line again must not count its mercy twice.
TEST_F(StoryPlayer, AChapterToldAgainCountsEachChoiceOnce) {
    struct Case {
        const char* what;
        std::vector<const char*> answers; // one telling each
        int storyEnd;
    };
    // All three start from 3 and end at 4. Mercy shown in either telling counts once: a harsh
    // answer first does not bar a later mercy, and a harsh answer later does not take back the one
    // already counted.
    const std::vector<Case> cases = {
        {"spared twice", {"choose_a", "choose_a"}, 4},
        {"no mercy, then spared", {"choose_b", "choose_a"}, 4},
        {"spared, then no mercy", {"choose_a", "choose_b"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // Stored once before the tellings and not passed to open, which would set it back to 3
        // each time and hide a double count.
        g().store().setInt("StoryEnd", 3);
        for (const char* answer : c.answers) {
            open(0, 2, {{"GameStart", 1}});
            untilTyped();
            finishLine();
            tap();
            finishLine();
            tap();
            ASSERT_EQ(play().index, 2);
            g().click(answer);
        }
        EXPECT_EQ(g().store().getInt("StoryEnd"), c.storyEnd);
    }
}

TEST_F(StoryPlayer, TheFinalJudgementWeighsTheMercyShownBefore) {
    struct Case {
        int storyEnd;
        const char* button;
        int index;
        const char* earned;
    };
    const std::vector<Case> cases = {
        {6, "choose_a", 3, "Game_FinlEnd_A"},
        {5, "choose_a", 4, "Game_FinlEnd_B"},
        {9, "choose_b", 4, "Game_FinlEnd_B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storyEnd) + c.button);
        fresh();
        open(1, 7, {{"GameStart", 1}, {"StoryEnd", c.storyEnd}});
        untilTyped();
        tap();
        finishLine();
        tap();
        finishLine();
        ASSERT_EQ(play().index, 2);
        g().click(c.button);
        EXPECT_EQ(play().index, c.index);
        EXPECT_EQ(g().store().getInt(c.earned), 1);
        // The sum shows that the other ending was left at 0, so one judgement never earns both.
        EXPECT_EQ(g().store().getInt("Game_FinlEnd_A") + g().store().getInt("Game_FinlEnd_B"), 1);
        // End_Trip 1 tells the hub that there is an ending the player has not yet looked at;
        // opening the endings page sets it back to 0.
        EXPECT_EQ(g().store().getInt("End_Trip"), 1);
        EXPECT_EQ(g().store().getInt("StoryEnd"), c.storyEnd) << "the judgement counts nothing";
    }
}

TEST_F(StoryPlayer, AnEndingOnceEarnedNeverFallsBack) {
    // An ending is stored as 0 when not earned, 1 when earned and 2 once its sequence has started.
    // Writing 1 over the 2 here would make the hub play the sequence again.
    open(1, 7, {{"GameStart", 1}, {"StoryEnd", 2}, {"Game_FinlEnd_B", 2}});
    untilTyped();
    tap();
    finishLine();
    tap();
    finishLine();
    g().click("choose_b");
    EXPECT_EQ(g().store().getInt("Game_FinlEnd_B"), 2);
    EXPECT_EQ(g().store().getInt("End_Trip"), 0) << "nothing new to see";
}

TEST_F(StoryPlayer, TheHandOverRecordsHowFarTheStoryGotAndLoadsTheNextScreen) {
    struct Case {
        int chapterAB, section, gameStart;
        std::map<std::string, int> keys;
        float schedule;
        const char* screen;
    };
    // Chapter 3 records 3 in series A but 2.5 in series B, as the stage that follows is still to
    // be played. Series B then leads into a stage: Play_point names it when set, and otherwise
    // Pass_level does. Before GameStart is set, the prologue leads to the hub instead.
    const std::vector<Case> cases = {
        {0, 0, 0, {}, 0, "Main"},
        {1, 3, 1, {}, 3, "Main"},
        {0, 3, 1, {{"Play_point", 6}, {"Pass_level", 9}}, 2.5f, "Play_6"},
        {0, 3, 1, {{"Pass_level", 9}}, 2.5f, "Play_9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapterAB) + "/" + std::to_string(c.section));
        fresh();
        // A copy, because the case is constant and GameStart has to be added to its keys.
        auto keys = c.keys;
        keys["GameStart"] = c.gameStart;
        open(c.chapterAB, c.section, keys);
        // Both lines of the chapter are finished and left; the second tap past a finished line is
        // the one that closes the chapter.
        untilTyped();
        finishLine();
        tap();
        finishLine();
        tap();
        EXPECT_TRUE(play().leaving());
        // Taps while the chapter is closing must not start a second close, which would log "over"
        // twice and hand over again.
        for (int i = 0; i < 5; ++i)
            tap();
        // The close first waits and then fades out; the next screen is there only after both. The
        // 0.2 s is a margin.
        g().seconds(game::Story_Play::kCloseWait + game::Story_Play::kFadeSeconds + 0.2f);
        EXPECT_EQ(test::countOf(g().logLines(), "over"), 1) << "the chapter closes once";
        EXPECT_EQ(g().world().currentScreen(), c.screen);
        EXPECT_FLOAT_EQ(g().store().getFloat("Story_schedule"), c.schedule);
    }
}

TEST_F(StoryPlayer, ASectionOutsideTheStoryTellsNothingAndHandsOver) {
    struct Case {
        int chapterAB;
        int32_t section;
        const char* logged; // the chapter the log names
        const char* screen;
    };
    // Series A looks up section - 1. For INT32_MIN that is -2147483649, which no 32-bit integer
    // can hold, so the logged name also proves that the subtraction is done in a wider type. B8 is
    // the first position past the last chapter, B7.
    const Case cases[] = {
        {1, INT32_MIN, "A-2147483649", "Main"},
        {1, INT32_MAX, "A2147483646", "Main"},
        {1, 0, "A-1", "Main"},
        {0, INT32_MIN, "B-2147483648", "Play_9"},
        {0, 8, "B8", "Play_9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        fresh();
        auto log = open(c.chapterAB, c.section, {{"GameStart", 1}, {"Pass_level", 9}});
        EXPECT_EQ(test::countOf(log, c.logged), 1);
        // Without a chapter there is no line to show, and the player must reach the hand-over
        // without touching one.
        EXPECT_EQ(play().cur_Chapter, nullptr);
        // No tap is given: the opening fade, the wait and the closing fade follow each other by
        // themselves.
        g().seconds(game::Story_Play::kFadeSeconds + game::Story_Play::kCloseWait +
                    game::Story_Play::kFadeSeconds + 0.2f);
        EXPECT_EQ(test::countOf(g().logLines(), "over"), 1);
        EXPECT_EQ(g().world().currentScreen(), c.screen);
    }
}

TEST(StoryLanguage, EachLoadTellsTheSeriesOfTheStoredLanguageWithItsOwnButtons) {
    // A copy of the player's story whose first line in B1 names its language, so a look at that
    // line tells which series was played.
    auto told = [](const char* first) {
        game::StoryScripts s = playerStory();
        s.B[1].StoryData_List[0].Story_info = first;
        return s;
    };
    // The order is traditional, simplified, English, matching the stored languages 1, 2 and 3.
    const game::StoryLibrary library{told("繁體"), told("简体"), told("English")};
    struct Case {
        int language;
        const char* first;
        const char* spare;
        const char* skip;
    };
    const Case cases[] = {
        {1, "繁體", "放過", "跳過"},
        {2, "简体", "放过", "跳过"},
        {3, "English", "Spare", "Skip"},
    };
    // One game serves all the cases, so the language changes between two openings of the same
    // screen and must be read again at each one.
    test::TestGame g;
    g.world().registerScreen("Story", [library](mt::World& w) {
        game::buildStoryScreen(w, library, test::languageTable());
    });
    g.store().setInt("Section", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        g.store().setInt("Language", c.language);
        g.open("Story");
        g.seconds(game::Story_Play::kFadeSeconds + 0.1f);
        // Looked up anew after every opening, since the player of the previous screen does not
        // outlive it.
        auto* play = g.world().findObjectOfType<game::Story_Play>();
        // One tap completes the line, so the whole text can be compared without waiting for the
        // typing.
        g.down(0, 2);
        g.up(0, 2);
        EXPECT_EQ(play->Story_text->text(), c.first);
        auto text = [&](const char* name) {
            return g.world().find(name)->get<mt::TextLabel>()->text();
        };
        EXPECT_EQ(text("choose_a_label"), c.spare);
        EXPECT_EQ(text("Skip_button_label"), c.skip);
    }
}

// The answers stand over or beside the text box in every arrangement: the picture, and the
// speaker's face in it, stay in view.
TEST_F(StoryPlayer, TheAnswersLeaveThePictureInView) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        fresh();
        // Set before the screen opens, so that it is laid out for this shape from the start.
        g().world().camera().screenSize = shape.screen;
        open(0, 2, {{"GameStart", 1}});
        untilTyped();
        // Skip goes straight to the question, which then has to be typed to its end before the
        // marker is checked.
        g().click("Skip_button");
        ASSERT_TRUE(shown("Choose"));
        g().seconds(game::Story_Play::kTypeSeconds + 0.1f);
        EXPECT_TRUE(play().isover) << "the question is typed to its end";

        const Area picture = test::spriteArea(*g().world().find("Story_frame"));
        const Area view = viewOf(g().world());
        // The next marker stays up through a question, clear of its answers.
        ASSERT_TRUE(shown("point"));
        const Area next = test::spriteArea(*g().world().find("point"));
        std::vector<const mt::GameObject*> parts;
        shownSprites(*g().world().find("Choose"), parts);
        // Makes sure that there is something to test: with an empty list the loop below would pass
        // without checking a thing.
        ASSERT_GE(parts.size(), 2u);
        for (const mt::GameObject* part : parts) {
            EXPECT_FALSE(test::spriteArea(*part).meets(picture)) << part->name;
            EXPECT_TRUE(test::spriteArea(*part).inside(view)) << part->name;
            if (part->get<mt::Button>()) {
                EXPECT_FALSE(test::spriteArea(*part).meets(next)) << part->name;
            }
        }
    }
}

TEST_F(StoryPlayer, SkipStopsAtTheNextChoiceAndEndsAChapterWithoutOne) {
    open(0, 2, {{"GameStart", 1}});
    untilTyped();
    g().click("Skip_button");
    EXPECT_EQ(play().index, 2) << "skipped to the choice, never past it";
    EXPECT_TRUE(shown("Choose"));
    // On the choice itself Skip must do nothing, or it would be a way round the answer.
    g().click("Skip_button");
    EXPECT_EQ(play().index, 2);
    EXPECT_FALSE(play().leaving());
    g().click("choose_b");
    g().click("Skip_button");
    EXPECT_TRUE(play().leaving()) << "no choice ahead: the chapter ends";
}

// ---------------------------------------------------------------- endings on the hub

class Endings : public ::testing::Test {
  protected:
    std::unique_ptr<test::TestGame> game_ = std::make_unique<test::TestGame>();
    test::TestGame& g() { return *game_; }
    void fresh() { game_ = std::make_unique<test::TestGame>(); }

    // Opens the hub with the game already started. Any ending passed with the value 1 starts its
    // sequence at once, and the single frame is enough for it to show.
    void open(const std::map<std::string, int>& keys) {
        g().store().setInt("GameStart", 1);
        for (auto& [k, v] : keys)
            g().store().setInt(k, v);
        g().open("Main");
        g().frames(1);
    }
    bool shown(const std::string& name) { return test::shown(g().world(), name); }
    float y(const std::string& name) { return g().world().find(name)->worldPosition().y; }
    game::EndPage_Control& page() { return *g().world().findObjectOfType<game::EndPage_Control>(); }
};

TEST_F(Endings, AnEarnedEndingRisesOnceAndIsMarkedPlayedAsItStarts) {
    open({{"Game_FinlEnd_B", 1}});
    EXPECT_TRUE(shown("End_b"));
    // The mark is stored at the start and not at the end, so a game closed in the middle of the
    // sequence does not play it again.
    EXPECT_EQ(g().store().getInt("Game_FinlEnd_B"), 2);
    g().seconds(2);
    // After 2 s the picture is still below the middle of the view; after 4.1 s the sequence is
    // over and the picture hidden.
    EXPECT_LT(y("End_b"), -0.1f);
    g().seconds(2.1f);
    EXPECT_FALSE(shown("End_b"));
    for (const char* p : {"End_a", "End_c1", "End_c2", "End_c3"})
        EXPECT_FALSE(shown(p)) << p;

    // A second game with the mark already at 2 stands for the next visit to the hub.
    test::TestGame again;
    again.store().setInt("GameStart", 1);
    again.store().setInt("Game_FinlEnd_B", 2);
    again.open("Main");
    again.frames(1);
    EXPECT_FALSE(test::shown(again.world(), "End_b")) << "played once";
}

// A closing sequence covers the hub in every arrangement: a dark curtain over the whole view
// under the pictures, each picture whole in the view, nothing of the hub drawn above; the
// ending is heard, and the hub comes back once it is over.
TEST_F(Endings, AClosingSequenceCoversTheHubAndIsHeard) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        fresh();
        g().world().camera().screenSize = shape.screen;
        open({{"Game_FinlEnd_B", 1}});
        g().seconds(0.5f);
        ASSERT_TRUE(shown("End_cover"));
        const mt::World& w = g().world();
        const Area view = viewOf(w);
        mt::GameObject& cover = *w.find("End_cover");
        // The check runs this way round because the curtain has to contain the view; being larger
        // than the view is fine.
        EXPECT_TRUE(view.inside(test::spriteArea(cover)));
        EXPECT_FLOAT_EQ(cover.get<mt::Sprite>()->color.a, 1) << "opaque: nothing shows through";
        const int curtain = cover.get<mt::Sprite>()->order;
        // Everything drawn at the curtain's order or above it must belong to the endings. An
        // object on the same order counts as well, since the order alone would not keep it
        // underneath. The object's outermost parent is what decides, as parts of an ending may
        // have names of their own.
        for (auto [r, obj] : w.drawList()) {
            if (!obj->activeInHierarchy() || obj == &cover || r->order < curtain) continue;
            const mt::GameObject* root = obj;
            while (root->parent())
                root = root->parent();
            EXPECT_EQ(root->name.rfind("End_", 0), 0u) << obj->name << " drawn over the curtain";
        }
        const Area picture = test::spriteArea(*w.find("End_b"));
        // Only the size is compared, not the place: the picture is still rising and may be partly
        // below the view at this moment.
        EXPECT_LE(picture.right - picture.left, view.right - view.left + 1e-4f) << "whole";
        EXPECT_LE(picture.top - picture.bottom, view.top - view.bottom + 1e-4f) << "whole";
        // Stops 0.05 s before the sequence is due to end, when the sound must have been played
        // exactly once. The 0.2 s that follow carry it past the end.
        g().seconds(game::Game_End_Control::kRiseSeconds - 0.5f - 0.05f);
        EXPECT_EQ(test::countOf(g().sounds(), "End_sound_B"), 1);
        g().seconds(0.2f);
        EXPECT_FALSE(shown("End_cover")) << "the hub again";
    }
}

TEST_F(Endings, EndingCShowsThreePicturesInTurn) {
    open({{"Game_FinlEnd_C", 1}});
    EXPECT_TRUE(shown("End_c1"));
    EXPECT_FALSE(shown("End_c2"));
    // The pictures come in at intervals and stay: the second is there by 0.75 s and the third by
    // 1.45 s. All are gone once the sequence is over.
    g().seconds(0.75f);
    EXPECT_TRUE(shown("End_c2"));
    EXPECT_FALSE(shown("End_c3"));
    g().seconds(0.7f);
    EXPECT_TRUE(shown("End_c3"));
    g().seconds(4.1f);
    EXPECT_FALSE(shown("End_c1"));
    EXPECT_FALSE(shown("End_c3"));
}

TEST_F(Endings, TwoEndingsEarnedTogetherPlayOneAfterTheOther) {
    open({{"Game_FinlEnd_A", 1}, {"Game_FinlEnd_C", 1}});
    EXPECT_TRUE(shown("End_a"));
    EXPECT_FALSE(shown("End_c1"));
    // The second ending keeps its 1 until its own sequence starts. Marked any earlier, it would be
    // lost if the game were closed during the first.
    EXPECT_EQ(g().store().getInt("Game_FinlEnd_C"), 1) << "waits its turn";
    g().seconds(4.1f);
    EXPECT_TRUE(shown("End_c1"));
    EXPECT_FALSE(shown("End_a"));
    EXPECT_EQ(g().store().getInt("Game_FinlEnd_C"), 2);
}

TEST_F(Endings, ThePageMarksThePlayedEndingsAndTheTrophyShinesForANewOne) {
    struct Case {
        int a, b, c, trip;
        bool marked[3];
        bool trophy;
        const char* trophyArt;
    };
    // A mark, and a trophy that can be pressed, need an ending at 2; a 1 is not enough. The
    // shining art needs End_Trip as well as a played ending: the second case has End_Trip but only
    // endings at 1, and keeps the plain trophy.
    const std::vector<Case> cases = {
        {2, 0, 0, 1, {true, false, false}, true, "ending/trophy_new"},
        {1, 1, 1, 1, {false, false, false}, false, "ending/trophy"},
        {0, 2, 2, 0, {false, true, true}, true, "ending/trophy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b) + std::to_string(c.c));
        fresh();
        // Values of 1 would start their sequences, which turn them into 2 first.
        g().store().setInt("GameStart", 1);
        g().store().setInt("Game_FinlEnd_A", c.a);
        g().store().setInt("Game_FinlEnd_B", c.b);
        g().store().setInt("Game_FinlEnd_C", c.c);
        g().store().setInt("End_Trip", c.trip);
        g().open("Main");
        g().frames(1);
        game::EndPage_Control& p = page();
        // The page holds the value it read as the hub opened, so an ending stored as 1 is still 1
        // here although its sequence turns the stored value into 2.
        EXPECT_EQ(p.EndA_temp, c.a == 1 ? 1 : c.a);
        const char* comps[] = {"Comp_a", "Comp_b", "Comp_c"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g().world().find(comps[i])->activeSelf(), c.marked[i]) << comps[i];
        EXPECT_EQ(p.Trophy_button->interactable, c.trophy);
        EXPECT_EQ(p.Trophy_Image->picture(), g().world().pictures().get(c.trophyArt));
    }
}

TEST_F(Endings, ASlotShowsTheCrossedFieldWhichHoldsItsOwnEndingsArt) {
    open({{"Game_FinlEnd_A", 2}, {"End_Trip", 1}});
    game::EndPage_Control& p = page();
    // The fields are crossed twice: slot A shows End_b_pic, and End_b_pic holds the art of ending
    // A. The player therefore sees the right picture, and changing just one of the two would show
    // the wrong one.
    EXPECT_EQ(p.End_a_Image->picture(), p.End_b_pic) << "slot A takes the B field";
    EXPECT_EQ(p.End_a_Image->picture(), g().world().pictures().get("ending/end_a_pic"));
    EXPECT_TRUE(p.End_a_btn->interactable);
    EXPECT_FALSE(p.End_b_btn->interactable);
    // Opening the page counts as having seen the new ending: End_Trip is cleared and the trophy
    // goes back to its plain art.
    g().click("Trophy_button");
    EXPECT_TRUE(shown("Ending_page"));
    EXPECT_EQ(g().store().getInt("End_Trip"), 0);
    EXPECT_EQ(p.Trophy_Image->picture(), p.Trophy1);
    // Watching again starts from the page, not from a stored 1, so the value stays at 2 and the
    // hub does not play the ending by itself next time.
    g().click("End_a_btn");
    EXPECT_TRUE(shown("End_a")) << "a played ending can be watched again";
    EXPECT_EQ(g().store().getInt("Game_FinlEnd_A"), 2);
}

TEST_F(Endings, ReplayingTheFinalStageRecordsEndingCOnlyOnce) {
    // Ending C is already played. Winning stage 19 again must neither put it back to 1 nor
    // announce it through End_Trip, while the story's progress is still recorded as 8.
    g().store().setInt("Game_FinlEnd_C", 2);
    g().open("Play_19");
    g().frames(1);
    auto& score = *g().world().findObjectOfType<game::Play_Score_Control>();
    score.Win_AddCoins();
    EXPECT_EQ(g().store().getInt("Game_FinlEnd_C"), 2);
    EXPECT_EQ(g().store().getInt("End_Trip"), 0);
    EXPECT_FLOAT_EQ(g().store().getFloat("Story_schedule"), 8);
}

TEST_F(Endings, TheGalleryShowsThePicturesAlreadySeen) {
    open({{"Story_Altes0", 1}, {"Story_Altes5", 1}});
    g().click("Gallery_button");
    // Entries 0 and 5 are stored as seen; the other ten must stay hidden.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(shown("StoryImage_" + std::to_string(i)), i == 0 || i == 5) << i;
    g().logLines();
    // Entries count from 0 and pictures from 1, so entry 5 opens story/6 and logs pic_6.
    g().click("StoryImage_5");
    EXPECT_TRUE(shown("pic"));
    EXPECT_EQ(g().world().find("APi_pic")->get<mt::Sprite>()->picture(),
              g().world().pictures().get("story/6"));
    EXPECT_EQ(test::countOf(g().logLines(), "pic_6"), 1);
    g().click("pic_close");
    EXPECT_FALSE(shown("pic"));
    // Closing the enlarged picture returns to the gallery and not to the hub.
    EXPECT_TRUE(shown("Gallery_panel"));
}

// ---------------------------------------------------------------- the title

class Title : public ::testing::Test {
  protected:
    std::unique_ptr<test::TestGame> game_ = std::make_unique<test::TestGame>();
    test::TestGame& g() { return *game_; }
    void fresh() { game_ = std::make_unique<test::TestGame>(); }

    void open(const std::map<std::string, int>& keys = {}) {
        for (auto& [k, v] : keys)
            g().store().setInt(k, v);
        // 7 is a value neither choice stores, so a 0 or 1 found later must have been written by
        // the title screen.
        g().store().setInt("Limit_game", 7);
        g().open("Title");
        // Long enough for the whole introduction, whose last part, the prompt, is in at 4 s. The
        // sounds up to then are dropped.
        g().seconds(5);
        g().sounds();
    }
    game::Title_control& title() { return *g().world().findObjectOfType<game::Title_control>(); }
    void start() {
        g().down(0, 0);
        g().up(0, 0);
    }
};

TEST_F(Title, TheStartTapLeadsIntoTheStoryGame) {
    struct Case {
        std::map<std::string, int> keys;
        const char* screen;
        int chapterAB, section;
    };
    // A new player goes into the prologue, series B section 0. A player who has started goes to
    // the hub, with the stored chapter and section left as they were.
    const std::vector<Case> cases = {
        {{}, "Story", 0, 0},
        {{{"GameStart", 1}, {"ChapterAB", 1}, {"Section", 4}}, "Main", 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        fresh();
        open(c.keys);
        // A second tap while the mask is closing must not disturb the change of screen.
        start();
        start();
        g().seconds(0.5f);
        EXPECT_EQ(g().world().currentScreen(), "Title") << "the mask covers the screen first";
        g().seconds(0.6f);
        EXPECT_EQ(g().world().currentScreen(), c.screen);
        EXPECT_EQ(g().store().getInt("Limit_game"), 0);
        EXPECT_EQ(g().store().getInt("ChapterAB"), c.chapterAB);
        EXPECT_EQ(g().store().getInt("Section"), c.section);
    }
}

TEST_F(Title, AnEarnedEndingOpensTheMenuWithTheEndlessMode) {
    struct Case {
        const char* choice;
        const char* screen;
        int limit, clicks;
    };
    for (Case c : {Case{"Limit", "Play_limit", 1, 2}, Case{"Load_gmae", "Main", 0, 1}}) {
        SCOPED_TRACE(c.choice);
        fresh();
        // One ending is enough for the menu, and it need not be a new one: here ending C has
        // already been played.
        open({{"Game_FinlEnd_C", 2}, {"GameStart", 1}});
        start();
        EXPECT_TRUE(test::shown(g().world(), "Second"));
        EXPECT_FALSE(test::shown(g().world(), "First"));
        EXPECT_EQ(test::countOf(g().sounds(), "button-3"), 1);
        g().seconds(0.6f);
        g().click(c.choice);
        // The other choice, pressed while the first covers the screen, does nothing.
        g().click(std::string(c.choice) == "Limit" ? "Load_gmae" : "Limit");
        g().seconds(1.1f);
        EXPECT_EQ(g().world().currentScreen(), c.screen);
        EXPECT_EQ(g().store().getInt("Limit_game"), c.limit);
        EXPECT_EQ(test::countOf(g().sounds(), "button-3"), c.clicks);
    }
}

TEST_F(Title, ThePromptBlinksOnceTheTitleIsIn) {
    // Opened directly, since the fixture's open would let the first 5 s pass unseen.
    g().open("Title");
    auto& t = title();
    EXPECT_FLOAT_EQ(t.Mask->color.a, 1);
    // The times add up from here: 1.05 s now, then 2.05, 3.95, 5.05, 6.0 and 7.0 s.
    g().seconds(1.05f);
    EXPECT_FALSE(t.Mask->gameObject().activeSelf());
    g().seconds(1.0f);
    EXPECT_FLOAT_EQ(t.title_word->color.a, 1);
    EXPECT_LT(t.Start_word->color.a, 0.05f) << "the prompt waits for its backing";
    g().seconds(1.9f); // the backing is in at 3 s, the prompt at 4 s
    EXPECT_GT(t.Start_word->color.a, 0.95f);
    g().seconds(1.1f);
    EXPECT_GT(t.Start_word->color.a, 0.95f) << "held for 1.2 s";
    // The prompt is in at 4 s, held until 5.2 s and dimmed over 0.8 s, so it is at its lowest at
    // 6.0 s, the moment checked here. The tolerance allows for the length of a frame.
    g().seconds(0.95f);
    EXPECT_NEAR(t.Start_word->color.a, t.kBlinkDim, 0.05f) << "dimmed in 0.8 s, never gone";
    g().seconds(1.0f);
    EXPECT_GT(t.Start_word->color.a, 0.95f) << "and in again";
}

} // namespace

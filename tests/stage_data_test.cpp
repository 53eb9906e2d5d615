// The stage loader: what it refuses (with the file and record named), what it accepts, and the
// shape of the shipped stage file.
#include "platform/DataFile.h"
#include "platform/Text.h"
#include "stage/StageData.h"
#include "support/StageFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each test works in a directory of its own under the system's temporary path. Its name joins the
// process id and the running test's name, so tests run side by side in several processes do not
// meet. Inside it the file is called stages.json for most cases, and each write replaces the one
// before.
class StageFile : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("monstile_stage_data_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // The test framework runs this even after a failed ASSERT has left the test body, so the
    // directory goes in that case too. It takes whatever a case left behind, including a directory
    // standing where the file would be.
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary that ends with its statement, which flushes and closes the file
    // before the path is returned, so the loader sees the whole text. Opening truncates an older
    // file. The string is written by its length, so a zero byte inside it reaches the disk as
    // well.
    std::string write(const std::string& text) {
        std::string path = (dir / "stages.json").string();
        std::ofstream(path) << text;
        return path;
    }
    // The loader's message, or "" when the file loads.
    std::string refusal(const std::string& path) {
        try {
            // The loaded stages are dropped, because only success or refusal matters here. Just
            // mt::DataError is caught: an exception of another type leaves this helper and fails
            // the test instead of passing for a refusal.
            game::loadStages(path);
        } catch (const mt::DataError& e) {
            return e.what();
        }
        return "";
    }
};

// Where record `index` of a list written with dump(1) begins, as the loader names it: each
// record opens on a line of its own, one space in.
std::string recordAt(const std::string& text, size_t index) {
    // `index` must name a record that is in the list. A failed find returns npos, and adding one
    // wraps that to 0, so the search would start again from the top and give the wrong line.
    size_t at = 0;
    for (size_t i = 0; i <= index; ++i)
        at = text.find("\n {", at) + 1;
    return mt::cat(
        {":", std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1), ":2"});
}

// The smallest record these tests use: its eight members are enough for the loader, as the full
// list built from it loads without a message. The thresholds 1, 3 and 5 rise and stay under the 18
// steps a budget of 20 can leave, so a case that changes one member breaks one rule.
json firstStage() {
    return {{"Screen", "Play_0"},  {"Point", 0},
            {"Cur_target", 20},    {"onestar_target", 1},
            {"twostar_target", 3}, {"threestar_target", 5},
            {"MaxHP", 100},        {"next_open_level_point", 1}};
}

json secondStage() {
    json s = firstStage();
    s["Screen"] = "Play_3";
    s["Point"] = 3;
    s["next_open_level_point"] = 4;
    return s;
}

// The first stage, `second`, and a plain record for every other screen the game leads to, so a
// file holds them all: the point stages after Play_<n> and the endless mode.
json stageList(const json& second) {
    // `second` stays at index 1 whatever it holds, and the tests rely on that when they expect
    // "record 1" in a message or read stages[1] after loading. The fill-in records are appended
    // behind it.
    json list = json::array({firstStage(), second});
    auto has = [&](const std::string& screen) {
        for (const json& s : list)
            if (s["Screen"] == screen) return true;
        return false;
    };
    // With Play_3 as the second record this loop adds the other 18 of its 19 screens. Together
    // with Play_0, Play_3 and the endless record the list then holds 21 records. The check by
    // screen name matters because the loader refuses two records for one screen.
    for (int n = 1; n <= 19; ++n) {
        json s = firstStage();
        s["Screen"] = "Play_" + std::to_string(n);
        s["Point"] = n;
        // Stage 19 names its own point, since the loader refuses a record that opens a point past
        // the end of the map. For n = 18 the result is 19, and for n = 19 it is 19 again.
        s["next_open_level_point"] = std::min(n + 1, 19);
        if (!has(s["Screen"])) list.push_back(s);
    }
    json endless = firstStage();
    endless["Screen"] = "Play_limit";
    endless["Point"] = 19;
    // -2 is the lowest budget the loader takes, and the health below, 1e9, is the highest. This
    // record therefore sits at an end of both ranges in each list that is expected to load.
    endless["Cur_target"] = -2;
    endless["MaxHP"] = 1e9;
    endless["next_open_level_point"] = 0;
    if (!has("Play_limit")) list.push_back(endless);
    return list;
}

// Lists of tiles are written json::array(...): a brace list of one tile reads as that tile
// itself on some compilers and as a list of it on others.
json tile(int index, int value, bool move = true, bool combine = true) {
    // The member names are spelled as the loader reads them, "Vaule" and "CanCombie". A tile with
    // "Value" is refused as having an unknown member. "Buff" is left out on purpose: a later test
    // checks that it then reads as false.
    return {{"Index", index}, {"Vaule", value}, {"CanMove", move}, {"CanCombie", combine}};
}

TEST_F(StageFile, MalformedJsonNamesTheFileLineAndColumn) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a char pointer, because the last case has a zero byte in the
        // middle. Its literal carries the s suffix, which keeps the length. A plain C string would
        // end at that byte and the case would test only "[]".
        std::string text;
        const char* at;
    };
    const std::vector<Case> cases = {
        {"[\n {\"Screen\": \"Play_0\",\n  \"Point\": 0 oops}\n]\n", ":3:14: "},
        {"[\n {\"Screen\": \"Play_0\"}\n", ":3:1: "},
        {"[{\"Screen\": 'Play_0'}]", ":1:13: "},
        {"[\n {\"Screen\": \"Play_0\",\n  \"Screen\": \"Play_1\"}\n]\n",
         ":3:3: member \"Screen\" is given twice in one object"},
        // Names compare as the library reads them, and inside nested objects too.
        {"[\n {\"Screen\": \"Play_0\",\n  \"\\u0053creen\": \"Play_1\"}\n]\n",
         ":3:3: member \"Screen\" is given twice in one object"},
        {"[{\"Title\": \"{\", \"Tiles\": [{\"Index\": 0}, {\"Index\": 1, \"Index\": 2}]}]",
         ":1:54: member \"Index\" is given twice in one object"},
        // A number past a double's range: named where it stands, not in a text before it.
        {"[\n {\"Screen\": \"Play_0\",\n  \"MaxHP\": 1e999}\n]\n",
         ":3:12: number 1e999 is out of range"},
        {"[{\"Title\": \"1e999\", \"MaxHP\": -1e999}]", ":1:30: number -1e999 is out of range"},
        // The library would stop reading at the zero byte and take what came before it.
        {"[]\n\0{\"\\u0053\": 1, \"S\": 2}"s, ":2:1: a zero byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = write(c.text);
        std::string message = refusal(path);
        // rfind with a start of 0 can match at position 0 alone, so this asks whether the message
        // begins with the path and the place. A place named later in the message does not pass.
        EXPECT_EQ(message.rfind(path + c.at, 0), 0u) << message;
    }
}

// The library refuses numbers beyond a double as it reads them: the file still stops with the
// number's place.
TEST_F(StageFile, ANumberBeyondADoubleIsNamedWithItsPlace) {
    struct Case {
        const char* text;
        const char* at;
        const char* number;
    };
    const std::vector<Case> cases = {
        {"[\n {\"Screen\": \"Play_0\",\n  \"MaxHP\": 1e400}\n]\n", ":3:12: ", "1e400"},
        {"[{\"Screen\": \"Play_0\", \"MaxHP\": -1e400}]", ":1:32: ", "-1e400"},
        {"[{\"Level_Arr\": [\n  {\"Index\": 2, \"Vaule\": 2E+999}]}]", ":2:25: ", "2E+999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = write(c.text);
        std::string message = refusal(path);
        EXPECT_EQ(message.rfind(path + c.at, 0), 0u) << message;
        EXPECT_NE(message.find(std::string(c.number) + " is out of range"), std::string::npos)
            << message;
    }
}

// Only a regular file of a data file's size is read: a device or a pipe could be read for ever.
TEST_F(StageFile, AFileThatIsNoDataFileIsNamed) {
    struct Case {
        const char* what;
        // A function and not a ready path, so that each case makes its file when its turn comes.
        // Made all at once, the directory and the oversized file would claim the same name.
        std::function<std::string()> make;
        const char* says;
    };
    auto sized = [this](size_t bytes) {
        // The two brackets and bytes - 2 spaces make a valid empty list of exactly the wanted
        // size, so nothing but the size can be the reason for a refusal. `bytes` must be at least
        // 2, or the unsigned subtraction wraps.
        return [this, bytes] { return write(mt::cat({"[", std::string(bytes - 2, ' '), "]"})); };
    };
    const std::vector<Case> cases = {
        {"an absent file", [this] { return (dir / "absent.json").string(); }, "cannot be read"},
        {"a directory",
         [this] {
             fs::create_directory(dir / "stages.json");
             return (dir / "stages.json").string();
         },
         "is a directory, not a regular file"},
        {"a device", [] { return std::string("/dev/null"); },
         "is a character device, not a regular file"},
        {"a byte past the limit", sized(mt::kMaxDataFileBytes + 1),
         "is larger than 4 MiB, the most a data file may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory case leaves a directory named stages.json, and write() could not open a
        // file of that name over it. Clearing the name first keeps the cases independent of their
        // order.
        fs::remove_all(dir / "stages.json");
        std::string path = c.make();
        std::string message = refusal(path);
        // No line or column follows the path here, because the refusal comes before there is any
        // text to point into.
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // A file of the limit's size is read: an empty list, which lacks every stage.
    std::string full = sized(mt::kMaxDataFileBytes)();
    // Getting as far as the missing first stage proves that a file of exactly the limit was read
    // and parsed. The limit is thus inclusive, and one byte more is refused above.
    EXPECT_NE(refusal(full).find("no stage for \"Play_0\""), std::string::npos) << refusal(full);
}

TEST_F(StageFile, BadRecordsAreRefusedWithTheRecordNamed) {
    struct Case {
        const char* what;
        // Gets the second record, Play_3, and spoils it. The rest of the list stays valid, so the
        // message has to come from this one change and has to name this record.
        std::function<void(json&)> change;
        std::string fragment;
    };
    // Several cases lie one step outside a range whose end is accepted in a later test: 131072
    // against 65536 for a tile, 19 steps left against 18 for three stars. The 18 is the budget of
    // 20 less the two opening spawns.
    const std::vector<Case> cases = {
        {"cell 16", [](json& s) { s["Level_Arr"] = json::array({tile(16, 2)}); }, "names cell 16"},
        {"cell -1", [](json& s) { s["Level_Arr"] = json::array({tile(-1, 2)}); }, "names cell -1"},
        {"value 0", [](json& s) { s["Level_Arr"] = json::array({tile(4, 0)}); }, "has value 0"},
        {"value 3", [](json& s) { s["Level_Arr"] = json::array({tile(4, 3)}); }, "has value 3"},
        {"value 131072", [](json& s) { s["Level_Arr"] = json::array({tile(4, 131072)}); },
         "has value 131072"},
        {"value -3", [](json& s) { s["Level_Arr"] = json::array({tile(4, -3)}); }, "has value -3"},
        {"one = two", [](json& s) { s["twostar_target"] = 1; }, "star thresholds must rise"},
        {"two > three",
         [](json& s) {
             s["twostar_target"] = 6;
             s["threestar_target"] = 5;
         },
         "star thresholds must rise"},
        {"two = three", [](json& s) { s["threestar_target"] = 3; }, "star thresholds must rise"},
        {"two moving -2 far apart",
         [](json& s) {
             s["Level_Arr"] = json::array({tile(0, -2), tile(15, -2)});
         },
         "special tiles -2 at cells 0 and 15 could meet"},
        {"moving -2 and a locked -2 that takes merges",
         [](json& s) {
             // One tile can slide but refuses merges, the other is locked but takes them, and that
             // is enough for the pair to meet. Two locked tiles of one kind are accepted further
             // down, whatever they say about merges.
             s["Level_Arr"] = json::array({tile(6, -2, true, false), tile(9, -2, false, true)});
         },
         "special tiles -2 at cells 6 and 9 could meet"},
        {"moving -1 and a locked -1 that takes merges",
         [](json& s) {
             // The tiles are listed with the higher cell first, and the expected message says
             // cells 10 and 0. The loader names a pair in the order of the list and not in the
             // order of the board.
             s["Level_Arr"] = json::array({tile(10, -1, false, true), tile(0, -1, true, false)});
         },
         "special tiles -1 at cells 10 and 0 could meet"},
        {"unknown stage member", [](json& s) { s["Colour"] = 1; }, "unknown member \"Colour\""},
        // Each number is checked in the type the game keeps it in, against what it means.
        {"health a float cannot hold", [](json& s) { s["MaxHP"] = 1e39; },
         "\"MaxHP\" is out of range"},
        {"health a float rounds to 0", [](json& s) { s["MaxHP"] = 1e-50; },
         "\"MaxHP\" must be 1 to"},
        {"health below 1", [](json& s) { s["MaxHP"] = 0.5; }, "\"MaxHP\" must be 1 to"},
        {"no health", [](json& s) { s["MaxHP"] = 0; }, "\"MaxHP\" must be 1 to"},
        {"health beyond the endless town's", [](json& s) { s["MaxHP"] = 2e9; },
         "\"MaxHP\" must be 1 to"},
        {"health in quotes", [](json& s) { s["MaxHP"] = "100"; }, "\"MaxHP\" must be a number"},
        {"a point beyond any map", [](json& s) { s["Point"] = 100; }, "\"Point\" must be 0 to 99"},
        {"a budget past int32", [](json& s) { s["Cur_target"] = 3000000000u; },
         "\"Cur_target\" is out of range"},
        {"a budget below int32", [](json& s) { s["Cur_target"] = -3000000000ll; },
         "\"Cur_target\" is out of range"},
        {"a budget written 1e10", [](json& s) { s["Cur_target"] = 1e10; },
         "\"Cur_target\" is out of range"},
        {"a fractional budget", [](json& s) { s["Cur_target"] = 20.5; },
         "\"Cur_target\" must be a whole number"},
        {"a budget too long to count", [](json& s) { s["Cur_target"] = 10000; },
         "\"Cur_target\" must be -2 to 9999"},
        {"a threshold below 0", [](json& s) { s["onestar_target"] = -1; },
         "\"onestar_target\" must be 0 to 9999"},
        {"three stars beyond the budget", [](json& s) { s["threestar_target"] = 19; },
         "three stars need 19 steps left; at most 18 can be"},
        {"a rated stage number beyond any", [](json& s) { s["Level"] = 100; },
         "\"Level\" must be 0 to 99"},
        {"a rated stage numbered past the others",
         [](json& s) {
             // The level 40 lies inside the general range of 0 to 99, so the range check lets it
             // pass. The record has to be a rated one for the second check, which compares the
             // number with the count of rated stages, to refuse it.
             s["IsStory"] = true;
             s["Level"] = 40;
         },
         "rated stages are numbered 0 to "},
        {"a story section beyond the story", [](json& s) { s["Cur_Story"] = 8; },
         "\"Cur_Story\" must be 0 to 7"},
        {"opens a point beyond the map", [](json& s) { s["next_open_level_point"] = 20; },
         "\"next_open_level_point\" opens point 20; the map ends at point 19"},
        {"opens a point before the first", [](json& s) { s["next_open_level_point"] = -1; },
         "\"next_open_level_point\" must be 0 to 99"},
        {"a target beyond the tiles", [](json& s) { s["targetvalue"] = 131072; },
         "\"targetvalue\" must be 0 to 65536"},
        {"a title kept here", [](json& s) { s["Title"] = "第 4 關 合成挑戰"; },
         "\"Title\" lives in the language table as \"stage_title_<Point>\""},
        {"unknown tile member",
         [](json& s) {
             s["Level_Arr"] = json::array({{{"Index", 1}, {"Vaule", 2}, {"Value", 2}}});
         },
         "unknown member \"Value\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json second = secondStage();
        c.change(second);
        // The text is kept in a variable because recordAt must search the very bytes that were
        // written. The indent of 1 is what puts each record on a line of its own.
        const std::string text = stageList(second).dump(1);
        std::string path = write(text);
        std::string message = refusal(path);
        // The changes touch the second record only and leave the first at its ten lines, so each
        // of these messages has to begin with the path and ":12:2: record 1 (Play_3): ". A change
        // of firstStage's member count moves that line, and recordAt follows it.
        EXPECT_EQ(message.rfind(path + recordAt(text, 1) + ": record 1 (Play_3): ", 0), 0u)
            << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

TEST_F(StageFile, ASecondRecordForAScreenIsRefused) {
    const std::string text = json::array({firstStage(), secondStage(), firstStage()}).dump(1);
    std::string path = write(text);
    std::string message = refusal(path);
    EXPECT_EQ(message.rfind(path + recordAt(text, 2) + ": record 2 (Play_0): ", 0), 0u) << message;
    EXPECT_NE(message.find("a second record for the same screen"), std::string::npos) << message;
}

TEST_F(StageFile, EveryScreenTheGameLeadsToIsRequired) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* missing;
    };
    auto without = [](const char* screen) {
        return [screen](json& list) {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]["Screen"] == screen) list.erase(i);
        };
    };
    const std::vector<Case> cases = {
        {"no stages at all", [](json& list) { list = json::array(); }, "no stage for \"Play_0\""},
        {"no first stage", without("Play_0"), "no stage for \"Play_0\", which point 0 opens"},
        {"a stage between", without("Play_7"), "no stage for \"Play_7\", which point 7 opens"},
        {"no endless mode", without("Play_limit"),
         "no stage for \"Play_limit\", the endless mode the title opens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json list = stageList(secondStage());
        c.change(list);
        std::string path = write(list.dump(1));
        // An absent stage has no record to point at, so the message carries the path alone and
        // then names the screen and what leads to it.
        std::string message = refusal(path);
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.missing), std::string::npos) << message;
    }
    // The control for the cases above: the same list with nothing taken out loads, so each refusal
    // there comes from the one record that was removed.
    EXPECT_EQ(refusal(write(stageList(secondStage()).dump(1))), "");
}

// The map has as many points as the file has numbered stages; its last is the final point.
TEST_F(StageFile, ACampaignIsAsLongAsItsStages) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        int32_t points;
    };
    // The return type is spelled out because a lambda would otherwise return a copy, and the cases
    // that assign through the result would change nothing. The reference points into the list and
    // holds only until the list grows or shrinks.
    auto pointOf = [](json& list, int n) -> json& {
        for (json& s : list)
            if (s["Screen"] == "Play_" + std::to_string(n)) return s;
        throw std::runtime_error("no Play_" + std::to_string(n));
    };
    const std::vector<Case> cases = {
        {"as shipped", [](json&) {}, 20},
        {"one stage fewer",
         [&](json& list) {
             for (size_t i = 0; i < list.size(); ++i)
                 if (list[i]["Screen"] == "Play_19") list.erase(i);
             // With stage 19 gone the map ends at point 18. Left as it was, stage 18 would open
             // point 19 and the loader would refuse the file, so it now opens its own point as the
             // last stage does.
             pointOf(list, 18)["next_open_level_point"] = 18;
         },
         19},
        {"one stage more",
         [&](json& list) {
             // A copy of stage 19, not a reference, so that turning it into stage 20 leaves the
             // original alone and appending it to the list is sound. Stage 19 is then pointed at
             // 20, and stage 20 at itself.
             json extra = pointOf(list, 19);
             extra["Screen"] = "Play_20";
             extra["Point"] = 20;
             extra["next_open_level_point"] = 20;
             pointOf(list, 19)["next_open_level_point"] = 20;
             list.push_back(extra);
         },
         21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json list = stageList(secondStage());
        c.change(list);
        const std::string path = write(list.dump(1));
        ASSERT_EQ(refusal(path), "");
        const game::Campaign campaign = game::campaignOf(game::loadStages(path), 21);
        // Only the numbered stages count. The unchanged list holds 21 records, but the endless one
        // is no point on the map, so there are 20 points and the final one is 19.
        EXPECT_EQ(campaign.points, c.points);
        EXPECT_EQ(campaign.finalPoint(), c.points - 1);
    }
}

TEST_F(StageFile, SpecialTilesThatCanNeverMeetAreAccepted) {
    struct Case {
        const char* what;
        json tiles;
    };
    // The last three cases keep the rule from being too strict: unequal specials may both move,
    // ordinary tiles may stand at either end of their range, and a single tile needs no partner.
    const std::vector<Case> cases = {
        {"two locked -1 that refuse merges",
         json::array({tile(5, -1, false, false), tile(6, -1, false, false)})},
        {"two locked -1 that take merges",
         json::array({tile(5, -1, false, true), tile(9, -1, false, true)})},
        {"a moving -1 and a moving -2", json::array({tile(0, -1), tile(1, -2)})},
        {"the ends of the tile range", json::array({tile(2, 2), tile(3, 65536)})},
        {"one tile alone", json::array({tile(7, 4)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json second = secondStage();
        second["Level_Arr"] = c.tiles;
        std::string path = write(stageList(second).dump());
        // An ASSERT and not an EXPECT, because the lines after it load the file again outside
        // refusal(). A file that is refused would throw there and hide the message shown here.
        ASSERT_EQ(refusal(path), "");
        auto stages = game::loadStages(path);
        ASSERT_EQ(stages[1].Level_Arr.size(), c.tiles.size());
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            const game::LevelData& d = stages[1].Level_Arr[i];
            EXPECT_EQ(d.Index, c.tiles[i]["Index"].get<int>());
            EXPECT_EQ(d.Vaule, c.tiles[i]["Vaule"].get<int>());
            EXPECT_EQ(d.CanMove, c.tiles[i]["CanMove"].get<bool>());
            EXPECT_EQ(d.CanCombie, c.tiles[i]["CanCombie"].get<bool>());
            // No tile here mentions "Buff", so this fixes what the loader gives an absent member.
            EXPECT_FALSE(d.Buff);
        }
    }
}

TEST_F(StageFile, TheEndsOfEachRangeAreAccepted) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::function<void(const game::StageRecord&)> check;
    };
    // These are the accepted neighbours of refused values: health 1 against 0.5, a budget of 9999
    // against 10000, and 20.0 against 20.5, which shows that a decimal point is fine as long as
    // the number is whole. 1e9 has an exact float, so comparing it with EXPECT_EQ is sound.
    const std::vector<Case> cases = {
        {"the least health", [](json& s) { s["MaxHP"] = 1; },
         [](const game::StageRecord& s) { EXPECT_EQ(s.MaxHP, 1.0f); }},
        {"the endless town's health", [](json& s) { s["MaxHP"] = 1e9; },
         [](const game::StageRecord& s) { EXPECT_EQ(s.MaxHP, 1e9f); }},
        {"a budget written as a whole number with a point", [](json& s) { s["Cur_target"] = 20.0; },
         [](const game::StageRecord& s) { EXPECT_EQ(s.Cur_target, 20); }},
        {"the longest budget", [](json& s) { s["Cur_target"] = 9999; },
         [](const game::StageRecord& s) { EXPECT_EQ(s.Cur_target, 9999); }},
        {"three stars at the most steps that can be left",
         [](json& s) { s["threestar_target"] = 18; },
         [](const game::StageRecord& s) { EXPECT_EQ(s.threestar_target, 18); }},
        {"the last point opened", [](json& s) { s["next_open_level_point"] = 19; },
         [](const game::StageRecord& s) { EXPECT_EQ(s.next_open_level_point, 19); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json second = secondStage();
        c.change(second);
        std::string path = write(stageList(second).dump(1));
        ASSERT_EQ(refusal(path), "");
        c.check(game::loadStages(path)[1]);
    }
}

// ---------------------------------------------------------------- the shipped file

TEST(ShippedStages, HoldEveryPlayScreenWithTheIntendedProgression) {
    std::vector<game::StageRecord> stages = game::loadStages(test::stagesPath());
    // The map stores pointers into `stages`, so that vector must outlive it and must not grow. Two
    // records for one screen cannot hide behind each other here, because the loader refuses them.
    std::map<std::string, const game::StageRecord*> byScreen;
    for (auto& s : stages)
        byScreen[s.Screen] = &s;
    std::set<std::string> want = {"Play_limit"};
    for (int n = 0; n <= 19; ++n)
        want.insert("Play_" + std::to_string(n));
    std::set<std::string> have;
    for (auto& [name, s] : byScreen)
        have.insert(name);
    // Comparing whole sets fails for a screen too many as well as for one too few, and the output
    // then names both sides.
    EXPECT_EQ(have, want);

    // The rated stages and the story section that follows each.
    const std::map<int, std::pair<int, int>> rated = {{2, {0, 1}},  {4, {1, 2}},  {6, {2, 3}},
                                                      {8, {3, 4}},  {10, {4, 5}}, {12, {5, 6}},
                                                      {14, {6, 7}}, {16, {7, 7}}, {18, {8, 7}}};
    for (int n = 0; n <= 19; ++n) {
        SCOPED_TRACE(n);
        auto it = byScreen.find("Play_" + std::to_string(n));
        ASSERT_NE(it, byScreen.end());
        const game::StageRecord& s = *it->second;
        EXPECT_EQ(s.Point, n);
        // Opening point 19 marks the final stage's victory; the final stage itself opens
        // through the star total (21 or more), so the stage before it opens no new point.
        EXPECT_EQ(s.next_open_level_point, n < 18 ? n + 1 : n == 18 ? 18 : 19);
        auto r = rated.find(n);
        // Rated stages are the even ones from 2 to 18, and this fails both when one loses its
        // rating and when another gains one. Levels run in order from 0. The story section is one
        // higher, until it stops at 7: stage 14 has level 6 and section 7, stage 18 has level 8
        // and still section 7.
        EXPECT_EQ(s.IsStory, r != rated.end());
        if (r != rated.end()) {
            EXPECT_EQ(s.Level, r->second.first);
            EXPECT_EQ(s.Cur_Story, r->second.second);
        }
    }
}

} // namespace

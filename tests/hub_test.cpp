// The hub: its data file's checks, the level map by frontier, clouds, the way a point leads
// on, the star total and badges, and the hub's own habits (the endless flag, drags, Escape).
#include "hub/HubData.h"
#include "hub/Level_all_control.h"
#include "hub/MapScroll.h"
#include "hub/Star_control.h"
#include "hub/Stars_Tower.h"
#include "hub/level_cloud.h"
#include "hub/level_point.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Portrait.h"
#include "stage/StageData.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

using nlohmann::json;

// Tries the hub from two sides: its data files are altered and loaded to see which error comes
// out, and whole games are opened on the "Main" screen and played by clicks, drags and keys. The
// data tests go from variant() through a temporary file to loadError(), and lineOf() works out
// where the error must point. The screen tests write their progress to the store first and open
// the screen afterwards, then move time on by frames or seconds before looking at objects. The
// cloud test needs no game: it rasters the pictures and samples their alpha against the points.
std::string hubPath() {
    return test::dataPath("hub.json");
}

// ---------------------------------------------------------------- the data file

std::string writeTemp(const std::string& text) {
    // There is one file name for every case, so each call overwrites the last, and a path returned
    // earlier then leads to the new text. The error checks search for "hub_case.json", so the name
    // must match theirs.
    std::string path = testing::TempDir() + "hub_case.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path goes back to a loader.
    std::ofstream(path) << text;
    return path;
}

// The hub read and checked against the shipped stages, as the game starts.
std::string loadError(const std::string& text) {
    // The loading of the hub, of the stages and the check between them all run inside the try, so
    // an error from any of them is returned. Another type of exception is not caught and fails the
    // test that called.
    try {
        const std::string path = writeTemp(text);
        game::checkHubAgainstStages(path, game::loadHub(path, test::shippedPicture),
                                    game::loadStages(test::stagesPath()));
    } catch (const mt::DataError& e) {
        return e.what();
    }
    // An accepted file gives an empty text, in which no expected message can be found, so a case
    // that wrongly loads fails in the caller.
    return "";
}

// The shipped file with one change, written one record a line as the shipped one is.
std::string variant(const std::function<void(json&)>& change) {
    // The shipped file is parsed anew for each call, so one case's change never reaches the next.
    json doc = json::parse(mt::readDataText(hubPath()));
    change(doc);
    std::string out = "{\n";
    bool firstList = true;
    // The library keeps an object's members sorted by name, so the lists come out in that order
    // and not as the shipped file has them. Line numbers must therefore be worked out from the
    // text returned here, as lineOf() does.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string name = std::string(firstList ? "" : ",\n") + "  \"" + it.key() + "\": ";
        firstList = false;
        // A single value such as "final_stars" stays on one line with its name; only lists are
        // spread over lines.
        if (!it->is_array()) {
            out += name + it->dump();
            continue;
        }
        out += name + "[\n";
        // Four spaces put each record's opening brace in column 5, the column lineOf() expects.
        // dump() without an indent keeps the whole record on one line, whatever it holds.
        for (size_t i = 0; i < it->size(); ++i)
            out += "    " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
        out += "  ]";
    }
    return out + "\n}\n";
}

TEST(HubData, TheShippedFileLoadsAndMatchesTheStages) {
    game::HubData hub = game::loadHub(hubPath(), test::shippedPicture);
    EXPECT_EQ(hub.points.size(), 20u);
    EXPECT_EQ(hub.kinds.size(), 16u);
    EXPECT_EQ(hub.tasks.size(), 12u);
    EXPECT_LE(hub.clouds.size(), 7u);
    EXPECT_EQ(hub.kinds[0].M_Stars, 0);
    EXPECT_EQ(hub.kinds[1].M_Stars, 0);
    EXPECT_NO_THROW(
        game::checkHubAgainstStages(hubPath(), hub, game::loadStages(test::stagesPath())));
}

// "LINE:5:" of record `index` in `list` of a file written by variant(): one record a line.
std::string lineOf(const std::string& text, const std::string& list, size_t index) {
    // Records are dumped with no space after a colon, so this pattern, which has one, matches a
    // list's own heading and not a member of the same name inside a record.
    size_t at = text.find("\"" + list + "\": [");
    for (size_t i = 0; i <= index; ++i)
        at = text.find('\n', at) + 1;
    return ":" + std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1) + ":5:";
}

// Each case changes one thing in an otherwise valid file, so the message found must come from that
// change. The record's own text and its line are checked apart, since a right message with a wrong
// position would mislead whoever edits the file.
TEST(HubData, AMalformedRecordStopsWithTheFileThePositionAndTheRecord) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
        const char* list; // where the record stands, or nullptr when none is named
        size_t index;
    };
    // Many values sit just past a limit: nine ratings of three give 27 stars, so 28 is one too
    // many, and 1000001 is one over the bound for coins. Others fit a double but not the narrower
    // type: 1e39 is above the largest float, about 3.4e38, 1e-50 becomes 0 as a float, and
    // 3000000000 is above int32's 2147483647.
    const std::vector<Case> cases = {
        {"a point too few", [](json& d) { d["points"].erase(19); }, "\"points\" holds 19", nullptr,
         0},
        {"no total for the final point", [](json& d) { d.erase("final_stars"); },
         "\"final_stars\" must be the star total", nullptr, 0},
        {"a final total the rated stages cannot give", [](json& d) { d["final_stars"] = 28; },
         "\"final_stars\" is 28; the rated stages give 27 at most", nullptr, 0},
        {"a kind waiting past every star", [](json& d) { d["kinds"][5]["M_Stars"] = 28; },
         "kinds 5): \"M_Stars\" is a star total, 0 to 27", "kinds", 5},
        {"an unknown member", [](json& d) { d["kinds"][3]["Colour"] = 1; },
         "kinds 3): unknown member \"Colour\"", "kinds", 3},
        {"a story section beyond the story", [](json& d) { d["points"][4]["StoryIndex"] = 9; },
         "points 4): \"StoryIndex\"", "points", 4},
        {"a recounted task that restarts", [](json& d) { d["tasks"][7]["IsReset"] = true; },
         "tasks 7): tasks 6 to 11", "tasks", 7},
        {"a task with no target", [](json& d) { d["tasks"][0]["target"] = 0; },
         "tasks 0): \"target\" must be above 0", "tasks", 0},
        {"a band that runs backwards", [](json& d) { d["ranks"][1]["to"] = 10; },
         "ranks 1): a band runs", "ranks", 1},
        {"a cloud the map lacks", [](json& d) { d["points"][2]["cloud"] = 7; },
         "points 2): \"cloud\" names a cloud", "points", 2},
        {"a number too large for the map", [](json& d) { d["clouds"][0]["x"] = 1e39; },
         "clouds 0): \"x\" is out of range", "clouds", 0},
        {"a cloud's scale that a float makes 0", [](json& d) { d["clouds"][1]["scale"] = 1e-50; },
         "clouds 1): \"scale\" must be above 0", "clouds", 1},
        {"a point beyond the map's end", [](json& d) { d["points"][5]["x"] = 41; },
         "points 5): \"x\" must be 0 to 40.02", "points", 5},
        {"a point above the map", [](json& d) { d["points"][6]["y"] = 5.5; },
         "points 6): \"y\" must be -5 to 5", "points", 6},
        {"a task of no kind", [](json& d) { d["tasks"][2]["type"] = 4; },
         "tasks 2): \"type\" must be 0 to 3", "tasks", 2},
        {"a task paying past its bound", [](json& d) { d["tasks"][3]["TaskCoins"] = 1000001; },
         "tasks 3): \"TaskCoins\" must be 0 to 1000000", "tasks", 3},
        {"a task target past int32", [](json& d) { d["tasks"][4]["target"] = 3000000000u; },
         "tasks 4): \"target\" is out of range", "tasks", 4},
        {"a picture that is not a text", [](json& d) { d["clouds"][1]["picture"] = 5; },
         "clouds 1): \"picture\" must be a text", "clouds", 1},
        // Words live in the language table: a record that still carries them says where to.
        {"a kind's name kept here", [](json& d) { d["kinds"][2]["Name"] = "蘑菇小鬼"; },
         "kinds 2): \"Name\" lives in the language table as \"kind_name_2\"", "kinds", 2},
        {"a task's words kept here", [](json& d) { d["tasks"][5]["info"] = "升級魔物 50 次"; },
         "tasks 5): \"info\" lives in the language table as \"task_info_5\"", "tasks", 5},
        {"a rank's name kept here", [](json& d) { d["ranks"][3]["name"] = "傳說"; },
         "ranks 3): \"name\" lives in the language table as \"rank_3\"", "ranks", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is kept because lineOf() must count lines in the same text that was loaded.
        std::string text = variant(c.change);
        std::string error = loadError(text);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // When no record is named the position is left open: a colon straight after the file name
        // is enough.
        std::string where = c.list ? lineOf(text, c.list, c.index) : ":";
        EXPECT_NE(error.find("hub_case.json" + where), std::string::npos) << error;
    }
    // Broken syntax on the first line must be reported with a line number too, though no record
    // has been read yet.
    EXPECT_NE(loadError("{\"points\": [}").find("hub_case.json:1:"), std::string::npos);
}

// The member is first given a text that is then swapped for the number in the written file,
// because a json value holds a double and cannot carry 1e400 through dump().
TEST(HubData, ANumberBeyondADoubleStopsWithItsPlace) {
    std::string text = variant([](json& d) { d["clouds"][2]["scale"] = "far too large"; });
    // 15 is the length of the marker with its two quotes, so the number stands bare in the file.
    text.replace(text.find("\"far too large\""), 15, "1e400");
    std::string error = loadError(text);
    std::string line = lineOf(text, "clouds", 2);
    // Drops the closing "5:" and keeps the line, so ":46:5:" becomes ":46:" and any column
    // matches.
    line.resize(line.size() - 2); // the number stands further along its record's line
    EXPECT_NE(error.find("hub_case.json" + line), std::string::npos) << error;
    EXPECT_NE(error.find("1e400 is out of range"), std::string::npos) << error;

    // The check against the stages reads the file again.
    game::HubData hub = game::loadHub(hubPath(), test::shippedPicture);
    // The hub passed in is the valid one, so the exception has to come from the bad text and not
    // from the loaded records.
    EXPECT_THROW(game::checkHubAgainstStages(writeTemp("{\"points\": [1e400]}"), hub,
                                             game::loadStages(test::stagesPath())),
                 mt::DataError);
}

TEST(HubData, AStoryPointMustTellItsStagesOwnSection) {
    game::HubData hub = game::loadHub(hubPath(), test::shippedPicture);
    // The change is made in memory after loading, so loadHub() has already accepted the record and
    // only the comparison with the stages can refuse it.
    hub.points[4].StoryIndex = 3; // Play_4 is followed by section 2
    try {
        game::checkHubAgainstStages(hubPath(), hub, game::loadStages(test::stagesPath()));
        // FAIL() records the failure and returns from the test; with the usual settings it throws
        // nothing, so the catch below cannot swallow it.
        FAIL() << "accepted";
    } catch (const mt::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("points 4): tells story section 3"), std::string::npos)
            << e.what();
    }
}

// The upright map's file: one position for each point and each cloud of the hub, on the map.
TEST(HubData, TheUprightMapNeedsAPlaceOnTheMapForEveryPointAndCloud) {
    game::HubData hub = game::loadHub(hubPath(), test::shippedPicture);
    // Fills the upright part of a hub that is already loaded, so loadHub() must come first: the
    // number of places is held against the hub's own points and clouds.
    game::loadUprightMap(test::dataPath("hub_upright.json"), hub);
    ASSERT_EQ(hub.upright.points.size(), hub.points.size());
    ASSERT_EQ(hub.upright.clouds.size(), hub.clouds.size());
    // The upright places come from their own file, but the look of each cloud must agree with the
    // landscape hub, or the two layouts would show different pictures.
    EXPECT_EQ(hub.upright.clouds[1].picture, hub.clouds[1].picture) << "a cloud keeps its look";
    json shipped = json::parse(mt::readDataText(test::dataPath("hub_upright.json")));
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* says;
    };
    // The shipped lists hold 20 points and 7 clouds, so one erased gives 19 and one added gives 8.
    // The other cases put a place off the map or add a name the reader does not know.
    const Case cases[] = {
        {"a point too few", [](json& d) { d["points"].erase(0); }, "\"points\" holds 19 records"},
        {"a cloud too many", [](json& d) { d["clouds"].push_back(d["clouds"][0]); },
         "\"clouds\" holds 8 records"},
        {"a point off the side", [](json& d) { d["points"][3]["x"] = 9; }, "points 3"},
        {"a cloud below the map", [](json& d) { d["clouds"][2]["y"] = -1; }, "clouds 2"},
        {"an unknown member", [](json& d) { d["points"][0]["z"] = 1; }, "points 0"},
        {"another list", [](json& d) { d["kinds"] = json::array(); }, "unknown member \"kinds\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = shipped;
        c.change(doc);
        // Loading writes into the hub it is given, so each case gets a copy and a load that stops
        // halfway leaves nothing behind for the next one.
        game::HubData again = hub;
        // Stays empty if the changed file is accepted, and then both searches below fail.
        std::string error;
        try {
            game::loadUprightMap(writeTemp(doc.dump(1)), again);
        } catch (const mt::DataError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("hub_case.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------- the clouds' cover

// A cloud's picture rastered as the map draws it (100 pixels a unit): its alpha at a place on
// the map, for a cloud standing where the data puts it.
class CloudPicture {
  public:
    // Leaves early whenever a step fails, which keeps alpha_ empty; loaded() has to be asked
    // before alphaAt() means anything, because a picture that failed to load reads as clear
    // everywhere.
    explicit CloudPicture(const std::string& name) {
        const std::string file = std::string(MONSTILE_ASSET_DIR) + "/art/" + name + ".svg";
        mt::Log log;
        mt::PictureLibrary pictures(MONSTILE_ASSET_DIR, log);
        // The library is used only for the picture's size in map units. It lives as long as this
        // constructor, so the size is taken here and the pointer is not kept.
        const mt::Picture* picture = pictures.get(name);
        if (!picture) return;
        // At 100 pixels a unit, a picture 4.2 units wide is rastered 420 pixels wide. alphaAt()
        // uses the same 100, so the two must change together.
        w_ = static_cast<int>(std::lround(picture->nativeSize.x * 100));
        h_ = static_cast<int>(std::lround(picture->nativeSize.y * 100));
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w_, h_) : nullptr;
        // The SVG loader does not close the stream it is given, so it is closed here, whether or
        // not an image came out.
        if (rw) SDL_RWclose(rw);
        if (!raw) return;
        // In this format the bytes of a pixel lie in the order red, green, blue, alpha on every
        // platform, so the alpha can be read at offset 3 below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!rgba) return;
        // Rows of the surface may be padded, so reading steps by pitch, while alpha_ is packed at
        // w_ bytes a row.
        alpha_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                alpha_[static_cast<size_t>(y * w_ + x)] =
                    static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
        SDL_FreeSurface(rgba);
    }
    bool loaded() const { return !alpha_.empty(); }
    // Turns a place on the map into a pixel: the distance from the cloud's middle, with its scale
    // taken out, times 100, counted from the picture's middle. For a picture 400 pixels wide at x
    // 10 with scale 2, x 11 gives 0.5 * 100 + 200, pixel 250.
    float alphaAt(const game::HubCloud& c, float x, float y) const {
        // Rounds down and not towards zero: a place just left of the picture, at -0.3, becomes -1
        // and counts as outside, where a plain cast would give column 0.
        int px = static_cast<int>(std::floor((x - c.x) / c.scale * 100 + w_ / 2.0f));
        // The difference is taken the other way round than for x, because y grows upwards on the
        // map and rows are counted downwards.
        int py = static_cast<int>(std::floor((c.y - y) / c.scale * 100 + h_ / 2.0f));
        // Outside its picture a cloud covers nothing.
        if (px < 0 || py < 0 || px >= w_ || py >= h_) return 0;
        return alpha_[static_cast<size_t>(py * w_ + px)] / 255.0f;
    }

  private:
    int w_ = 0, h_ = 0;
    // One byte of alpha a pixel, row after row from the top; empty means the picture did not load.
    std::vector<Uint8> alpha_;
};

// Points on a point's stone: its middle, and rings out to `radius`, and its shadow below.
std::vector<mt::Vec2> stoneSamples(mt::Vec2 at, float radius) {
    // Gives 98 places: the two middles, then 24 on each of two rings for the stone and as many for
    // its shadow, which lies 0.09 below.
    std::vector<mt::Vec2> out{at, {at.x, at.y - 0.09f}};
    for (float r : {radius * 0.5f, radius})
        for (int k = 0; k < 24; ++k) {
            // 6.2832 is a full turn in radians, so neighbouring places on a ring are 15 degrees
            // apart.
            float a = static_cast<float>(k) * 6.2832f / 24;
            out.push_back({at.x + r * std::cos(a), at.y + r * std::sin(a)});
            out.push_back({at.x + r * std::cos(a), at.y - 0.09f + r * std::sin(a)});
        }
    return out;
}

// Cloud c clears at frontier 3c. While it stands it hides the stones of the points it stands
// for (3c to 3c + 2) whole, and not a rim of a point already open: the current one or one passed.
TEST(HubMap, EveryCloudHidesItsLockedPointsWholeAndTouchesNoOpenOne) {
    game::HubData hub = game::loadHub(hubPath(), test::shippedPicture);
    game::loadUprightMap(test::dataPath("hub_upright.json"), hub);
    // Clouds may share a picture, so each one is rastered once and looked up by name.
    std::map<std::string, CloudPicture> pictures;
    for (const game::HubCloud& c : hub.clouds)
        if (!pictures.count(c.picture)) pictures.emplace(c.picture, CloudPicture(c.picture));
    // Stops here if a picture is missing: with an alpha of 0 everywhere, the check that no open
    // point is touched would pass for nothing.
    for (auto& [name, picture] : pictures)
        ASSERT_TRUE(picture.loaded()) << name;
    struct Shape {
        const char* name;
        std::vector<mt::Vec2> points;
        std::vector<game::HubCloud> clouds;
    };
    std::vector<mt::Vec2> landscape;
    for (const game::HubPoint& p : hub.points)
        landscape.push_back({p.x, p.y});
    const Shape shapes[] = {{"landscape", landscape, hub.clouds},
                            {"upright", hub.upright.points, hub.upright.clouds}};
    // The ring that must stay free is wider than the stone that must be hidden, so an open point
    // keeps a small margin around it.
    constexpr float kStone = 0.52f, kOpenRing = 0.56f;
    for (const Shape& shape : shapes) {
        // The most that the clouds from `first` on cover at a place.
        auto cover = [&](size_t first, mt::Vec2 at) {
            // Takes the strongest single cloud and does not add them up, so two half-clear clouds
            // do not pass as a full cover.
            float most = 0;
            for (size_t c = first; c < shape.clouds.size(); ++c)
                most = std::max(
                    most,
                    pictures.at(shape.clouds[c].picture).alphaAt(shape.clouds[c], at.x, at.y));
            return most;
        };
        for (size_t i = 0; i < shape.points.size(); ++i) {
            SCOPED_TRACE(std::string(shape.name) + " point " + std::to_string(i));
            // Cloud i / 3 is the last that has cleared once point i is reached. For point 7 that
            // is cloud 2, which clears at frontier 6: until then clouds 2 and later stand and must
            // hide it, and from frontier 7 only clouds 3 and later can, so they must not touch it.
            // For points 18 and 19 no later cloud is left and the cover is 0.
            const size_t own = i / 3;
            // Each starts at its best value, so one bare spot is enough to lower the first and one
            // covered spot to raise the second.
            float hidden = 1, touched = 0;
            for (mt::Vec2 at : stoneSamples(shape.points[i], kStone))
                hidden = std::min(hidden, cover(own, at));
            for (mt::Vec2 at : stoneSamples(shape.points[i], kOpenRing))
                touched = std::max(touched, cover(own + 1, at));
            // The small allowances leave room for soft edges and rounding in the raster; neither
            // test asks for exactly 1 or 0.
            EXPECT_GE(hidden, 0.98f) << "its stone shows before its cloud clears";
            EXPECT_LE(touched, 0.02f) << "a later cloud lies over it once it is open";
        }
    }
}

// ---------------------------------------------------------------- the map

class Hub : public ::testing::Test {
  protected:
    test::TestGame g;

    // The keys are stored before the screen opens, because the hub lays itself out from them on
    // loading. The story progress is written on every call, so a value for it among the keys would
    // be replaced by the argument.
    void open(const std::map<std::string, int>& keys = {}, float storySchedule = 0) {
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        g.store().setFloat("Story_schedule", storySchedule);
        g.open("Main");
        g.frames(2);
        g.logLines();
    }
    // Looked up on each call and dereferenced at once, so open() must have run before it, and
    // before point() and text() too.
    game::Level_all_control& map() {
        return *g.world().findObjectOfType<game::Level_all_control>();
    }
    game::level_point& point(int i) { return *map().points[static_cast<size_t>(i)]; }
    bool shown(const std::string& name) { return test::shown(g.world(), name); }
    std::string text(const std::string& name) {
        return g.world().find(name)->get<mt::TextLabel>()->text();
    }
};

TEST_F(Hub, AFreshStoreShowsTheFirstPointCurrentAndClearsTheFirstCloud) {
    open();
    EXPECT_TRUE(shown("points_0"));
    EXPECT_EQ(point(0).circle->picture(), point(0).big_circle);
    for (int i = 1; i < 20; ++i)
        EXPECT_FALSE(shown("points_" + std::to_string(i))) << i;
    mt::Vec3 hero = map().herowalk->worldPosition(), at = point(0).gameObject().worldPosition();
    EXPECT_NEAR(hero.x, at.x, 1e-4);
    // The walking figure stands 0.83 above the middle of the current point, not on it.
    EXPECT_NEAR(hero.y, at.y + 0.83f, 1e-4);
    EXPECT_EQ(g.store().getInt("cloud_IsFirst_0"), 1) << "written as the fade starts";
    g.seconds(1.5f);
    EXPECT_TRUE(shown("clouds_arr_0")) << "the fade takes three seconds";
    // 1.5 and 1.6 seconds together pass the three that the fade takes, while the first look falls
    // in the middle of it.
    g.seconds(1.6f);
    EXPECT_FALSE(shown("clouds_arr_0"));
    // Cloud 1 clears at frontier 3 at the earliest, so with frontier 0 the other six stay.
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(shown("clouds_arr_" + std::to_string(i))) << i;
}

// The whole picture thins at once and keeps its white: never a grey shape on its way out.
TEST_F(Hub, AClearingCloudDissolvesAsOnePicture) {
    open({{"GameStart", 1}});
    const mt::Sprite& cloud = *g.world().find("clouds_arr_0")->get<mt::Sprite>();
    // The next cloud is not fading at this frontier, so its colour shows what the untouched white
    // looks like.
    const mt::Color laid = g.world().find("clouds_arr_1")->get<mt::Sprite>()->color;
    float last = 1;
    // Five steps of half a second end at 2.5 seconds, still inside the fade; the 0.6 after the
    // loop carries it past three.
    for (int step = 0; step < 5; ++step) {
        g.seconds(0.5f);
        ASSERT_TRUE(shown("clouds_arr_0"));
        EXPECT_EQ(cloud.color.r, laid.r);
        EXPECT_EQ(cloud.color.g, laid.g);
        EXPECT_EQ(cloud.color.b, laid.b);
        EXPECT_LT(cloud.color.a, last) << "it thins all the way";
        last = cloud.color.a;
    }
    g.seconds(0.6f);
    EXPECT_FALSE(shown("clouds_arr_0"));
}

// Presses while the cloud is still drawn over the point, so a cloud that caught the click would
// leave the screen on "Main".
TEST_F(Hub, AFadingCloudLetsThePointBeneathItBePressed) {
    open({{"GameStart", 1}});
    ASSERT_TRUE(shown("clouds_arr_0")) << "still fading";
    g.click("points_0");
    EXPECT_EQ(g.world().currentScreen(), "Play_0");
}

TEST_F(Hub, TheFrontierLaysOutPointsCloudsAndTheFinalArea) {
    struct Case {
        int frontier;
        int clearedClouds;
        bool finalArea, gate;
    };
    // Cloud c clears at 3c, so frontier / 3 + 1 clouds are gone: 5 gives 2, 6 gives 3, and 18 and
    // 19 give all 7. The gate belongs to frontier 18 with too few stars; at 19 the final area
    // takes its place.
    for (Case c : {Case{5, 2, false, false}, Case{6, 3, false, false}, Case{18, 7, false, true},
                   Case{19, 7, true, false}}) {
        SCOPED_TRACE(c.frontier);
        test::TestGame fresh;
        fresh.store().setInt("Pass_level", c.frontier);
        // Five ratings of three and one of two make 17, short of the 21 the gate asks for, so its
        // text must show both numbers.
        for (int n = 0; n < 6; ++n)
            fresh.store().setInt("Stars_" + std::to_string(n), n < 5 ? 3 : 2); // 17
        fresh.open("Main");
        // Longer than the three-second fade, so clouds that clear on this visit are gone before
        // they are counted.
        fresh.seconds(3.2f);
        auto& m = *fresh.world().findObjectOfType<game::Level_all_control>();
        for (int i = 0; i < 20; ++i) {
            game::level_point& p = *m.points[static_cast<size_t>(i)];
            // Points up to and including the frontier are on the map. Those before it wear the
            // small circle; the current one is left out of that check.
            EXPECT_EQ(p.gameObject().activeSelf(), i <= c.frontier) << i;
            if (i < c.frontier) {
                EXPECT_EQ(p.circle->picture(), p.small_circle) << i;
            }
        }
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(test::shown(fresh.world(), "clouds_arr_" + std::to_string(i)),
                      i >= c.clearedClouds)
                << i;
        EXPECT_EQ(test::shown(fresh.world(), "Skyind"), c.finalArea);
        EXPECT_EQ(test::shown(fresh.world(), "Final_lock"), c.gate);
        if (c.gate) {
            EXPECT_EQ(fresh.world().find("Final_need")->get<mt::TextLabel>()->text(),
                      "★ 21\n目前 ★ 17");
        }
    }
}

TEST_F(Hub, ACloudClearedOnAnEarlierVisitIsSimplyAbsent) {
    // No frontier is stored, so cloud 3 would otherwise wait for 9: the stored flag alone removes
    // it. There is no waiting here either, since a cloud cleared before must be gone without a
    // second fade.
    open({{"cloud_IsFirst_0", 1}, {"cloud_IsFirst_3", 1}});
    EXPECT_FALSE(shown("clouds_arr_0"));
    EXPECT_FALSE(shown("clouds_arr_3")) << "cleared before, whatever the frontier";
    EXPECT_TRUE(shown("clouds_arr_1"));
}

TEST_F(Hub, APointLeadsToItsStoryOnceAndToItsStageAfter) {
    // A chapter and section of -1 mean that the press must not write them; the store is set to -1
    // beforehand to tell this from a written 0.
    struct Case {
        int point;
        float schedule;
        const char* screen;
        int chapter, section;
    };
    // Point 2 tells section 1 before its stage. A stored progress outside 0..8 counts as the
    // nearer end, and one that is no number as the start.
    const std::vector<Case> cases = {
        {2, 0, "Story", 0, 1},           {2, 0.5f, "Play_2", -1, -1}, {2, 1, "Play_2", -1, -1},
        {3, 0, "Play_3", -1, -1},        {0, 0, "Play_0", -1, -1},    {2, NAN, "Story", 0, 1},
        {2, -INFINITY, "Story", 0, 1},   {2, -1e10f, "Story", 0, 1},  {2, 1e10f, "Play_2", -1, -1},
        {2, INFINITY, "Play_2", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point) + " at " + std::to_string(c.schedule));
        test::TestGame fresh;
        fresh.store().setInt("Pass_level", 5);
        fresh.store().setInt("GameStart", 1);
        fresh.store().setInt("ChapterAB", -1);
        fresh.store().setInt("Section", -1);
        fresh.store().setFloat("Story_schedule", c.schedule);
        fresh.open("Main");
        fresh.seconds(3.2f); // the clouds over the first points clear
        fresh.logLines();
        fresh.click("points_" + std::to_string(c.point));
        auto log = fresh.logLines();
        // "Story" has no layout in this test game, so the game stays on "Main" and logs that. The
        // log line is the only sign that the press asked for the story, and it is turned back into
        // the screen's name for the comparison.
        bool toStory = test::countOf(log, "Screen 'Story' has no layout; staying on 'Main'") == 1;
        EXPECT_EQ(toStory ? std::string("Story") : fresh.world().currentScreen(), c.screen);
        EXPECT_EQ(fresh.store().getInt("ChapterAB"), c.chapter);
        EXPECT_EQ(fresh.store().getInt("Section"), c.section);
        EXPECT_EQ(fresh.store().getInt("Play_point"), c.point) << "the point pressed is kept";
    }
}

TEST_F(Hub, TheTestButtonMovesTheFrontierButClearsNoCloud) {
    open({{"Pass_level", 2}});
    map().testadd_pass_level(1);
    // Frontier 3 is just where cloud 1 would clear, so the cloud that is still there below shows
    // that moving the frontier starts no fade.
    EXPECT_EQ(g.store().getInt("Pass_level"), 3);
    EXPECT_EQ(point(3).circle->picture(), point(3).big_circle);
    EXPECT_EQ(point(2).circle->picture(), point(2).small_circle);
    g.seconds(3.2f);
    EXPECT_TRUE(shown("clouds_arr_1")) << "clouds clear at the next hub load";
}

// ---------------------------------------------------------------- stars

TEST_F(Hub, TheStarTotalAddsTheNineRatingsAndEachBadgeShowsItsOwn) {
    // The ratings add up to 9, while the store is given a total of 40, so the right number can
    // come only from adding them again.
    const int ratings[9] = {3, 3, 2, 0, 0, 0, 0, 0, 1};
    std::map<std::string, int> keys = {{"Stars", 40}, {"Pass_level", 19}};
    for (int n = 0; n < 9; ++n)
        keys["Stars_" + std::to_string(n)] = ratings[n];
    open(keys);
    EXPECT_EQ(g.store().getInt("Stars"), 9) << "a stale total is corrected";
    EXPECT_EQ(text("star_value"), "9");
    // Every badge has four looks, and exactly the one with its rating's number may show, including
    // look 0 for a stage without stars.
    for (int n = 0; n < 9; ++n)
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(shown("Stars_Style_" + std::to_string(n) + "_" + std::to_string(k)),
                      k == ratings[n])
                << n << " " << k;
    auto& stars = *g.world().findObjectOfType<game::Star_control>();
    // A test star goes to the first rating below three: a rating above three would count as
    // three.
    stars.AddTestStar(2);
    // The first two ratings are full, so the first star lifts rating 2 from 2 to 3 and the second
    // goes on to rating 3, from 0 to 1: 9 becomes 11.
    EXPECT_EQ(g.store().getInt("Stars_0"), 3);
    EXPECT_EQ(g.store().getInt("Stars_2"), 3);
    EXPECT_EQ(g.store().getInt("Stars_3"), 1);
    EXPECT_EQ(g.store().getInt("Stars"), 11);
    EXPECT_EQ(text("star_value"), "11");
    // Stars are taken from the other end: rating 8 goes from 1 to 0, rating 3 from 1 to 0, then
    // rating 2 from 3 to 2, and 8 are left.
    stars.AddTestStar(-3);
    EXPECT_EQ(g.store().getInt("Stars_8"), 0);
    EXPECT_EQ(g.store().getInt("Stars_3"), 0);
    EXPECT_EQ(g.store().getInt("Stars_2"), 2);
    EXPECT_EQ(text("star_value"), "8");
    // Nineteen stars are enough to fill nine ratings from 8 to 27; the rest of the hundred has
    // nowhere to go and must be dropped.
    stars.AddTestStar(100);
    EXPECT_EQ(g.store().getInt("Stars"), 27) << "no more than every rating at three";
}

TEST(StarBadge, ARatingOutsideZeroToThreeShowsTheNearestLook) {
    test::TestGame g;
    // Builds a screen with just a badge and four bare objects as its looks, so ratings can be
    // passed in that the game's own store may never hold.
    g.world().registerScreen("Badge", [](mt::World& w) {
        auto& badge = w.create("badge").add<game::Stars_Tower>();
        for (int k = 0; k <= 3; ++k)
            badge.Stars_Style_arr.push_back(&w.create("look_" + std::to_string(k)));
    });
    g.open("Badge");
    auto& badge = *g.world().findObjectOfType<game::Stars_Tower>();
    // The same badge is used for all three, so each call must also switch off the look the one
    // before it left on: 3, then 0, then 2.
    for (auto [rating, look] : {std::pair{5, 3}, {-2, 0}, {2, 2}}) {
        SCOPED_TRACE(rating);
        badge.ShowStars(rating);
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(badge.Stars_Style_arr[static_cast<size_t>(k)]->activeSelf(), k == look);
    }
}

// ---------------------------------------------------------------- the hub's habits

TEST_F(Hub, OpeningTheHubEndsTheEndlessMode) {
    open({{"Limit_game", 1}});
    EXPECT_EQ(g.store().getInt("Limit_game"), 0);
}

// In a landscape window the map scrolls sideways; held upright, up and down.
TEST(HubMap, ADragScrollsTheMapAndPressesNoPoint) {
    struct Case {
        const char* shape;
        mt::Vec2 screen;
        mt::Vec3 drag;
    };
    const Case cases[] = {{"landscape", {1024, 768}, {1.5f, 0, 0}},
                          {"upright", {540, 1170}, {0, -1.5f, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        test::TestGame g;
        // The window's shape is set before the screen opens, since it decides which way the map
        // runs.
        g.world().camera().screenSize = c.screen;
        g.store().setInt("Pass_level", 5);
        g.store().setInt("GameStart", 1);
        g.open("Main");
        g.frames(2);
        auto& scroll = *g.world().findObjectOfType<game::MapScroll>();
        EXPECT_EQ(scroll.vertical, c.drag.y != 0);
        auto& map = *g.world().findObjectOfType<game::Level_all_control>();
        mt::GameObject& view = *map.MapView;
        mt::Vec3 before = view.localPosition;
        // Point 5 is the current one at this frontier, so a press on it would lead away from
        // "Main"; starting the drag there is what makes the check mean something.
        mt::Vec3 p = map.points[5]->gameObject().worldPosition();
        g.down(p.x, p.y);
        // The pointer moves in a step of its own between going down and up, so the map sees a drag
        // and not two distant places in one frame.
        g.engine().step(
            [&](mt::World& w) { w.input().pointerMove(w.camera().worldToScreen(p + c.drag)); });
        g.up(p.x + 2 * c.drag.x, p.y + 2 * c.drag.y);
        g.frames(2);
        EXPECT_EQ(g.world().currentScreen(), "Main") << "a drag is no press";
        mt::Vec3 moved = view.localPosition - before;
        // The product is positive when the map moves the same way as the finger, whichever sign
        // the drag has. With a drag of 1.5 it asks for a move of more than a third of a unit.
        EXPECT_GT(moved.x * c.drag.x + moved.y * c.drag.y, 0.5f) << "the map follows the finger";
        EXPECT_FLOAT_EQ(c.drag.y != 0 ? moved.x : moved.y, 0) << "and only along its length";
        // Far more than the map's length, so the clamp must stop it. The limit is maxX in both
        // shapes, though it bounds y when the map is upright.
        scroll.scrollBy(1000);
        EXPECT_EQ(c.drag.y != 0 ? view.localPosition.y : view.localPosition.x, scroll.maxX)
            << "the map stops at its end";
    }
}

// Upright, on any phone: the bar's plate reaches the screen's foot and its lip is the map's
// floor, so no bare strip shows under the map; the first points stand clear above it, and the
// point the map opens on always shows between the bar and the plates at the top.
TEST(HubMap, UprightTheBarStandsOnTheFootAndTheFirstPointsClearIt) {
    // The first two have the same shape at different sizes, so a layout that leaned on pixels and
    // not on the shape would differ between them; the third is shorter for its width.
    const std::pair<const char*, mt::Vec2> phones[] = {
        {"19.5:9", {390, 844}}, {"19.5:9 large", {540, 1170}}, {"16:9", {450, 800}}};
    // Half a stone's height with a little room, kept free above and below a point's middle.
    constexpr float kStone = 0.6f;
    for (auto [name, screen] : phones)
        for (int frontier = 0; frontier < 20; ++frontier) {
            SCOPED_TRACE(std::string(name) + " frontier " + std::to_string(frontier));
            test::TestGame g;
            g.world().camera().screenSize = screen;
            g.store().setInt("GameStart", 1);
            g.store().setInt("Pass_level", frontier);
            g.open("Main");
            g.frames(2);
            const mt::GameObject& plate = *g.world().find("Bar_plate");
            // The sprite's size is taken before scaling, so the world scale goes in here; half of
            // it reaches from the plate's middle to either edge.
            const float half = plate.get<mt::Sprite>()->size().y * plate.worldScale().y / 2;
            const float lip = plate.worldPosition().y + half;
            // The orthographic size is half the height the camera shows, so the lower edge lies
            // that far below its middle, here at y 0.
            const float foot = -g.world().camera().orthographicSize;
            EXPECT_LE(plate.worldPosition().y - half, foot) << "down to the screen's foot";
            auto& scroll = *g.world().findObjectOfType<game::MapScroll>();
            // The scroll limit is the highest the map can be pushed, and it must equal the bar's
            // upper edge: higher would bare a strip, lower would hide the map's foot behind the
            // bar.
            EXPECT_FLOAT_EQ(scroll.maxX, lip) << "the map rests on the bar";
            auto& map = *g.world().findObjectOfType<game::Level_all_control>();
            for (const char* button : {"Monster_icon", "Task_button", "Sound_button"}) {
                const mt::GameObject& b = *g.world().find(button);
                EXPECT_GT(b.worldPosition().y, foot) << button;
                EXPECT_LT(b.worldPosition().y, lip) << button;
            }
            const float current =
                map.points[static_cast<size_t>(frontier)]->gameObject().worldPosition().y;
            EXPECT_GE(current - kStone, lip);
            EXPECT_LE(current + kStone, game::kUprightMapCeiling);
            // At later frontiers the map may open scrolled past its start, so the first point is
            // only held to this while the player is near it.
            if (frontier <= 3) {
                EXPECT_GE(map.points[0]->gameObject().worldPosition().y - kStone, lip)
                    << "point 1 stands clear of the bar";
            }
        }
}

TEST_F(Hub, TheTaskListShowsTheUpgradesAndPurchasesOfThisVisit) {
    // Buy_A costs 3000, so 5000 coins leave 2000 for the upgrade made before it. With fewer, one
    // of the two could be refused and its count would stay at 0.
    open({{"GameStart", 1}, {"MonsterUnlock_0", 1}, {"Coins", 5000}});
    g.click("Monster_icon");
    g.click("Button_arr_0");
    g.click("Level_button");
    g.click("Monster_page_close");
    g.click("Shop_button");
    g.click("Buy_A");
    g.click("Shop_panel_close");
    g.click("Task_button");
    // One upgrade and one purchase were made, so each of these two tasks stands at 1 of its
    // target, without the hub being loaded again in between.
    EXPECT_EQ(text("Rate_text_3"), "1 / 3");
    EXPECT_EQ(text("Rate_text_4"), "1 / 5");
}

// ---------------------------------------------------------------- taps that are turned away

TEST_F(Hub, ABuyTheCoinsDoNotReachSaysWhatItCostsAndWhatThereIs) {
    struct Case {
        int32_t coins;
        const char* button;
        const char* says; // or none: the buy goes through
    };
    // Two cases are a single coin short, which tells "at least the price" from a looser test.
    // 12345 pays the 10000 of Buy_D, and the last case tries the same button with nothing.
    const Case cases[] = {
        {2999, "Buy_A", "金幣不足：需要 3000，目前只有 2999"},
        {4999, "Buy_C", "金幣不足：需要 5000，目前只有 4999"},
        {12345, "Buy_D", nullptr},
        {0, "Buy_D", "金幣不足：需要 10000，目前只有 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" with ") + std::to_string(c.coins));
        // A new game for each case, so a notice or a balance from the last one cannot be mistaken
        // for this one's.
        test::TestGame fresh;
        fresh.store().setInt("GameStart", 1);
        fresh.store().setInt("Coins", c.coins);
        fresh.open("Main");
        fresh.frames(2);
        fresh.click("Shop_button");
        fresh.sounds();
        fresh.click(c.button);
        const bool refused = c.says != nullptr;
        EXPECT_EQ(test::shown(fresh.world(), "Hub_notice"), refused);
        // Compares two truths: the coins are unchanged exactly when the buy is refused, so a buy
        // that goes through must also take something.
        EXPECT_EQ(fresh.store().getInt("Coins") == c.coins, refused) << "nothing is charged";
        // The sound is expected once for a refused tap and for a paid one alike.
        EXPECT_EQ(test::countOf(fresh.sounds(), "beep-23"), 1) << "every tap is heard";
        if (!refused) continue;
        EXPECT_EQ(fresh.world().find("Hub_notice")->get<mt::TextLabel>()->text(), c.says);
        fresh.seconds(3);
        EXPECT_FALSE(test::shown(fresh.world(), "Hub_notice")) << "it fades by itself";
    }
}

TEST_F(Hub, TheTrophyBeforeAnyEndingSaysWhyItDoesNotOpen) {
    open({{"GameStart", 1}});
    g.click("Trophy_button");
    EXPECT_FALSE(shown("Ending_page"));
    ASSERT_TRUE(shown("Hub_notice"));
    EXPECT_EQ(text("Hub_notice"), "還沒有結局：把故事走到最後，結局就會收進這裡");
    // Once an ending is played the trophy opens its page, and an ending not yet reached says so.
    test::TestGame played;
    played.store().setInt("GameStart", 1);
    // One stored ending is enough to open the page; the other is left unset, so its button has
    // something to refuse.
    played.store().setInt("Game_FinlEnd_A", 2);
    played.open("Main");
    played.frames(2);
    played.click("Trophy_button");
    EXPECT_TRUE(test::shown(played.world(), "Ending_page"));
    EXPECT_FALSE(test::shown(played.world(), "Hub_notice"));
    played.click("End_b_btn");
    EXPECT_EQ(played.world().find("Hub_notice")->get<mt::TextLabel>()->text(), "這個結局還沒達成");
}

TEST_F(Hub, EscapeClosesTheTopmostPanel) {
    open({{"GameStart", 1}});
    // The confirmation opens on top of the sound panel, so two are open at once and the order of
    // closing can be seen.
    g.click("Sound_button");
    g.click("NewGame");
    ASSERT_TRUE(shown("NewGame_confirm"));
    // One press of the key in one step of the engine, so each call may close one panel at most.
    auto escape = [&] {
        g.engine().step([](mt::World& w) { w.input().keyDown(mt::Key::Escape); });
    };
    escape();
    EXPECT_FALSE(shown("NewGame_confirm"));
    EXPECT_TRUE(shown("Sound_panel"));
    escape();
    EXPECT_FALSE(shown("Sound_panel"));
    const std::pair<const char*, const char*> panels[] = {{"Monster_icon", "Monster_page"},
                                                          {"Task_button", "Task_panel"},
                                                          {"Shop_button", "Shop_panel"},
                                                          {"Gallery_button", "Gallery_panel"}};
    for (auto [opener, panel] : panels) {
        SCOPED_TRACE(panel);
        g.click(opener);
        ASSERT_TRUE(shown(panel));
        escape();
        // These panels get thirty frames to go away; the two above must be hidden right after the
        // key.
        g.frames(30);
        EXPECT_FALSE(shown(panel));
    }
}

} // namespace

/*
 * Loads the stage file and refuses it unless the whole campaign holds together. loadStages()
 * parses the text, and readStages() takes the records one at a time: stageReader() gives each a
 * name for its errors, readFields() reads it and checks its fields against each other, and sets
 * collect the screens and rated levels seen. Only then can checkCampaign() test what depends on
 * all records, such as gaps in the numbering. The remaining functions derive a campaign summary, a
 * fingerprint and a title ID from the finished records.
 */
#include "stage/StageData.h"

#include "platform/DataFile.h"
#include "platform/Hash.h"

#include <algorithm>
#include <cfloat>
#include <set>

namespace game {

namespace {

using nlohmann::json;

// Unlike the tile test for a kept record, this one refuses 0, since a preset entry must put a tile
// down.
bool isTileValue(int64_t v) {
    if (v == -1 || v == -2) return true;
    return v >= 2 && v <= 65536 && (v & (v - 1)) == 0;
}

using Reader = mt::RecordReader;
using mt::kAnyInt32;
using mt::Range;

// Points count from 0, so 100 of them end at 99.
constexpr int32_t kLastPoint = kMostPoints - 1;
constexpr int32_t kLastSection = 7;
// A step budget, and a count of steps left, of at most 9999, far beyond any stage's; the
// endless mode's count starts at -2 (the two opening spawns bring it to 0).
constexpr int32_t kMostSteps = 9999, kEndlessStart = -2;
// The opening's two spawns each spend a step of the budget.
constexpr int32_t kOpeningSteps = 2;
// A town stands with at least 1; the endless mode's town, that never falls, has the most.
constexpr Range<float> kHealth{1, 1e9f};

LevelData readTile(const Reader& r, const json& t, size_t n) {
    if (!t.is_object()) r.fail("preset tile " + std::to_string(n) + " must be an object");
    r.checkMembers(t, {"Index", "Vaule", "CanMove", "CanCombie", "Buff"});
    LevelData d;
    d.Index = r.integer(t, "Index", kAnyInt32);
    d.Vaule = r.integer(t, "Vaule", kAnyInt32);
    d.CanMove = r.boolean(t, "CanMove", true);
    d.CanCombie = r.boolean(t, "CanCombie", true);
    d.Buff = r.boolean(t, "Buff", false);
    // The index is read with the full int32 range and tested here, so that the message can name
    // the tile and the cell it asked for; the value below is handled the same way.
    if (d.Index < 0 || d.Index > 15)
        r.fail("preset tile " + std::to_string(n) + " names cell " + std::to_string(d.Index) +
               "; cells are 0 to 15");
    if (!isTileValue(d.Vaule))
        r.fail("preset tile " + std::to_string(n) + " has value " + std::to_string(d.Vaule) +
               "; a tile is a power of two from 2 to 65536, or -1 or -2");
    return d;
}

// Two equal special tiles must never meet: their merge would make a value of 0 or less.
// A tile that can move takes merges after its first slide, so a mover meets any equal tile
// that moves too or takes merges.
void checkSpecialPairs(const Reader& r, const std::vector<LevelData>& tiles) {
    auto takesMerges = [](const LevelData& d) { return d.CanMove || d.CanCombie; };
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            const LevelData &a = tiles[i], &b = tiles[j];
            // Only pairs with the same negative value on different cells go on to the test;
            // ordinary tiles may merge freely.
            if (a.Vaule >= 0 || a.Vaule != b.Vaule || a.Index == b.Index) continue;
            // One of the two has to move and the other has to accept the merge. Two -1 tiles, one
            // movable and the other with both flags false, pass; set CanCombie on the fixed one
            // and the pair is refused. Two fixed tiles pass whatever their CanCombie says, as
            // neither can reach the other.
            if ((a.CanMove && takesMerges(b)) || (b.CanMove && takesMerges(a)))
                r.fail("special tiles " + std::to_string(a.Vaule) + " at cells " +
                       std::to_string(a.Index) + " and " + std::to_string(b.Index) +
                       " could meet and merge");
        }
}

StageRecord readFields(const Reader& r, const json& rec) {
    // Comes before checkMembers(), so a record with a Title gets this message, which tells where
    // the title belongs.
    if (rec.contains("Title"))
        r.fail("\"Title\" lives in the language table as \"stage_title_<Point>\", not here");
    r.checkMembers(rec,
                   {"Screen", "Point", "IsStory", "Level", "Cur_Story", "Cur_target",
                    "onestar_target", "twostar_target", "threestar_target", "MaxHP", "IsTarget",
                    "targetvalue", "next_open_level_point", "Tutorial", "Level_Arr"});
    StageRecord s;
    s.Screen = r.text(rec, "Screen", true);
    s.Point = r.integer(rec, "Point", {0, kLastPoint});
    s.IsStory = r.boolean(rec, "IsStory", false);
    s.Level = r.integer(rec, "Level", {0, kLastPoint}, false);
    s.Cur_Story = r.integer(rec, "Cur_Story", {0, kLastSection}, false);
    s.Cur_target = r.integer(rec, "Cur_target", {kEndlessStart, kMostSteps});
    s.onestar_target = r.integer(rec, "onestar_target", {0, kMostSteps});
    s.twostar_target = r.integer(rec, "twostar_target", {0, kMostSteps});
    s.threestar_target = r.integer(rec, "threestar_target", {0, kMostSteps});
    s.MaxHP = r.number(rec, "MaxHP", kHealth);
    s.IsTarget = r.boolean(rec, "IsTarget", false);
    s.targetvalue = r.integer(rec, "targetvalue", {0, 65536}, false);
    s.next_open_level_point = r.integer(rec, "next_open_level_point", {0, kLastPoint});
    s.Tutorial = r.boolean(rec, "Tutorial", false);

    bool endless = s.Screen == "Play_limit";
    if (!endless && s.Screen != "Play_" + std::to_string(s.Point))
        r.fail("the screen of level point " + std::to_string(s.Point) + " is \"Play_" +
               std::to_string(s.Point) + "\"");
    // Step_control::Pass_Step() tries the thresholds from one star up and keeps the last one
    // reached, so they must strictly rise for each rating to be attainable.
    if (s.onestar_target >= s.twostar_target || s.twostar_target >= s.threestar_target)
        r.fail("star thresholds must rise: one < two < three steps left");
    // isTileValue() also accepts -1 and -2; the lower bound of 4 shuts those out along with 2. The
    // value matters only when IsTarget is set.
    if (s.IsTarget && (!isTileValue(s.targetvalue) || s.targetvalue < 4))
        r.fail("\"targetvalue\" must be a tile value of 4 or more");
    // A budget of 3 leaves 1 after the opening. With 2, the opening spawns would bring the count
    // to 0, where Step_control::ReduceStep() calls the stage lost. The endless mode is exempt
    // because its count starts below zero.
    if (!endless && s.Cur_target < kOpeningSteps + 1)
        r.fail("\"Cur_target\" must leave at least one step after the opening");
    // With a budget of 20, 18 steps are left after the opening, so a three-star threshold of 19
    // could not be met.
    if (!endless && s.threestar_target > s.Cur_target - kOpeningSteps)
        r.fail("three stars need " + std::to_string(s.threestar_target) + " steps left; at most " +
               std::to_string(s.Cur_target - kOpeningSteps) + " can be");

    // A null here is accepted and leaves Level_Arr empty; anything else that is not a list is
    // refused.
    const json& tiles = r.member(rec, "Level_Arr", false);
    if (!tiles.is_null() && !tiles.is_array()) r.fail("\"Level_Arr\" must be a list");
    if (tiles.is_array())
        for (size_t n = 0; n < tiles.size(); ++n)
            s.Level_Arr.push_back(readTile(r, tiles[n], n));
    checkSpecialPairs(r, s.Level_Arr);
    return s;
}

// A reader for the record, named by its screen once it has one.
Reader stageReader(const std::string& path, size_t index, const std::string& at, const json& rec) {
    Reader r{path, index, "?", at};
    if (!rec.is_object()) r.fail("a stage must be an object");
    // A missing or non-text Screen is passed over here and the name stays "?"; readFields() is
    // where Screen is read as a required text.
    if (auto s = rec.find("Screen"); s != rec.end() && s->is_string())
        r.what = s->get<std::string>();
    return r;
}

// The hub's points open the numbered stages, from 0 up without a gap, and the title the
// endless mode: a screen the game leads to must be there. A stage opens only points the map
// has, and the rated stages are numbered from 0 up.
void checkCampaign(const std::string& path, const mt::RecordPositions& positions,
                   const std::vector<StageRecord>& stages, const std::set<std::string>& screens,
                   const std::set<int32_t>& levels) {
    // Stays -1 when there is no numbered stage; the max with 0 in the loop below still demands
    // "Play_0" then.
    int32_t last = -1;
    for (const StageRecord& s : stages)
        if (s.Screen != "Play_limit") last = std::max(last, s.Point);
    // readFields() has tied each numbered screen to its Point, so looking up names is enough to
    // find a gap: with points 0, 1 and 3, last is 3 and the search stops at "Play_2".
    for (int32_t n = 0; n <= std::max(last, 0); ++n)
        if (!screens.count("Play_" + std::to_string(n)))
            throw mt::DataError(path + ": no stage for \"Play_" + std::to_string(n) +
                                "\", which point " + std::to_string(n) + " opens");
    if (!screens.count("Play_limit"))
        throw mt::DataError(path +
                            ": no stage for \"Play_limit\", the endless mode the title opens");
    for (size_t i = 0; i < stages.size(); ++i) {
        const StageRecord& s = stages[i];
        const Reader r{path, i, s.Screen, positions.at(i)};
        if (s.next_open_level_point > last)
            r.fail("\"next_open_level_point\" opens point " +
                   std::to_string(s.next_open_level_point) + "; the map ends at point " +
                   std::to_string(last));
        // The levels are distinct and not negative, so if each is below their count they must be
        // exactly 0 to count - 1. Levels 0, 1 and 3 make a count of 3, and the 3 is refused.
        if (s.IsStory && s.Level >= static_cast<int32_t>(levels.size()))
            r.fail("rated stages are numbered 0 to " + std::to_string(levels.size() - 1) +
                   " by \"Level\", without a gap; this one is " + std::to_string(s.Level));
    }
}

std::vector<StageRecord> readStages(const std::string& path, const std::string& text,
                                    const json& doc) {
    if (!doc.is_array()) throw mt::DataError(path + ": the stages must be a list of records");
    const mt::RecordPositions positions(text, "");
    std::vector<StageRecord> stages;
    std::set<std::string> screens;
    std::set<int32_t> levels;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Reader r = stageReader(path, i, positions.at(i), doc[i]);
        StageRecord s = r.guard([&] { return readFields(r, doc[i]); });
        // insert() reports false in `second` when the value was already in the set, which catches
        // duplicates as they are read. Both tests use s, so they must stay ahead of the move.
        if (!screens.insert(s.Screen).second) r.fail("a second record for the same screen");
        if (s.IsStory && !levels.insert(s.Level).second)
            r.fail("a second rated stage with \"Level\" " + std::to_string(s.Level));
        stages.push_back(std::move(s));
    }
    checkCampaign(path, positions, stages, screens, levels);
    return stages;
}

} // namespace

std::vector<StageRecord> loadStages(const std::string& path) {
    // The raw text is kept beside the parsed document because RecordPositions works out from it
    // where each record stands, for the error messages.
    const std::string text = mt::readDataText(path);
    json doc = mt::parseDataText(path, text);
    return mt::guardData(path, [&] { return readStages(path, text, doc); });
}

Campaign campaignOf(const std::vector<StageRecord>& stages, int32_t finalStars) {
    Campaign c;
    c.finalStars = finalStars;
    for (const StageRecord& s : stages) {
        if (s.Screen == "Play_limit") continue;
        ++c.points;
        // A bool adds 0 or 1, so this counts the rated stages among the numbered ones. Points 0 to
        // 8 give points = 9 and a finalPoint() of 8, which is right only because checkCampaign()
        // allows no gaps.
        c.ratedStages += s.IsStory;
    }
    return c;
}

// StageKeeper compares this with the value in a kept record and refuses the record when they
// differ. Changing the fields mixed in, their order or their types changes the result for unedited
// stages too, and so turns away records already saved.
uint64_t stageFingerprint(const StageRecord& s) {
    uint64_t h = mt::fnv1a(s.Screen.data(), s.Screen.size());
    // Each value's bytes are hashed with the previous hash as the start, so order counts. Fields
    // go in singly because the struct as a whole has padding, and its string and vector hold
    // pointers that differ between runs.
    auto mix = [&h](const auto& v) { h = mt::fnv1a(&v, sizeof v, h); };
    for (int32_t v : {s.Point, s.Level, s.Cur_Story, s.Cur_target, s.onestar_target,
                      s.twostar_target, s.threestar_target, s.targetvalue, s.next_open_level_point})
        mix(v);
    mix(s.MaxHP);
    for (bool b : {s.IsStory, s.IsTarget, s.Tutorial})
        mix(b);
    // The tiles are mixed in list order, so swapping two entries that differ gives another
    // fingerprint.
    for (const LevelData& d : s.Level_Arr) {
        mix(d.Index);
        mix(d.Vaule);
        for (bool b : {d.CanMove, d.CanCombie, d.Buff})
            mix(b);
    }
    return h;
}

std::string stageTitleID(const StageRecord& stage) {
    if (stage.Screen == "Play_limit") return "stage_title_limit";
    return "stage_title_" + std::to_string(stage.Point);
}

} // namespace game

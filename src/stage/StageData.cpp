#include "stage/StageData.h"

#include "platform/DataFile.h"

#include <cfloat>
#include <set>

namespace game {

namespace {

using nlohmann::json;

bool isTileValue(int64_t v) {
    if (v == -1 || v == -2) return true;
    return v >= 2 && v <= 65536 && (v & (v - 1)) == 0;
}

using Reader = mt::RecordReader;

LevelData readTile(const Reader& r, const json& t, size_t n) {
    if (!t.is_object()) r.fail("preset tile " + std::to_string(n) + " must be an object");
    r.checkMembers(t, {"Index", "Vaule", "CanMove", "CanCombie", "Buff"});
    LevelData d;
    d.Index = r.integer(t, "Index");
    d.Vaule = r.integer(t, "Vaule");
    d.CanMove = r.boolean(t, "CanMove", true);
    d.CanCombie = r.boolean(t, "CanCombie", true);
    d.Buff = r.boolean(t, "Buff", false);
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
            if (a.Vaule >= 0 || a.Vaule != b.Vaule || a.Index == b.Index) continue;
            if ((a.CanMove && takesMerges(b)) || (b.CanMove && takesMerges(a)))
                r.fail("special tiles " + std::to_string(a.Vaule) + " at cells " +
                       std::to_string(a.Index) + " and " + std::to_string(b.Index) +
                       " could meet and merge");
        }
}

StageRecord readStage(const std::string& path, size_t index, const json& rec) {
    Reader r{path, index, "?", ""};
    if (!rec.is_object()) r.fail("a stage must be an object");
    if (auto s = rec.find("Screen"); s != rec.end() && s->is_string())
        r.what = s->get<std::string>();
    r.checkMembers(rec,
                   {"Screen", "Title", "Point", "IsStory", "Level", "Cur_Story", "Cur_target",
                    "onestar_target", "twostar_target", "threestar_target", "MaxHP", "IsTarget",
                    "targetvalue", "next_open_level_point", "Tutorial", "Level_Arr"});
    StageRecord s;
    s.Screen = r.text(rec, "Screen", true);
    s.Title = r.text(rec, "Title", false);
    s.Point = r.integer(rec, "Point");
    s.IsStory = r.boolean(rec, "IsStory", false);
    s.Level = r.integer(rec, "Level", false);
    s.Cur_Story = r.integer(rec, "Cur_Story", false);
    s.Cur_target = r.integer(rec, "Cur_target");
    s.onestar_target = r.integer(rec, "onestar_target");
    s.twostar_target = r.integer(rec, "twostar_target");
    s.threestar_target = r.integer(rec, "threestar_target");
    const json& hp = r.member(rec, "MaxHP", true);
    // Past a float's range the town would stand with endless health.
    if (!hp.is_number() || hp.get<double>() <= 0 || hp.get<double>() > FLT_MAX)
        r.fail("\"MaxHP\" must be a number above 0 that a float holds");
    s.MaxHP = hp.get<float>();
    s.IsTarget = r.boolean(rec, "IsTarget", false);
    s.targetvalue = r.integer(rec, "targetvalue", false);
    s.next_open_level_point = r.integer(rec, "next_open_level_point");
    s.Tutorial = r.boolean(rec, "Tutorial", false);

    bool endless = s.Screen == "Play_limit";
    if (!endless && s.Screen != "Play_" + std::to_string(s.Point))
        r.fail("the screen of level point " + std::to_string(s.Point) + " is \"Play_" +
               std::to_string(s.Point) + "\"");
    if (s.IsStory && (s.Level < 0 || s.Level > 8)) r.fail("a rated stage's \"Level\" is 0 to 8");
    if (s.onestar_target >= s.twostar_target || s.twostar_target >= s.threestar_target)
        r.fail("star thresholds must rise: one < two < three steps left");
    if (s.IsTarget && (!isTileValue(s.targetvalue) || s.targetvalue < 4))
        r.fail("\"targetvalue\" must be a tile value of 4 or more");
    if (!endless && s.Cur_target < 3)
        r.fail("\"Cur_target\" must leave at least one step after the opening");

    const json& tiles = r.member(rec, "Level_Arr", false);
    if (!tiles.is_null() && !tiles.is_array()) r.fail("\"Level_Arr\" must be a list");
    if (tiles.is_array())
        for (size_t n = 0; n < tiles.size(); ++n)
            s.Level_Arr.push_back(readTile(r, tiles[n], n));
    checkSpecialPairs(r, s.Level_Arr);
    return s;
}

} // namespace

std::vector<StageRecord> loadStages(const std::string& path) {
    json doc = mt::loadDataFile(path);
    if (!doc.is_array()) throw mt::DataError(path + ": the stages must be a list of records");
    std::vector<StageRecord> stages;
    std::set<std::string> screens;
    std::set<int32_t> levels;
    for (size_t i = 0; i < doc.size(); ++i) {
        StageRecord s = readStage(path, i, doc[i]);
        if (!screens.insert(s.Screen).second)
            mt::dataFault(path, i, s.Screen, "a second record for the same screen");
        if (s.IsStory && !levels.insert(s.Level).second)
            mt::dataFault(path, i, s.Screen,
                          "a second rated stage with \"Level\" " + std::to_string(s.Level));
        stages.push_back(std::move(s));
    }
    return stages;
}

} // namespace game

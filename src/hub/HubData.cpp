/*
 * Turns the JSON of the hub and of its upright map into a HubData, throwing mt::DataError at the
 * first value that breaks a rule. Each public function reads and parses its file, then works
 * inside guardData. A List ties one named array to the file's text so that a failure can point at
 * the record; readAll hands the records to a reader function and collects the results in file
 * order. loadHub has to come first: the upright map takes its counts and pictures from the loaded
 * hub, and the stage check compares that hub with the stages.
 */
#include "hub/HubData.h"

#include "assault/MonsterKinds.h"
#include "platform/DataFile.h"
#include "services/Counts.h"
#include "stage/StageData.h"

#include <set>

namespace game {

namespace {

using mt::RecordReader;
using nlohmann::json;

using mt::kAnyInt32;
using mt::Range;

// The message in readPoint spells the cloud numbers out as 0 to 6, so it has to change together
// with kMaxClouds.
constexpr size_t kTasks = 12, kMaxClouds = 7;
// Where the map's points and clouds stand: along its panels, within the view's height.
constexpr Range<float> kAlong{0, kMapWidth}, kAcross{-5, 5};
constexpr Range<float> kCloudScale{0, 10, true};
constexpr Range<float> kUprightAcross{-kUprightMapHalfWidth, kUprightMapHalfWidth};
constexpr Range<float> kUprightAlong{0, kUprightMapHeight};
// Task kinds: summons, purchases and upgrades, monsters unlocked, story chapters read.
constexpr Range<int32_t> kTaskType{0, 3};
constexpr Range<int32_t> kTaskTarget{0, 1000000, true}, kTaskCoins{0, 1000000};
constexpr int32_t kMaxLevel = 100, kStorySections = 7;
// Tasks 6 to 11 are recounted from the monster page and the story at every hub load: one that
// restarted at 0 on collecting would pay again at the next visit.
constexpr size_t kFirstRecountedTask = 6;

// One named array of the file. It holds references, so the path, text and document must outlive
// it. The positions are built from text and name, which have to stay declared above them, because
// members are initialised in declaration order.
struct List {
    const std::string& path;
    const std::string& text;
    const json& doc;
    const char* name;
    // Where each record begins, for messages; found in one walk.
    mt::RecordPositions positions{text, name};

    // Throws when the array is absent or of another type, so count and readAll can rely on getting
    // a list.
    const json& items() const {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_array())
            throw mt::DataError(path + ": \"" + name + "\" must be a list of records");
        return *it;
    }
    RecordReader reader(size_t i, const std::string& what) const {
        return RecordReader{path, i, std::string(name) + " " + what, positions.at(i)};
    }
    // With exact set the size must equal want; otherwise want is the upper limit. For want 7
    // without exact, 0 to 7 records pass and 8 throw "holds 8 records; the hub needs at most 7".
    void count(size_t want, bool exact) const {
        size_t n = items().size();
        if (exact ? n == want : n <= want) return;
        throw mt::DataError(path + ": \"" + name + "\" holds " + std::to_string(n) +
                            " records; the hub needs " + (exact ? "" : "at most ") +
                            std::to_string(want));
    }
};

// Element i of the result comes from record i. The hub depends on that order, since points, kinds
// and tasks are known by their index. An empty list gives an empty vector.
template <class T, class Read> std::vector<T> readAll(const List& list, Read read) {
    std::vector<T> out;
    const json& items = list.items();
    for (size_t i = 0; i < items.size(); ++i) {
        RecordReader r = list.reader(i, std::to_string(i));
        if (!items[i].is_object()) r.fail("a record must be an object");
        out.push_back(r.guard([&] { return read(r, items[i]); }));
    }
    return out;
}

HubPoint readPoint(const RecordReader& r, const json& rec) {
    r.checkMembers(rec, {"x", "y", "IsStory", "StoryIndex", "cloud"});
    HubPoint p;
    p.x = r.number(rec, "x", kAlong);
    p.y = r.number(rec, "y", kAcross);
    p.IsStory = r.boolean(rec, "IsStory", false);
    // IsStory is read first because it decides whether this member is required. The full int32
    // range is accepted here so that the check below can report a wrong value in terms of story
    // sections.
    p.StoryIndex = r.integer(rec, "StoryIndex", kAnyInt32, p.IsStory);
    p.cloud = r.integer(rec, "cloud", kAnyInt32, false, -1);
    if (p.IsStory && (p.StoryIndex < 1 || p.StoryIndex > kStorySections))
        r.fail("\"StoryIndex\" is a story section, 1 to " + std::to_string(kStorySections));
    // The clouds have not been read yet, so this tests against the fixed maximum. In a file with
    // five clouds, cloud 6 passes here and is caught at the end of readHub.
    if (p.cloud < -1 || p.cloud >= static_cast<int32_t>(kMaxClouds))
        r.fail("\"cloud\" names a cloud, 0 to 6, or -1 for none");
    return p;
}

HubCloud readCloud(const RecordReader& r, const json& rec, const mt::PictureExists& hasPicture) {
    r.checkMembers(rec, {"x", "y", "scale", "picture"});
    HubCloud c;
    c.x = r.number(rec, "x", kAlong);
    c.y = r.number(rec, "y", kAcross);
    c.scale = r.number(rec, "scale", kCloudScale, false, 1);
    c.picture = r.picture(rec, "picture", hasPicture);
    return c;
}

struct Words {
    const char* member;
    const char* id; // the ID's prefix, before the record's number
};

// Words a record no longer carries: they live in the language table, under the record's ID.
void textsElsewhere(const RecordReader& r, const json& rec, std::initializer_list<Words> words) {
    // Callers run this before checkMembers, whose lists leave these names out, so that the message
    // can say where the words belong: "Name" in kind 3 is reported as living under "kind_name_3".
    for (const Words& w : words)
        if (rec.contains(w.member))
            r.fail(std::string("\"") + w.member + "\" lives in the language table as \"" + w.id +
                   std::to_string(r.index) + "\", not here");
}

HubKind readKind(const RecordReader& r, const json& rec) {
    textsElsewhere(r, rec, {{"Name", "kind_name_"}, {"Info", "kind_info_"}});
    r.checkMembers(rec, {"M_Stars"});
    HubKind k;
    k.M_Stars = r.integer(rec, "M_Stars", kAnyInt32);
    // This file alone gives just the lower limit; checkStarTotals applies the upper one once the
    // stages are known.
    if (k.M_Stars < 0) r.fail("\"M_Stars\" is a star total, 0 or more");
    return k;
}

HubTask readTask(const RecordReader& r, const json& rec) {
    textsElsewhere(r, rec, {{"info", "task_info_"}});
    r.checkMembers(rec, {"type", "target", "IsReset", "TaskCoins"});
    HubTask t;
    t.type = r.integer(rec, "type", kTaskType, false);
    t.target = r.integer(rec, "target", kTaskTarget);
    t.IsReset = r.boolean(rec, "IsReset", false);
    t.TaskCoins = r.integer(rec, "TaskCoins", kTaskCoins);
    // The record's index is the task's number: IsReset passes on task 5 and fails on task 6.
    if (t.IsReset && r.index >= kFirstRecountedTask)
        r.fail("tasks 6 to 11 are recounted at every hub visit and cannot restart on collecting");
    return t;
}

HubRank readRank(const RecordReader& r, const json& rec) {
    textsElsewhere(r, rec, {{"name", "rank_"}});
    r.checkMembers(rec, {"from", "to"});
    HubRank b;
    b.from = r.integer(rec, "from", kAnyInt32);
    b.to = r.integer(rec, "to", kAnyInt32);
    // Together the three tests keep both ends within 0 to 100. Equal ends pass, so a band from 5
    // to 5 covers a single level.
    if (b.from < 0 || b.to > kMaxLevel || b.from > b.to)
        r.fail("a band runs from a level to a higher one, within 0 to 100");
    return b;
}

// The star total the final point waits for: a whole number, checked against the stages later.
int32_t readFinalStars(const std::string& path, const json& doc) {
    auto it = doc.find("final_stars");
    // The type test comes first so that the comparisons see an integer. They run on the JSON
    // value, before it is narrowed to int32_t, so a number too large for that type is refused
    // instead of wrapped.
    if (it == doc.end() || !it->is_number_integer() || *it < 0 || *it > kMostStars * kMostPoints)
        throw mt::DataError(path + ": \"final_stars\" must be the star total the final point "
                                   "waits for, a whole number 0 or more");
    return it->get<int32_t>();
}

HubData readHub(const std::string& path, const std::string& text, const json& doc,
                const mt::PictureExists& hasPicture) {
    if (!doc.is_object()) throw mt::DataError(path + ": the hub must be one object of lists");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const std::set<std::string> known = {"points", "clouds", "kinds",
                                                    "tasks",  "ranks",  "final_stars"};
        // A misspelt list name is reported as such, before the search for the right name can call
        // that list missing.
        if (!known.count(it.key()))
            throw mt::DataError(path + ": unknown member \"" + it.key() + "\"");
    }
    List points{path, text, doc, "points"}, clouds{path, text, doc, "clouds"},
        kinds{path, text, doc, "kinds"}, tasks{path, text, doc, "tasks"},
        ranks{path, text, doc, "ranks"};
    // The points get no size test here, because their number follows from the stages;
    // checkAgainstStages makes it.
    clouds.count(kMaxClouds, false);
    kinds.count(kMonsterKinds, true);
    tasks.count(kTasks, true);
    HubData hub;
    hub.finalStars = readFinalStars(path, doc);
    hub.points = readAll<HubPoint>(points, readPoint);
    hub.clouds = readAll<HubCloud>(clouds, [&](const RecordReader& r, const json& rec) {
        return readCloud(r, rec, hasPicture);
    });
    hub.kinds = readAll<HubKind>(kinds, readKind);
    hub.tasks = readAll<HubTask>(tasks, readTask);
    hub.ranks = readAll<HubRank>(ranks, readRank);
    if (hub.ranks.empty()) throw mt::DataError(path + ": \"ranks\" needs at least one band");
    // Runs once both lists are read. The cast to a signed type matters: compared with an unsigned
    // size, the -1 of a point without a cloud would become a huge number and fail.
    for (size_t i = 0; i < hub.points.size(); ++i)
        if (hub.points[i].cloud >= static_cast<int32_t>(hub.clouds.size()))
            points.reader(i, std::to_string(i)).fail("\"cloud\" names a cloud the map lacks");
    return hub;
}

// Here x runs across the map and y along it, the reverse of readPoint: x from -4.3 to 4.3, y from
// 0 to 3 * 10 = 30.
mt::Vec2 readUprightPoint(const RecordReader& r, const json& rec) {
    r.checkMembers(rec, {"x", "y"});
    return {r.number(rec, "x", kUprightAcross), r.number(rec, "y", kUprightAlong)};
}

// The record names no picture; readUpright copies it from the hub's cloud of the same index.
HubCloud readUprightCloud(const RecordReader& r, const json& rec) {
    r.checkMembers(rec, {"x", "y", "scale"});
    HubCloud c;
    c.x = r.number(rec, "x", kUprightAcross);
    c.y = r.number(rec, "y", kUprightAlong);
    c.scale = r.number(rec, "scale", kCloudScale, false, 1);
    return c;
}

void readUpright(const std::string& path, const std::string& text, const json& doc, HubData& hub) {
    if (!doc.is_object()) throw mt::DataError(path + ": the upright map must be one object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "points" && it.key() != "clouds")
            throw mt::DataError(path + ": unknown member \"" + it.key() + "\"");
    List points{path, text, doc, "points"}, clouds{path, text, doc, "clouds"};
    // Exact sizes make index i mean the same point or cloud in both layouts, and keep the picture
    // copy below in range.
    points.count(hub.points.size(), true);
    clouds.count(hub.clouds.size(), true);
    HubUprightMap up;
    up.points = readAll<mt::Vec2>(points, readUprightPoint);
    up.clouds = readAll<HubCloud>(clouds, readUprightCloud);
    for (size_t i = 0; i < up.clouds.size(); ++i)
        up.clouds[i].picture = hub.clouds[i].picture;
    // Stored last, so a throw above leaves hub.upright as it was.
    hub.upright = std::move(up);
}

// Every star total the hub waits for can be had: the rated stages give three stars each.
void checkStarTotals(const std::string& path, const std::string& text, const json& doc,
                     const HubData& hub, const Campaign& campaign) {
    // With 20 rated stages this is 3 * 20 = 60: a total of 60 passes and 61 fails.
    const int32_t most = kMostStars * campaign.ratedStages;
    if (hub.finalStars > most)
        throw mt::DataError(path + ": \"final_stars\" is " + std::to_string(hub.finalStars) +
                            "; the rated stages give " + std::to_string(most) + " at most");
    List kinds{path, text, doc, "kinds"};
    for (size_t i = 0; i < hub.kinds.size(); ++i)
        if (hub.kinds[i].M_Stars > most)
            kinds.reader(i, std::to_string(i))
                .fail("\"M_Stars\" is a star total, 0 to " + std::to_string(most));
}

void checkAgainstStages(const std::string& path, const std::string& text, const json& doc,
                        const HubData& hub, const std::vector<StageRecord>& stages) {
    List points{path, text, doc, "points"};
    const Campaign campaign = campaignOf(stages, hub.finalStars);
    // Settled before the loop, which pairs point i with the stage whose Screen is "Play_<i>".
    points.count(static_cast<size_t>(campaign.points), true);
    checkStarTotals(path, text, doc, hub, campaign);
    std::set<int32_t> sections;
    for (size_t i = 0; i < hub.points.size(); ++i) {
        const HubPoint& p = hub.points[i];
        RecordReader r = points.reader(i, std::to_string(i));
        const std::string screen = "Play_" + std::to_string(i);
        const StageRecord* stage = nullptr;
        for (const StageRecord& s : stages)
            if (s.Screen == screen) stage = &s;
        // A failure throws, so the lines below can use the stage without another null test.
        if (!stage) r.fail("opens \"" + screen + "\", which the stages lack");
        if (!p.IsStory) continue;
        if (!stage->IsStory || stage->Cur_Story != p.StoryIndex)
            r.fail("tells story section " + std::to_string(p.StoryIndex) + " before \"" + screen +
                   "\", whose own section is " + std::to_string(stage->Cur_Story));
        // The insert reports false when the section is already in the set, so two points cannot
        // tell the same section.
        if (!sections.insert(p.StoryIndex).second)
            r.fail("a second point for story section " + std::to_string(p.StoryIndex));
    }
}

} // namespace

// Both text and doc stay alive for the whole read, because the Lists made in it refer to them.
HubData loadHub(const std::string& path, const mt::PictureExists& hasPicture) {
    const std::string text = mt::readDataText(path);
    json doc = mt::parseDataText(path, text);
    return mt::guardData(path, [&] { return readHub(path, text, doc, hasPicture); });
}

void loadUprightMap(const std::string& path, HubData& hub) {
    const std::string text = mt::readDataText(path);
    json doc = mt::parseDataText(path, text);
    mt::guardData(path, [&] { readUpright(path, text, doc, hub); });
}

void checkHubAgainstStages(const std::string& path, const HubData& hub,
                           const std::vector<StageRecord>& stages) {
    // Read again because HubData keeps neither the text nor the record positions that the messages
    // need. The path must be the file the hub came from, as record i is taken to be entry i of the
    // hub.
    const std::string text = mt::readDataText(path);
    json doc = mt::parseDataText(path, text);
    mt::guardData(path, [&] { checkAgainstStages(path, text, doc, hub, stages); });
}

} // namespace game

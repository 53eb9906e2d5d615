// Picture names in the data files: every loader that reads one refuses a name that leaves the
// art folder, is too long for it or names no picture, with the file, the place and the member.
#include "hub/HubData.h"
#include "platform/DataFile.h"
#include "story/StoryDataManager.h"
#include "support/StageFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct BadName {
    const char* what;
    std::string name;
    const char* says;
};

// Each is refused whatever folder of the art the loader looks in.
const std::vector<BadName>& badNames() {
    static const std::vector<BadName> names = {
        // It names a picture that exists, by a way through the folder above the art.
        {"a climb out that comes back", "../art/hub/cloud_a", "climbs out of the art folder"},
        {"a climb out from deep in", "hub/../../../../etc/passwd", "climbs out of the art folder"},
        {"an absolute path", "/etc/passwd", "is an absolute path"},
        {"a web address", "https://example.com/cloud", "holds a scheme or a drive"},
        {"a file scheme", "file:hub/cloud_a", "holds a scheme or a drive"},
        {"a drive", "C:/art/hub/cloud_a", "holds a scheme or a drive"},
        {"a backslash", "hub\\cloud_a", "folders are parted with \"/\""},
        {"a line break", "hub/cloud_a\n", "holds a control character"},
        {"a zero byte", std::string("hub/cloud_a\0.svg", 16), "holds a control character"},
        {"nothing", "", "is empty"},
        {"an empty part", "hub//cloud_a", "has an empty or \".\" part"},
        {"a dot part", "./hub/cloud_a", "has an empty or \".\" part"},
        // Longer than a file name may be: the system itself would refuse it at the first draw.
        {"300 characters", std::string(300, 'a'), "is 300 characters long; a picture name holds"},
        {"one past the most", std::string(201, 'a'), "is 201 characters long"},
        {"the longest name, of no picture", std::string(200, 'a'), "names no picture"},
        {"a picture the art lacks", "hub/cloud_z", "names no picture"},
        {"a folder", "hub", "names no picture"},
    };
    return names;
}

// What `load` throws, or "" when it loads.
std::string refusal(const std::function<void()>& load) {
    try {
        load();
    } catch (const mt::DataError& e) {
        return e.what();
    }
    return "";
}

void expectRefused(const std::string& message, const std::string& start, const BadName& bad) {
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    EXPECT_NE(message.find(bad.says), std::string::npos) << message;
}

TEST(PictureNames, AHubCloudWithABadPictureIsRefused) {
    const std::string shipped = mt::readDataText(test::dataPath("hub.json"));
    const std::string first = "\"hub/cloud_a\"";
    test::TempDir dir;
    const std::string path = dir.file("hub.json");
    for (const BadName& bad : badNames()) {
        SCOPED_TRACE(bad.what);
        std::string text = shipped;
        text.replace(text.find(first), first.size(), json(bad.name).dump());
        std::ofstream(path) << text;
        const std::string at = mt::textPosition(text, text.find('{', text.find("\"clouds\"")));
        expectRefused(refusal([&] { game::loadHub(path, test::shippedPicture); }),
                      path + ":" + at + ": record 0 (clouds 0): \"picture\" ", bad);
    }
}

TEST(PictureNames, AStoryLineWithABadPictureIsRefused) {
    test::TempDir dir;
    const std::string path = dir.file("B0.json");
    for (const BadName& bad : badNames()) {
        SCOPED_TRACE(bad.what);
        json line = {{"Storyimgs", bad.name}, {"Story_info", "完。"}, {"IsEnd", 1}};
        std::ofstream(path) << "[\n  " << line.dump() << "\n]\n";
        expectRefused(refusal([&] { game::loadChapter(path, test::shippedPicture); }),
                      path + ":2:3: record 0 (story line): \"Storyimgs\" ", bad);
    }
}

} // namespace

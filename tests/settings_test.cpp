// The settings file and the maker's page: what the loader refuses, what the buttons open, and
// that no button shows when no page is set.
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "services/SettingsData.h"
#include "support/TempDir.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test writes a settings file into its own temporary folder and loads it with that folder, or
// one below it, as the place to look for carried pages. SetUp() puts site/about.html there,
// because a carried page is accepted only if it exists.
class Settings : public ::testing::Test {
  protected:
    test::TempDir dir;

    void SetUp() override {
        fs::create_directories(dir.path() / "site");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before anything reads it. write() relies on the same, and each call replaces the earlier
        // settings.
        std::ofstream(dir.file("site/about.html")) << "<p>hi</p>";
    }
    std::string write(const std::string& text) {
        std::ofstream(dir.file("settings.json")) << text;
        return dir.file("settings.json");
    }
    // The loader's message, or "" when the file loads.
    std::string refusal(const std::string& text) {
        try {
            game::loadSettings(write(text), dir.path().string());
        } catch (const mt::DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Settings, TakesAWebAddressOrACarriedPageAndNothingElse) {
    // The fixed part is 20 characters, so the address has 2020, over the limit of 2000. The name
    // below has 201 + 5 = 206, over its limit of 200.
    const std::string longAddress = "https://example.org/" + std::string(2000, 'a');
    const std::string longName = std::string(201, 'a') + ".html";
    // error is a piece of the message, not the whole. Some pieces start with line and column: 3:3
    // is the third line after two spaces. The script case needs the raw string delimiter j because
    // its text holds a bracket followed by a quote, which would end a plain raw string.
    const struct {
        const char* what;
        std::string text;
        std::string error; // "" when it loads
    } cases[] = {
        {"an https address", R"({"maker_page": "https://example.org/monstile"})", ""},
        {"an http address", R"({"maker_page": "http://example.org/"})", ""},
        {"a carried page", R"({"maker_page": "site/about.html"})", ""},
        {"no page", R"({"maker_page": ""})", ""},
        {"no member", R"({})", ""},
        {"script", R"j({"maker_page": "javascript:alert(1)"})j",
         "1:2: \"maker_page\" must be an http"},
        {"a local file", R"({"maker_page": "file:///etc/passwd"})", "must be an http"},
        {"an absolute path", R"({"maker_page": "/etc/passwd"})", "must be an http"},
        {"out of the folder", R"({"maker_page": "site/../../x.html"})", "must not leave"},
        {"a missing page", R"({"maker_page": "site/none.html"})", "names no page"},
        {"a folder", R"({"maker_page": "site"})", "names no page"},
        {"a space", R"({"maker_page": "https://example.org/a b"})", "no space"},
        {"a quote", R"({"maker_page": "https://example.org/\"x"})", "no space, quote"},
        {"too long an address", "{\"maker_page\": \"" + longAddress + "\"}", "longer than 2000"},
        {"too long a name", "{\"maker_page\": \"" + longName + "\"}", "longer than 200"},
        {"not a text", R"({"maker_page": 3})", "must be a text"},
        {"an unknown member", "{\n  \"maker_page\": \"\",\n  \"colour\": 1}",
         "3:3: unknown member \"colour\""},
        {"not an object", R"(["https://example.org"])", "must be one object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = refusal(c.text);
        // Searching for an empty string succeeds in any message, so the cases that should load
        // need this exact comparison instead.
        if (c.error.empty()) {
            EXPECT_EQ(message, "");
            continue;
        }
        // A refusal must also name the settings file, so that whoever edits it knows where to
        // look.
        EXPECT_NE(message.find(dir.file("settings.json") + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
}

// The assets folder may stand anywhere; its name is written so a browser reads it as it is.
TEST_F(Settings, ACarriedPageOpensAsAFileAddressWithItsBytesEscaped) {
    // The folder name has characters that an address cannot carry as they are: a space becomes %20
    // and # becomes %23, since a bare # would start the section part.
    const fs::path root = dir.path() / "my games #1";
    fs::create_directories(root / "site");
    std::ofstream((root / "site/about.html").string()) << "<p>hi</p>";
    // The settings file lies outside root, so this also shows that the page is looked up from the
    // second argument and not beside the settings file.
    auto s = game::loadSettings(write(R"({"maker_page": "site/about.html"})"), root.string());
    EXPECT_TRUE(s.carried);
    EXPECT_EQ(s.address, "file://" + fs::absolute(dir.path()).generic_string() +
                             "/my%20games%20%231/site/about.html");
    s = game::loadSettings(write(R"({"maker_page": "https://example.org/x"})"), root.string());
    EXPECT_FALSE(s.carried);
    EXPECT_EQ(s.address, "https://example.org/x");
}

// Gives the headless backend's own list of opened addresses by reference, not a copy. The cast
// requires the game to run on that backend.
std::vector<std::string>& opened(test::TestGame& g) {
    return static_cast<mt::HeadlessBackend&>(g.engine().backend()).openedUrls;
}

// A missing object and an inactive one both give false; tests that need the object not to exist
// call find() themselves.
bool shown(test::TestGame& g, const std::string& name) {
    const mt::GameObject* obj = g.world().find(name);
    return obj && obj->activeInHierarchy();
}

// Both buttons open the shipped page, at the chosen language's section.
TEST(MakerPage, ThePlayScreenAndTheSettingsOpenTheGamesOwnPage) {
    // The expected address is built without escaping, so the asset folder's path must not contain
    // characters that the loader would escape.
    const std::string page =
        "file://" + fs::absolute(fs::path(MONSTILE_ASSET_DIR) / "site/index.html")
                        .lexically_normal()
                        .generic_string();
    test::TestGame g;
    g.store().setInt("GameStart", 1);
    g.store().setInt("Stars", 6);
    g.open("Play_3");
    g.click("maker_page");
    g.open("Main");
    // The language is set between the two clicks, so the first address ends in #tw and the second,
    // with Language at 3, in #en.
    g.world().store().setInt("Language", 3);
    g.click("Sound_button");
    ASSERT_TRUE(shown(g, "maker_page"));
    g.click("maker_page");
    // The whole list is compared, so each click must open one address, in this order, and nothing
    // else may open any.
    EXPECT_EQ(opened(g), (std::vector<std::string>{page + "#tw", page + "#en"}));
}

// The shipped folders with a settings file of the test's own.
class NoMakerPage : public ::testing::Test {
  protected:
    test::TempDir assets;

    void SetUp() override {
        const fs::path shipped = MONSTILE_ASSET_DIR;
        fs::create_directory_symlink(shipped / "art", assets.path() / "art");
        fs::create_directories(assets.path() / "data");
        // The data files are linked one by one rather than as a folder, leaving out settings.json.
        // Were it linked too, the write below would go through the link and overwrite the shipped
        // file.
        for (const auto& entry : fs::directory_iterator(shipped / "data"))
            if (entry.path().filename() != "settings.json")
                fs::create_symlink(entry.path(), assets.path() / "data" / entry.path().filename());
        std::ofstream(assets.file("data/settings.json")) << R"({"maker_page": ""})";
    }
};

TEST_F(NoMakerPage, NoButtonShowsAnywhere) {
    mt::EngineConfig config = test::headlessConfig(1, "");
    // The root must be set before TestGame is built from the config.
    config.assetRoot = assets.path().string();
    test::TestGame g(config);
    g.store().setInt("GameStart", 1);
    g.open("Play_0");
    // With an empty maker_page the button must not exist at all, which is stricter than being
    // hidden.
    EXPECT_EQ(g.world().find("maker_page"), nullptr);
    g.open("Main");
    g.click("Sound_button");
    // Proves the settings panel is really open, so that the missing button below is not just a
    // panel that never showed.
    ASSERT_TRUE(shown(g, "Sound_panel"));
    EXPECT_EQ(g.world().find("maker_page"), nullptr);
    EXPECT_TRUE(opened(g).empty());
}

} // namespace

// The script runner's rules for bad lines, comments and blank lines.
#include "app/ScriptRunner.h"
#include "support/TestGame.h"

#include "platform/Widgets.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunCase {
    const char* name;
    const char* script;
    const char* output;
    int status;
};

const char* kSixteen = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

std::string tilesWith(const std::string& last) {
    std::string s = "tiles";
    for (int i = 0; i < 15; ++i)
        s += " 0";
    return s + " " + last;
}

TEST(ScriptRunner, ABadLineStopsTheRunWithItsNumber) {
    const std::string badTile = tilesWith("x") + "\n";
    const std::string tooBig = tilesWith("4294967296") + "\n";
    const std::vector<RunCase> cases = {
        {"unknown command", "frames 1\nbogus 3\n", "error line 2: unknown command 'bogus'\n", 2},
        {"missing argument", "frames\n", "error line 1: frames takes 1 argument\n", 2},
        {"extra argument", "get A B\n", "error line 1: get takes 1 argument\n", 2},
        {"arguments to a bare command", "board 1\n", "error line 1: board takes 0 arguments\n", 2},
        {"frame count", "frames abc\n", "error line 1: bad frame count 'abc'\n", 2},
        {"negative frame count", "frames -1\n", "error line 1: bad frame count '-1'\n", 2},
        {"time", "wait soon\n", "error line 1: bad time 'soon'\n", 2},
        {"position", "down 1 up\n", "error line 1: bad position\n", 2},
        {"position count", "up 1\n", "error line 1: up takes 2 arguments\n", 2},
        {"direction", "swipe sideways\n", "error line 1: bad direction 'sideways'\n", 2},
        {"integer", "set Coins 1.5\n", "error line 1: bad integer '1.5'\n", 2},
        {"integer past 32 bits", "set Coins 2147483648\n",
         "error line 1: bad integer '2147483648'\n", 2},
        {"not a number", "setf Story_schedule nan\n", "error line 1: bad number 'nan'\n", 2},
        {"infinity", "setf Story_schedule inf\n", "error line 1: bad number 'inf'\n", 2},
        {"tile count", "tiles 2 2\n", "error line 1: tiles takes 16 arguments\n", 2},
        {"tile value", badTile.c_str(), "error line 1: bad tile value 'x'\n", 2},
        {"tile value past 32 bits", tooBig.c_str(), "error line 1: bad tile value '4294967296'\n",
         2},
        {"numbering counts comments and blank lines", "# first\n\nget A\n   \nbogus\n",
         "A=0\nerror line 5: unknown command 'bogus'\n", 2},
        {"nothing after the bad line runs", "set A 1\nbogus\nset A 2\nget A\n",
         "error line 2: unknown command 'bogus'\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame g;
        g.open("Play_limit");
        std::istringstream script(c.script);
        std::ostringstream out;
        int status = game::ScriptRunner(g.engine(), out).run(script);
        EXPECT_EQ(out.str(), c.output);
        EXPECT_EQ(status, c.status);
    }
}

TEST(ScriptRunner, CommentsAndBlankLinesAreIgnored) {
    test::TestGame g;
    g.open("Play_limit");
    std::istringstream script("\n"
                              "# a whole-line comment\n"
                              "   \n"
                              "\t\n"
                              "set A 5   # a comment after a command\n"
                              "get A#right after\n"
                              "#get A\n"
                              "setf F -0.25\r\n"
                              "getf F\r\n");
    std::ostringstream out;
    EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
    EXPECT_EQ(out.str(), "A=5\nF=-0.25\n");
}

TEST(ScriptRunner, AnEmptyScriptPrintsNothing) {
    test::TestGame g;
    std::istringstream script("");
    std::ostringstream out;
    EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(ScriptRunner, BoardCommandsNeedABoard) {
    test::TestGame g;
    g.world().registerScreen("Blank", [](mt::World&) {});
    g.open("Blank");
    for (std::string line : {std::string("board"), std::string("tiles ") + kSixteen}) {
        SCOPED_TRACE(line);
        std::istringstream script(line + "\n");
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 2);
        EXPECT_EQ(out.str(), "error line 1: this screen has no board\n");
    }
}

TEST(ScriptRunner, TilesWorkAsSoonAsTheScreenStands) {
    const std::string tiles = std::string("tiles 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 8\nboard\n");
    for (const char* screen : {"Play_3", "Play_0"}) { // Play_0 opens behind the tutorial card
        SCOPED_TRACE(screen);
        test::TestGame g;
        std::istringstream script(std::string("screen ") + screen + "\n" + tiles);
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
        EXPECT_EQ(out.str(), "4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 8\n");
    }
}

TEST(ScriptRunner, MissingAndLockedNamesAreReportedNotFatal) {
    test::TestGame g;
    g.world().registerScreen("Buttons", [](mt::World& w) {
        w.create("locked_button").add<mt::Button>().interactable = false;
        mt::GameObject& hidden = w.create("hidden_button");
        hidden.add<mt::Button>();
        hidden.setActive(false);
    });
    g.open("Buttons");
    std::istringstream script("click nothing_here\n"
                              "click locked_button\n"
                              "click hidden_button\n"
                              "find nothing_here\n"
                              "current\n");
    std::ostringstream out;
    EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
    EXPECT_EQ(out.str(), "missing nothing_here\n"
                         "locked locked_button\n"
                         "missing hidden_button\n"
                         "missing nothing_here\n"
                         "Buttons\n");
}

} // namespace

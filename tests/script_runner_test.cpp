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
        {"autoplay without a count", "autoplay\n", "error line 1: autoplay takes 1 argument\n", 2},
        {"autoplay of no moves", "autoplay 0\n", "error line 1: bad move count '0'\n", 2},
        {"autoplay backwards", "autoplay -3\n", "error line 1: bad move count '-3'\n", 2},
        {"autoplay of part of a move", "autoplay 1.5\n", "error line 1: bad move count '1.5'\n", 2},
        {"autoplay of words", "autoplay all\n", "error line 1: bad move count 'all'\n", 2},
        {"autoplay past 32 bits", "autoplay 2147483648\n",
         "error line 1: bad move count '2147483648'\n", 2},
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
    for (std::string line :
         {std::string("board"), std::string("tiles ") + kSixteen, std::string("autoplay 3")}) {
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

struct AutoplayCase {
    const char* name;
    const char* script;
    const char* output;
};

// Each run stops for its own reason, says it, and leaves the script running.
TEST(ScriptRunner, AutoplaySaysWhyItStopped) {
    const std::vector<AutoplayCase> cases = {
        {"behind the tutorial card: no swipe, no step",
         "screen Play_0\nframes 20\ntiles 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nautoplay 5\nboard\n"
         "find Step_text\n",
         "autoplay: 0 moves, the board is not taking swipes\n"
         "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "Step_text active=1 x=-4.75 y=2.45 text=\"28\"\n"},
        {"behind the cap warning",
         "set Stars 0\nscreen Play_2\nframes 20\ntiles 8 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "swipe right\nframes 12\ntiles 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nautoplay 5\nboard\n",
         "autoplay: 0 moves, the board is not taking swipes\n"
         "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"},
        {"a locked board the judge has not seen",
         "screen Play_2\nframes 20\ntiles 2 4 2 4 4 2 4 2 2 4 2 4 4 2 4 2\nautoplay 5\n",
         "autoplay: 0 moves, stuck: no move changes the board\n"},
        {"only a merge past the cap is left: the player does not make it",
         "set Stars 0\nscreen Play_2\nframes 20\ntiles 8 8 2 4 4 2 4 2 2 4 2 4 4 2 4 2\n"
         "autoplay 5\nfind caveat\nboard\n",
         "autoplay: 0 moves, stuck: only merges past the cap are left\n"
         "caveat active=0 x=0 y=0\n"
         "8 8 2 4 4 2 4 2 2 4 2 4 4 2 4 2\n"},
        {"the count runs out: one step a move",
         "screen Play_3\nautoplay 2\nfind Step_text\nautoplay 1\n",
         "autoplay: 2 moves, undecided\n"
         "Step_text active=1 x=-4.75 y=2.45 text=\"22\"\n"
         "autoplay: 1 move, undecided\n"},
        {"a stage already lost", // the spawn at the corner locks the board
         "screen Play_2\nframes 20\ntiles 2 4 2 4 4 2 4 2 2 4 2 4 0 4 2 4\nswipe left\n"
         "frames 12\nautoplay 3\n",
         "autoplay: 0 moves, lost\n"},
        {"a blow on its way: the player waits for it and for the win page",
         "set Stars 24\nset Monster13_level 100\nscreen Play_2\nframes 20\n"
         "tiles 8192 8192 8192 8192 0 0 0 0 0 0 0 0 0 0 0 0\nautoplay 3\nfind Win_page\n"
         "find Step_text\n",
         "autoplay: 1 move, won\n"
         "Win_page active=1 x=0 y=0\n"
         "Step_text active=1 x=-4.75 y=2.45 text=\"25\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame g;
        std::istringstream script(c.script);
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
        EXPECT_EQ(out.str(), c.output);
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

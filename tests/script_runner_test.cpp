// The script runner's rules for bad lines, comments and blank lines, and how it reads numbers.
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "support/TestGame.h"

#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the script language at two levels, mostly from tables with a line or script in each row
// and the exact result beside it. The parsing tests hand a single line to parseScriptLine and look
// at the ScriptCommand it fills in or the error it returns. The running tests build a TestGame,
// give ScriptRunner a script as a stream, and compare the printed text, the returned status, the
// frames that passed or the input the game saw. Status 0 means the run was not refused, even if a
// name was missing or the game was closed; status 2 means a line was refused, either while being
// read or while being carried out.
struct RunCase {
    const char* name;
    const char* script;
    const char* output;
    int status;
};

// Exactly as many values as a tiles line takes, so a line built from it has nothing wrong with its
// words. Where such a line is refused, the cause lies elsewhere, as on a screen without a board.
const char* kSixteen = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

// Puts fifteen zeros before the given word, which makes sixteen arguments. The count is then right
// and only the last value can be at fault: tilesWith("x") gets as far as the value check, where
// "tiles x" would stop at the count.
std::string tilesWith(const std::string& last) {
    std::string s = "tiles";
    for (int i = 0; i < 15; ++i)
        s += " 0";
    return s + " " + last;
}

TEST(ScriptRunner, ABadLineStopsTheRunWithItsNumber) {
    // These two strings must live as long as the table, because RunCase keeps only the pointers
    // that c_str() gives. A temporary in the row itself would leave the pointer dangling.
    const std::string badTile = tilesWith("x") + "\n";
    const std::string tooBig = tilesWith("4294967296") + "\n";
    const std::vector<RunCase> cases = {
        {"unknown command", "frames 1\nbogus 3\n", "error line 2: unknown command 'bogus'\n", 2},
        {"missing argument", "frames\n", "error line 1: frames takes 1 argument\n", 2},
        {"extra argument", "get A B\n", "error line 1: get takes 1 argument\n", 2},
        {"arguments to a bare command", "board 1\n", "error line 1: board takes 0 arguments\n", 2},
        {"frame count", "frames abc\n", "error line 1: bad frame count 'abc'\n", 2},
        {"negative frame count", "frames -1\n",
         "error line 1: frame count '-1' is out of range (0 to 2147483647)\n", 2},
        {"time", "wait soon\n", "error line 1: bad time 'soon'\n", 2},
        {"position", "down 1 up\n", "error line 1: bad position 'up'\n", 2},
        {"position count", "up 1\n", "error line 1: up takes 2 arguments\n", 2},
        {"direction", "swipe sideways\n", "error line 1: bad direction 'sideways'\n", 2},
        {"integer", "set Coins 1.5\n", "error line 1: bad integer '1.5'\n", 2},
        {"integer past 32 bits", "set Coins 2147483648\n",
         "error line 1: integer '2147483648' is out of range (-2147483648 to 2147483647)\n", 2},
        {"not a number", "setf Story_schedule nan\n", "error line 1: bad number 'nan'\n", 2},
        {"infinity", "setf Story_schedule inf\n", "error line 1: bad number 'inf'\n", 2},
        {"tile count", "tiles 2 2\n", "error line 1: tiles takes 16 arguments\n", 2},
        {"tile value", badTile.c_str(), "error line 1: bad tile value 'x'\n", 2},
        {"tile value past 32 bits", tooBig.c_str(),
         "error line 1: tile value '4294967296' is out of range (-2147483648 to 2147483647)\n", 2},
        {"numbering counts comments and blank lines", "# first\n\nget A\n   \nbogus\n",
         "A=0\nerror line 5: unknown command 'bogus'\n", 2},
        {"autoplay without a count", "autoplay\n", "error line 1: autoplay takes 1 argument\n", 2},
        {"autoplay of no moves", "autoplay 0\n",
         "error line 1: move count '0' is out of range (1 to 2147483647)\n", 2},
        {"autoplay backwards", "autoplay -3\n",
         "error line 1: move count '-3' is out of range (1 to 2147483647)\n", 2},
        {"autoplay of part of a move", "autoplay 1.5\n", "error line 1: bad move count '1.5'\n", 2},
        {"autoplay of words", "autoplay all\n", "error line 1: bad move count 'all'\n", 2},
        {"autoplay past 32 bits", "autoplay 2147483648\n",
         "error line 1: move count '2147483648' is out of range (1 to 2147483647)\n", 2},
        {"nothing after the bad line runs", "set A 1\nbogus\nset A 2\nget A\n",
         "error line 2: unknown command 'bogus'\n", 2},
        {"a story's taps off the story screen", "read 3\n",
         "error line 1: this screen tells no story\n", 2},
        {"a screenshot without the window", "screenshot shot.png\n",
         "error line 1: screenshots need the window (run without --headless)\n", 2},
        {"repeat alone", "repeat\n", "error line 1: repeat takes a count and a command\n", 2},
        {"repeat without a command", "repeat 3 # get A\n",
         "error line 1: repeat takes a count and a command\n", 2},
        {"repeat of a repeat", "repeat 2 repeat 2 get A\n",
         "error line 1: repeat takes one command, not another repeat\n", 2},
        {"repeat of an unknown command", "repeat 2 bogus\n",
         "error line 1: unknown command 'bogus'\n", 2},
        {"repeat of a bad line", "repeat 2 frames\n", "error line 1: frames takes 1 argument\n", 2},
        {"a repeated command that fails stops at its first run", "repeat 3 read 1\nget A\n",
         "error line 1: this screen tells no story\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame g;
        // The read rows depend on this screen telling no story. Their lines are well formed, so
        // they are refused only when carried out, and they must give the same "error line" text
        // and status as a line that cannot be read.
        g.open("Play_limit");
        std::istringstream script(c.script);
        std::ostringstream out;
        int status = game::ScriptRunner(g.engine(), out).run(script);
        EXPECT_EQ(out.str(), c.output);
        EXPECT_EQ(status, c.status);
    }
}

struct RefusedNumber {
    const char* line;
    const char* error;
};

// Counts and store values are whole numbers within their range; positions, times and setf's
// value are any finite float. Past either the line is refused and says why.
TEST(ScriptNumbers, AreRefusedWithTheirRange) {
    // Two kinds of refusal are kept apart: "bad" for text that is not a number of the wanted kind,
    // "out of range" for one that is but does not fit. 4294967306 is 2^32 + 10, so a reader that
    // wrapped at 32 bits would take it for 10 frames; 99999999999999999999 does not fit 64 bits
    // either and must still be a range error. 3e9 is "bad" as a count because whole numbers take
    // no exponent, while 1e39 as a time is well formed and merely too large for a float.
    const std::vector<RefusedNumber> cases = {
        {"frames 2147483648", "frame count '2147483648' is out of range (0 to 2147483647)"},
        {"frames 4294967306", "frame count '4294967306' is out of range (0 to 2147483647)"},
        {"frames 99999999999999999999",
         "frame count '99999999999999999999' is out of range (0 to 2147483647)"},
        {"frames -99999999999999999999",
         "frame count '-99999999999999999999' is out of range (0 to 2147483647)"},
        {"frames 3e9", "bad frame count '3e9'"},
        {"frames 1e10", "bad frame count '1e10'"},
        {"frames 1.5", "bad frame count '1.5'"},
        {"frames 0x10", "bad frame count '0x10'"},
        {"frames 12abc", "bad frame count '12abc'"},
        {"frames -", "bad frame count '-'"},
        {"frames ++3", "bad frame count '++3'"},
        {"frames +-3", "bad frame count '+-3'"},
        {"read 0", "tap count '0' is out of range (1 to 2147483647)"},
        {"read 2147483648", "tap count '2147483648' is out of range (1 to 2147483647)"},
        {"read 2.0", "bad tap count '2.0'"},
        {"autoplay 1e3", "bad move count '1e3'"},
        {"set Coins -2147483649",
         "integer '-2147483649' is out of range (-2147483648 to 2147483647)"},
        {"set Coins 1e3", "bad integer '1e3'"},
        {"wait -0.5", "time '-0.5' is out of range (0 or more)"},
        {"wait 1e39", "time '1e39' is out of range (beyond a float)"},
        {"wait nan", "bad time 'nan'"},
        {"wait 2s", "bad time '2s'"},
        {"down 0 1e39", "position '1e39' is out of range (beyond a float)"},
        {"up -inf 0", "bad position '-inf'"},
        {"setf F 1e999", "number '1e999' is out of range (beyond a float)"},
        {"setf F -3.5e38", "number '-3.5e38' is out of range (beyond a float)"},
        {"setf F 0x1p3", "bad number '0x1p3'"},
        {"setf F 1,5", "bad number '1,5'"},
        {"repeat 0 log", "repeat count '0' is out of range (1 to 2147483647)"},
        {"repeat -2 log", "repeat count '-2' is out of range (1 to 2147483647)"},
        {"repeat 2147483648 log", "repeat count '2147483648' is out of range (1 to 2147483647)"},
        {"repeat 1.5 log", "bad repeat count '1.5'"},
        {"repeat log 2", "bad repeat count 'log'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Declared inside the loop, like the error below it, so a message left by one row cannot
        // satisfy the next.
        game::ScriptCommand cmd;
        std::string error;
        EXPECT_FALSE(game::parseScriptLine(c.line, cmd, error));
        EXPECT_EQ(error, c.error);
    }
}

// Pairs a line with a function that picks out the field its number should land in, which lets a
// single table cover fields of different types.
struct ReadNumber {
    const char* line;
    // The common return type is double because it holds every 32-bit integer and every float
    // exactly, so nothing is lost on the way to the comparison.
    double (*field)(const game::ScriptCommand&);
    // For a float field this has to be the value after rounding to float, hence 3e38f and 1e-45f
    // in the table: the double 3e38 is not a float's value and would not compare equal. 0.25 and
    // 2.5 are exact in both types and need no suffix.
    double want;
};

// The count belongs to the command itself, not to a repeat around it: "repeat 3 frames 7" gives 7
// here, and the 3 goes to times.
double countOf(const game::ScriptCommand& c) {
    return static_cast<double>(c.count);
}
// Serves both wait's time and setf's value, which share this field.
double numberOf(const game::ScriptCommand& c) {
    return c.number;
}
double xOf(const game::ScriptCommand& c) {
    return c.x;
}
double yOf(const game::ScriptCommand& c) {
    return c.y;
}
// The whole number of a set line, which unlike a count may be negative, down to -2147483648.
double valueOf(const game::ScriptCommand& c) {
    return c.value;
}
// A line without repeat reads as 1, so a plain command and "repeat 1" ask for the same thing.
double timesOf(const game::ScriptCommand& c) {
    return static_cast<double>(c.times);
}

TEST(ScriptNumbers, AreReadWholeToTheEndsOfTheirRange) {
    // The limits here sit right beside the refused ones: 2147483647 frames are read and 2147483648
    // are not, and a move count starts at 1 where a frame count starts at 0. Too small is treated
    // differently from too large: 1e-50 quietly becomes 0, while 1e39 is an error.
    const std::vector<ReadNumber> cases = {
        {"frames 0", countOf, 0},
        {"frames 2147483647", countOf, 2147483647},
        {"frames +12", countOf, 12},
        {"frames 007", countOf, 7},
        {"autoplay 1", countOf, 1},
        {"read 2147483647", countOf, 2147483647},
        {"set Coins -2147483648", valueOf, -2147483648.0},
        {"set Coins 2147483647", valueOf, 2147483647},
        {"set Coins -0", valueOf, 0},
        {"down 1e-45 0", xOf, 1e-45f}, // the smallest float above 0, a denormal
        {"down 0 -1e-45", yOf, -1e-45f},
        {"up .25 0", xOf, 0.25},
        {"up 0 +2.5", yOf, 2.5},
        {"down 3.4028235e38 0", xOf, FLT_MAX}, // rounds down to the largest float
        {"down 0 -3.4028235e38", yOf, -FLT_MAX},
        {"wait 1e-50", numberOf, 0}, // below the smallest float: it rounds to 0
        {"wait 0.5", numberOf, 0.5},
        {"wait 3e38", numberOf, 3e38f},
        {"setf F -0.25", numberOf, -0.25},
        {"setf F 1e-45", numberOf, 1e-45f},
        {"setf F 5.", numberOf, 5},
        {"log", timesOf, 1},
        {"repeat 1 log", timesOf, 1},
        {"repeat +2147483647 log", timesOf, 2147483647},
        {"repeat 3 frames 7", countOf, 7},
        {"repeat 3 set Coins -5", valueOf, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        game::ScriptCommand cmd;
        std::string error;
        // An assertion that ends the test, since the fields of a refused command would say nothing
        // useful; the parser's message is printed to show why it was refused.
        ASSERT_TRUE(game::parseScriptLine(c.line, cmd, error)) << error;
        // Exact equality is right even for the fractions, as no arithmetic is done on them after
        // they are read.
        EXPECT_EQ(c.field(cmd), c.want);
    }
}

// The line is a std::string rather than a pointer because the tiles row is put together at run
// time, and because the test adds a word to the end of each command.
struct VerbCase {
    std::string line;
    game::ScriptVerb verb;
};

// Each command word reads as its own command, with just its own count of words after it.
TEST(ScriptCommands, EachWordReadsAsItsCommand) {
    using game::ScriptVerb;
    // A repeated line carries the verb of the command inside it, so there is no verb of its own
    // for repeat in this table. A line with only a comment is read successfully and yields None.
    const std::vector<VerbCase> cases = {
        {"screen Hub", ScriptVerb::Screen},
        {"frames 3", ScriptVerb::Frames},
        {"wait 1", ScriptVerb::Wait},
        {"down 1 2", ScriptVerb::Down},
        {"up 1 2", ScriptVerb::Up},
        {"swipe left", ScriptVerb::Swipe},
        {"click Start", ScriptVerb::Click},
        {std::string("tiles ") + kSixteen, ScriptVerb::Tiles},
        {"board", ScriptVerb::Board},
        {"set Coins 5", ScriptVerb::Set},
        {"setf Story_schedule 2.5", ScriptVerb::Setf},
        {"get Coins", ScriptVerb::Get},
        {"getf Story_schedule", ScriptVerb::Getf},
        {"find Step_text", ScriptVerb::Find},
        {"log", ScriptVerb::Log},
        {"sounds", ScriptVerb::Sounds},
        {"music", ScriptVerb::Music},
        {"current", ScriptVerb::Current},
        {"read 4", ScriptVerb::Read},
        {"key escape", ScriptVerb::Key},
        {"screenshot shot.png", ScriptVerb::Screenshot},
        {"autoplay 2", ScriptVerb::Autoplay},
        {"repeat 2 click Level_button", ScriptVerb::Click},
        {"repeat 4 board", ScriptVerb::Board},
        {"   # only a comment", ScriptVerb::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        game::ScriptCommand cmd;
        std::string error;
        ASSERT_TRUE(game::parseScriptLine(c.line, cmd, error)) << error;
        EXPECT_EQ(cmd.verb, c.verb);
        // A word added to a comment is still part of the comment, so this line has no wrong count
        // to report.
        if (c.verb == ScriptVerb::None) continue;
        // Taken before the next parse, which writes to the same cmd. For a repeated command it
        // counts only the inner command's words: "repeat 4 board" has 0, and its error must read
        // "board takes 0 arguments".
        size_t n = cmd.args.size();
        // The extra word makes every command one argument too long. The name compared below is
        // read from cmd after this refusal, so a refused line must leave the name in place even
        // though its verb goes back to None.
        EXPECT_FALSE(game::parseScriptLine(c.line + " 1", cmd, error));
        EXPECT_EQ(error, mt::cat({cmd.name, " takes ", std::to_string(n), " argument",
                                  n == 1 ? "" : "s"}));
        EXPECT_EQ(cmd.verb, ScriptVerb::None) << "a refused line asks for nothing";
    }
}

struct FrameCase {
    const char* script;
    unsigned frames;
};

// A count runs exactly that many frames, a time the nearest whole number of frames.
TEST(ScriptNumbers, CountsRunExactlyThatManyFrames) {
    // The game runs 60 frames to the second, so 0.5 s is 30 frames. The rounding turns at half a
    // frame: 0.0083 × 60 = 0.498 gives 0 and 0.0084 × 60 = 0.504 gives 1. A press takes one frame
    // and a swipe two, so five swipes take 10; setf takes none. A repeat multiplies what its
    // command uses, 3 × 7 = 21.
    const std::vector<FrameCase> cases = {
        {"frames 0\n", 0},           {"frames 7\n", 7},           {"frames +3\n", 3},
        {"wait 0.5\n", 30},          {"wait 1e-45\n", 0},         {"wait 0.0083\n", 0},
        {"wait 0.0084\n", 1},        {"down 1e-45 0\n", 1},       {"swipe left\n", 2},
        {"setf F 3e38\n", 0},        {"frames 1\nwait 1\n", 61},  {"repeat 3 frames 7\n", 21},
        {"repeat 2 wait 0.5\n", 60}, {"repeat 5 swipe up\n", 10}, {"repeat 4 frames 0\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        test::TestGame g;
        // The screen is left empty on purpose, so that nothing on it adds output of its own to the
        // check below.
        g.world().registerScreen("Blank", [](mt::World&) {});
        g.open("Blank");
        // Read after the screen is open, so that frames spent on opening it are not counted as the
        // script's.
        unsigned before = g.world().frameCount();
        std::istringstream script(c.script);
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(g.world().frameCount() - before, c.frames);
    }
}

// Writes down a line a frame: the pointer's press and release there (world units) and its keys.
class InputRecord : public mt::Component<InputRecord> {
  public:
    // Belongs to the test, not to the component. It has to be set before the first update, which
    // is why the screen's builder fills it in as soon as it adds the component.
    std::vector<std::string>* frames = nullptr;

    // Adds an entry even for a frame in which nothing happened, so the place in the list tells the
    // frame and an empty string marks a quiet one. Several events in one frame are joined by ", ",
    // always in the order press, release, keys, so an unexpected overlap shows up as a longer
    // line.
    void update(float) override {
        const mt::Input& in = world().input();
        std::vector<std::string> seen;
        if (in.pointerDownThisFrame()) seen.push_back(at("down", in.downPosition()));
        if (in.pointerUpThisFrame()) seen.push_back(at("up", in.upPosition()));
        for (auto& [key, name] : kKeys)
            if (in.keyPressed(key)) seen.push_back(mt::cat({"key ", name}));
        std::string line;
        for (auto& s : seen)
            line += (line.empty() ? "" : ", ") + s;
        frames->push_back(line);
    }

  private:
    // Only keys listed here are recorded, and this order decides how several in one frame are
    // written. A new key command needs its key added, or its frame would look empty.
    static constexpr std::pair<mt::Key, const char*> kKeys[] = {{mt::Key::Left, "Left"},
                                                                {mt::Key::Right, "Right"},
                                                                {mt::Key::Up, "Up"},
                                                                {mt::Key::Down, "Down"},
                                                                {mt::Key::Escape, "Escape"},
                                                                {mt::Key::LogWindow, "LogWindow"},
                                                                {mt::Key::DevPanel, "DevPanel"},
                                                                {mt::Key::FrameRate, "FrameRate"},
                                                                {mt::Key::PageUp, "PageUp"},
                                                                {mt::Key::PageDown, "PageDown"}};

    // Input positions come in screen units while scripts speak in world units, so the camera turns
    // them back before they are written. %g keeps six significant digits, which hides the tiny
    // error of the trip to the screen and back: -0.6 prints as "-0.6". It also prints 1 as "1",
    // matching the way the table is written.
    std::string at(const char* what, mt::Vec2 screen) const {
        mt::Vec3 p = world().camera().screenToWorld(screen);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %g %g", what, p.x, p.y);
        return buf;
    }
};

struct InputCase {
    const char* script;
    std::vector<std::string> frames; // what each frame the script ran saw
};

// The pointer and key commands reach the game as its input, each in frames of its own.
TEST(ScriptRunner, PointerAndKeyCommandsAreTheGamesInput) {
    // A swipe presses at (0, -0.6) in one frame and lets go one unit away in the next: up ends at
    // -0.6 + 1 = 0.4, down at -1.6. In the row with "frames 1" between press and release, the
    // middle entry is empty because a pointer that is merely held is not a new press.
    const std::vector<InputCase> cases = {
        {"down 1 2\n", {"down 1 2"}},
        {"up -0.5 0.25\n", {"up -0.5 0.25"}},
        {"down 3 -1\nframes 1\nup 3 -1\n", {"down 3 -1", "", "up 3 -1"}},
        {"swipe left\n", {"down 0 -0.6", "up -1 -0.6"}},
        {"swipe up\n", {"down 0 -0.6", "up 0 0.4"}},
        {"swipe down\n", {"down 0 -0.6", "up 0 -1.6"}},
        {"swipe right\n", {"down 0 -0.6", "up 1 -0.6"}},
        {"key escape\n", {"key Escape"}},
        {"key f1\n", {"key LogWindow"}},
        {"key f2\n", {"key DevPanel"}},
        {"key left\nkey right\n", {"key Left", "key Right"}},
        {"key up\nkey down\n", {"key Up", "key Down"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        test::TestGame g;
        std::vector<std::string> frames;
        // The builder gets the list by reference and hands its address to the recorder, so the
        // entries stay readable in the test without looking up the component.
        g.world().registerScreen("Recorder", [&frames](mt::World& w) {
            w.create("recorder").add<InputRecord>().frames = &frames;
        });
        g.open("Recorder");
        // Drops whatever the recorder wrote while the screen was opening. Those entries would
        // otherwise stand before the script's own and shift every row.
        frames.clear();
        std::istringstream script(c.script);
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(ScriptRunner, CommentsAndBlankLinesAreIgnored) {
    test::TestGame g;
    g.open("Play_limit");
    // The # needs no space before it: "get A#right after" must ask for A and not for a longer
    // name. The last two lines end in \r\n, and the carriage return must not become part of the
    // number or of the name F, or the value set would not be the one read back.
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

// A repeated command prints what it prints at each run, in order.
TEST(ScriptRunner, ARepeatRunsItsCommandThatManyTimes) {
    test::TestGame g;
    g.open("Play_limit");
    // A click on a missing name is reported without counting as a failure, so the second run still
    // happens and the line appears twice. The comment after it must not be taken for more
    // arguments. The final get shows that the script goes on after a repeat.
    std::istringstream script("set A 4\n"
                              "repeat 3 get A\n"
                              "repeat 2 click nothing_here  # a comment after it\n"
                              "get A\n");
    std::ostringstream out;
    EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
    EXPECT_EQ(out.str(), "A=4\nA=4\nA=4\nmissing nothing_here\nmissing nothing_here\nA=4\n");
}

TEST(ScriptRunner, AnEmptyScriptPrintsNothing) {
    test::TestGame g;
    // No screen is opened either, so a run with nothing to do must not depend on one.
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
    // There is no frames line between the screen command and this one, so the board must be ready
    // to take tiles by the time screen is done. The 4 at the start and the 8 at the end differ,
    // which shows that board prints the values in the order tiles took them.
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
    // Where no move may be made, the scripts print the board or the step counter afterwards, since
    // the message alone would not prove it. Two moves take Step_text from 24 to 22. The locked
    // board alternates 2 and 4, so no neighbours match and no cell is free. In the lost row,
    // swiping left turns the last row 0 4 2 4 into 4 2 4 0; a 2 spawned in that gap has a 4 to its
    // left and a 4 above, which ends the stage before autoplay starts.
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
         "screen Play_3\nfind Step_text\nautoplay 2\nfind Step_text\nautoplay 1\n",
         "Step_text active=1 x=-4.75 y=2.45 text=\"24\"\n"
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
        // These scripts open their screens themselves, and rows that change stored values do so
        // before the screen command, so the screen starts with those values in place.
        std::istringstream script(c.script);
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
        EXPECT_EQ(out.str(), c.output);
    }
}

struct SoundsCase {
    size_t played;
    const char* first; // the first line printed
};

// A long run's record keeps the latest effects; `sounds` says how many older ones went.
TEST(ScriptRunner, SoundsSaysHowManyOlderEffectsWereDropped) {
    // Taken from the audio class instead of being written as a number, so the rows stay on the
    // edge of the limit if it changes.
    constexpr size_t kKept = mt::HeadlessAudio::kEffectRecord;
    // A record that is exactly full has lost nothing and prints no notice. One effect more drops
    // e0 and needs the singular "effect"; 1234 more need the plural.
    const std::vector<SoundsCase> cases = {
        {2, "e0 1"},
        {kKept, "e0 1"},
        {kKept + 1, "… 1 older effect dropped"},
        {kKept + 1234, "… 1234 older effects dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        test::TestGame g;
        // Effects are played straight into the recording audio, so the script itself holds nothing
        // but the sounds commands.
        auto voice = g.audio().createVoice(false);
        // Each clip is named after its place in the sequence, so the printed names tell which
        // effects were kept and in what order.
        for (size_t i = 0; i < c.played; ++i)
            voice->playOneShot(
                mt::AudioClip{mt::cat({"e", std::to_string(i)}), "", nullptr, false, {}}, 1, 0, 1);
        std::istringstream script("sounds\nsounds\n");
        std::ostringstream out;
        EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string l; std::getline(printed, l);)
            lines.push_back(l);
        // The dropped line, then the kept effects oldest first; the second `sounds` is empty.
        size_t kept = std::min(c.played, kKept);
        // Has to stop the test on failure, because the checks below read the first and last lines
        // and index into the list.
        ASSERT_EQ(lines.size(), kept + (c.played > kKept ? 1 : 0));
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(lines.back(), mt::cat({"e", std::to_string(c.played - 1), " 1"}));
        // Counting back from the end skips the notice when there is one. With kKept + 1234 effects
        // played, the index is 1 and the oldest one kept is e1234; with 2 played, it is 0 and e0.
        EXPECT_EQ(lines[lines.size() - kept],
                  mt::cat({"e", std::to_string(c.played - kept), " 1"}));
    }
}

TEST(ScriptRunner, MissingAndLockedNamesAreReportedNotFatal) {
    test::TestGame g;
    // Three ways for a click to fail: no such object, a button that is there but not interactable,
    // and one whose object is inactive. Only the second is "locked"; an inactive button is
    // reported just like a name that does not exist.
    g.world().registerScreen("Buttons", [](mt::World& w) {
        w.create("locked_button").add<mt::Button>().interactable = false;
        mt::GameObject& hidden = w.create("hidden_button");
        hidden.add<mt::Button>();
        hidden.setActive(false);
    });
    g.open("Buttons");
    // The closing current prints the screen's name, which proves that the run went on past all
    // four reports.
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

namespace {

// A run whose window is closed ends there: no more frames, no more commands, status 0.
TEST(ScriptRunner, AClosedGameEndsTheRunAtOnce) {
    test::TestGame g;
    std::ostringstream out;
    // One runner serves both scripts, before and after the close, so the second run meets a game
    // that was working a moment ago.
    game::ScriptRunner runner(g.engine(), out);
    unsigned before = g.world().frameCount();
    // The first run shows that frames really advance, so the unchanged count at the end is due to
    // the close. It also sets Coins, so the get in the second script would have a value to print
    // if it ran.
    std::istringstream first("set Coins 5\nframes 10\n");
    EXPECT_EQ(runner.run(first), 0);
    EXPECT_EQ(g.world().frameCount() - before, 10u);
    static_cast<mt::HeadlessBackend&>(g.engine().backend()).close();
    // The count is huge so that a runner which ignored the close would be noticed by the time it
    // took, not only by the frame check.
    std::istringstream rest("frames 2000000000\nget Coins\n");
    EXPECT_EQ(runner.run(rest), 0);
    EXPECT_EQ(out.str(), "") << "nothing after the close";
    // Still measured from before the first run: the 10 are that run's frames, and the second one
    // added none.
    EXPECT_EQ(g.world().frameCount() - before, 10u);
}

// A close during a repeat ends it there: the runs left are not made (all of them would take
// minutes), and nothing after it runs.
TEST(ScriptRunner, AClosedGameEndsARepeatAtOnce) {
    test::TestGame g;
    // Held by reference and captured that way by the button's action, so the click closes the very
    // backend this game runs on.
    auto& backend = static_cast<mt::HeadlessBackend&>(g.engine().backend());
    g.world().registerScreen("Closer", [&backend](mt::World& w) {
        w.create("close").add<mt::Button>().bind([&backend] { backend.close(); });
    });
    g.open("Closer");
    std::ostringstream out;
    // This is the largest count repeat accepts, so the test can finish quickly only if the runner
    // checks for the close between runs.
    std::istringstream script("repeat 2147483647 click close\nget Coins\n");
    unsigned before = g.world().frameCount();
    EXPECT_EQ(game::ScriptRunner(g.engine(), out).run(script), 0);
    // Empty output also tells that the button was found: a wrong name would have printed "missing
    // close".
    EXPECT_EQ(out.str(), "");
    // An upper bound, not an exact count: the one click that closes the game may use a frame or
    // two, and the exact number is not part of the rule.
    EXPECT_LE(g.world().frameCount() - before, 2u);
}

} // namespace

// Script lines read into commands: every word is checked before anything runs, so a bad line
// stops a script without touching the game.
#pragma once

#include "platform/Input.h"
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// What a line asks the runner to do: one for each command word.
enum class ScriptVerb {
    None, // a blank or comment line
    Screen,
    Frames,
    Wait,
    Down,
    Up,
    Swipe,
    Click,
    Tiles,
    Board,
    State,
    Set,
    Setf,
    Get,
    Getf,
    Find,
    Log,
    Sounds,
    Music,
    Current,
    Read,
    Key,
    Screenshot,
    Autoplay,
};

// A line read and checked: its verb, and its arguments as written and as the verb reads them.
struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::None;
    std::string name;              // the command word; "" for a blank or comment line
    std::vector<std::string> args; // the words after it, as written
    int64_t times = 1;             // runs in a row: a "repeat N" before the command
    int64_t count = 0;             // frames; autoplay's moves; read's taps
    float number = 0;              // wait's seconds; setf's value
    float x = 0, y = 0;            // down, up
    int32_t value = 0;             // set
    std::array<int32_t, 16> tiles{};
    mt::Vec3 direction{}; // swipe
    mt::Key key = mt::Key::Count;
};

// Reads one line ("#" starts a comment; "repeat N" before a command runs it N times). False with
// `error` set ("bad frame count 'x'", "frame count '-1' is out of range (0 to 2147483647)") when
// the line is malformed.
bool parseScriptLine(const std::string& line, ScriptCommand& out, std::string& error);

// How a number word reads.
enum class NumberWord { Ok, Bad, OutOfRange };
// A whole number in decimal digits, with an optional sign, from `lo` to `hi`.
NumberWord readWholeNumber(const std::string& word, int64_t lo, int64_t hi, int64_t& out);
// A decimal number (with an optional exponent) that is a finite float once rounded.
NumberWord readFloatNumber(const std::string& word, float& out);

} // namespace game

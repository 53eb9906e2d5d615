/*
 * Turns one line of script text into a checked command, or into an error message that quotes or
 * names what was wrong. The line is cut into words, an optional repeat prefix is taken off, and
 * the command word picks a row of a table that gives the argument count and a reader. The count is
 * checked before the reader runs, so readers index the arguments freely. Number words go through
 * two public functions whose three-way verdict becomes the error text in one place. Nothing here
 * touches the running game.
 */
#include "app/ScriptParser.h"

#include "platform/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace game {

namespace {

// Held in 64 bits so that a word is compared with the 32-bit limits before anything is narrowed.
constexpr int64_t kInt32Min = INT32_MIN, kInt32Max = INT32_MAX;

// A leading "+" before a digit or a point, which from_chars does not take.
std::string_view withoutPlus(const std::string& word) {
    // The view points into the caller's string, so it must not outlive it. A word such as "+-5"
    // keeps its plus and is refused later.
    std::string_view s = word;
    if (s.size() > 1 && s[0] == '+' &&
        (std::isdigit(static_cast<unsigned char>(s[1])) || s[1] == '.'))
        s.remove_prefix(1);
    return s;
}

std::string range(int64_t lo, int64_t hi) {
    return mt::cat({"(", std::to_string(lo), " to ", std::to_string(hi), ")"});
}

} // namespace

// `out` is written only on Ok; after either failure it keeps its old value.
NumberWord readWholeNumber(const std::string& word, int64_t lo, int64_t hi, int64_t& out) {
    std::string_view s = withoutPlus(word);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars runs over all the digits even when they overflow, so this test comes first:
    // "99999999999999999999x" is Bad for its tail, while the same digits alone go on to be
    // OutOfRange.
    if (end != s.data() + s.size() || ec == std::errc::invalid_argument) return NumberWord::Bad;
    if (ec == std::errc::result_out_of_range || v < lo || v > hi) return NumberWord::OutOfRange;
    out = v;
    return NumberWord::Ok;
}

NumberWord readFloatNumber(const std::string& word, float& out) {
    std::string_view s = withoutPlus(word);
    float v = 0;
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no from_chars for floats; strtof reads the same
    // decimal words once those only it would take (hexadecimal, "inf", "nan") are turned away.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return NumberWord::Bad;
    // strtof needs a terminated string, and the copy gives `stop` an end to be compared with.
    // Words made of allowed characters in a wrong order, such as "1e" or "1-2", stop short and are
    // Bad.
    std::string copy(s);
    char* stop = nullptr;
    v = std::strtof(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return NumberWord::Bad;
    if (std::isinf(v)) return NumberWord::OutOfRange;
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end != s.data() + s.size() || ec == std::errc::invalid_argument) return NumberWord::Bad;
    if (ec == std::errc::result_out_of_range) {
        // Too large, or so small that it rounds to zero or a denormal: strtof tells which (the
        // game runs in the "C" locale, so its decimal point is the one the word uses).
        v = std::strtof(std::string(s).c_str(), nullptr);
        // "1e60" becomes infinity and is refused here, while "1e-60" goes on as zero or next to it
        // and is accepted.
        if (std::isinf(v)) return NumberWord::OutOfRange;
    }
#endif
    // from_chars takes these words without an error, so the tests above let them through.
    if (!std::isfinite(v)) return NumberWord::Bad; // "nan", "inf"
    out = v;
    return NumberWord::Ok;
}

namespace {

// Returns false, as outOfRange does, so that a reader can set the error and fail in one return
// statement.
bool bad(const char* what, const std::string& word, std::string& error) {
    error = mt::cat({"bad ", what, " '", word, "'"});
    return false;
}

bool outOfRange(const char* what, const std::string& word, const std::string& range,
                std::string& error) {
    error = mt::cat({what, " '", word, "' is out of range ", range});
    return false;
}

// The one way a number word's verdict becomes the line's error.
bool accepted(NumberWord verdict, const char* what, const std::string& word,
              const std::string& range, std::string& error) {
    // There is no default case, so a compiler can warn when a new verdict is left out.
    switch (verdict) {
    case NumberWord::Ok:
        return true;
    case NumberWord::Bad:
        return bad(what, word, error);
    case NumberWord::OutOfRange:
        return outOfRange(what, word, range, error);
    }
    return false;
}

bool whole(const std::string& word, const char* what, int64_t lo, int64_t hi, int64_t& v,
           std::string& error) {
    return accepted(readWholeNumber(word, lo, hi, v), what, word, range(lo, hi), error);
}

bool int32(const std::string& word, const char* what, int32_t& v, std::string& error) {
    int64_t wide = 0;
    // Reading wide first makes 2147483648 an error instead of a wrapped negative number.
    if (!whole(word, what, kInt32Min, kInt32Max, wide, error)) return false;
    v = static_cast<int32_t>(wide);
    return true;
}

bool real(const std::string& word, const char* what, float& v, std::string& error) {
    return accepted(readFloatNumber(word, v), what, word, "(beyond a float)", error);
}

// A word that names one of a table's entries.
template <class Table, class Value>
bool named(const Table& table, const std::string& word, const char* what, Value& v,
           std::string& error) {
    // The match is exact and minds case: "Left" is not "left".
    for (auto& [name, value] : table)
        if (word == name) {
            v = value;
            return true;
        }
    return bad(what, word, error);
}

// Each reads a command's argument words (already counted) into its fields.
bool readFrames(ScriptCommand& c, std::string& error) {
    // Zero is allowed and runs no frames, unlike the counts of moves and taps, which start at 1.
    return whole(c.args[0], "frame count", 0, kInt32Max, c.count, error);
}

bool readMoves(ScriptCommand& c, std::string& error) {
    // The upper limit matters: the runner casts this count, and that of the taps, to int.
    return whole(c.args[0], "move count", 1, kInt32Max, c.count, error);
}

bool readTaps(ScriptCommand& c, std::string& error) {
    return whole(c.args[0], "tap count", 1, kInt32Max, c.count, error);
}

bool readTime(ScriptCommand& c, std::string& error) {
    if (!real(c.args[0], "time", c.number, error)) return false;
    // The sign is checked after the number is stored, so a refused line can leave a negative time
    // in the command.
    return c.number >= 0 || outOfRange("time", c.args[0], "(0 or more)", error);
}

bool readPosition(ScriptCommand& c, std::string& error) {
    return real(c.args[0], "position", c.x, error) && real(c.args[1], "position", c.y, error);
}

bool readDirection(ScriptCommand& c, std::string& error) {
    static const std::pair<const char*, mt::Vec3> dirs[] = {
        {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}, {"up", {0, 1, 0}}, {"down", {0, -1, 0}}};
    return named(dirs, c.args[0], "direction", c.direction, error);
}

bool readKey(ScriptCommand& c, std::string& error) {
    static const std::pair<const char*, mt::Key> keys[] = {
        {"escape", mt::Key::Escape}, {"f1", mt::Key::LogWindow}, {"f2", mt::Key::DevPanel},
        {"left", mt::Key::Left},     {"right", mt::Key::Right},  {"up", mt::Key::Up},
        {"down", mt::Key::Down}};
    return named(keys, c.args[0], "key", c.key, error);
}

bool readTiles(ScriptCommand& c, std::string& error) {
    // Any 32-bit integer passes; whether it makes sense as a tile is not checked here.
    for (size_t i = 0; i < c.tiles.size(); ++i)
        if (!int32(c.args[i], "tile value", c.tiles[i], error)) return false;
    return true;
}

bool readInteger(ScriptCommand& c, std::string& error) {
    // The first argument is the store key, kept as written; only the second is a number.
    return int32(c.args[1], "integer", c.value, error);
}

bool readNumber(ScriptCommand& c, std::string& error) {
    return real(c.args[1], "number", c.number, error);
}

// A command: its word, what it asks for, how many words follow it and how they read.
struct Syntax {
    const char* word;
    ScriptVerb verb;
    // The exact count, not a minimum. It must cover every index the reader uses.
    size_t args;
    bool (*read)(ScriptCommand&, std::string&); // null: the words are all it needs
};

// The 16 for "tiles" must match the size of the command's tile array, since its reader takes one
// argument for each element.
constexpr Syntax kCommands[] = {
    {"screen", ScriptVerb::Screen, 1, nullptr},
    {"frames", ScriptVerb::Frames, 1, readFrames},
    {"wait", ScriptVerb::Wait, 1, readTime},
    {"down", ScriptVerb::Down, 2, readPosition},
    {"up", ScriptVerb::Up, 2, readPosition},
    {"swipe", ScriptVerb::Swipe, 1, readDirection},
    {"click", ScriptVerb::Click, 1, nullptr},
    {"tiles", ScriptVerb::Tiles, 16, readTiles},
    {"board", ScriptVerb::Board, 0, nullptr},
    {"state", ScriptVerb::State, 0, nullptr},
    {"set", ScriptVerb::Set, 2, readInteger},
    {"setf", ScriptVerb::Setf, 2, readNumber},
    {"get", ScriptVerb::Get, 1, nullptr},
    {"getf", ScriptVerb::Getf, 1, nullptr},
    {"find", ScriptVerb::Find, 1, nullptr},
    {"log", ScriptVerb::Log, 0, nullptr},
    {"sounds", ScriptVerb::Sounds, 0, nullptr},
    {"music", ScriptVerb::Music, 0, nullptr},
    {"current", ScriptVerb::Current, 0, nullptr},
    {"read", ScriptVerb::Read, 1, readTaps},
    {"key", ScriptVerb::Key, 1, readKey},
    {"screenshot", ScriptVerb::Screenshot, 1, nullptr},
    {"autoplay", ScriptVerb::Autoplay, 1, readMoves},
};

const Syntax* syntaxOf(const std::string& word) {
    for (const Syntax& s : kCommands)
        if (word == s.word) return &s;
    return nullptr;
}

} // namespace

bool parseScriptLine(const std::string& text, ScriptCommand& out, std::string& error) {
    // Clears whatever an earlier line left, so a reused command starts with one run and no verb.
    out = ScriptCommand{};
    // Without a "#" find gives npos and the whole line is kept. The cut also falls inside a word:
    // "click a#b" reads as "click a".
    std::istringstream in(text.substr(0, text.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(std::move(w));
    // A blank or comment line succeeds with the verb None, which the runner passes over.
    if (words.empty()) return true;
    size_t first = 0;
    if (words[0] == "repeat") {
        if (words.size() < 3) {
            error = "repeat takes a count and a command";
            return false;
        }
        // "repeat 0" is out of range, so a repeated command runs at least once.
        if (!whole(words[1], "repeat count", 1, kInt32Max, out.times, error)) return false;
        if (words[2] == "repeat") {
            error = "repeat takes one command, not another repeat";
            return false;
        }
        first = 2;
    }
    // For "repeat 3 frames 10", `first` is 2: the name is "frames", the arguments are just "10"
    // and `times` is 3. Without the prefix `first` is 0.
    out.name = words[first];
    out.args.assign(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end());
    const Syntax* syntax = syntaxOf(out.name);
    if (!syntax) {
        error = "unknown command '" + out.name + "'";
        return false;
    }
    if (out.args.size() != syntax->args) {
        size_t n = syntax->args;
        error = out.name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    }
    if (syntax->read && !syntax->read(out, error)) return false;
    // Set last, so a refused line keeps the verb None even if some of its fields are filled.
    out.verb = syntax->verb;
    return true;
}

} // namespace game

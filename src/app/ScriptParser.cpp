#include "app/ScriptParser.h"

#include "platform/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace game {

namespace {

constexpr int64_t kInt32Min = INT32_MIN, kInt32Max = INT32_MAX;

// A leading "+" before a digit or a point, which from_chars does not take.
std::string_view withoutPlus(const std::string& word) {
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

NumberWord readWholeNumber(const std::string& word, int64_t lo, int64_t hi, int64_t& out) {
    std::string_view s = withoutPlus(word);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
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
        if (std::isinf(v)) return NumberWord::OutOfRange;
    }
#endif
    if (!std::isfinite(v)) return NumberWord::Bad; // "nan", "inf"
    out = v;
    return NumberWord::Ok;
}

bool parseScriptLine(const std::string& text, ScriptCommand& out, std::string& error) {
    out = ScriptCommand{};
    std::string line = text.substr(0, text.find('#'));
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(std::move(w));
    if (words.empty()) return true;
    out.name = words[0];
    out.args.assign(words.begin() + 1, words.end());
    const std::string& cmd = out.name;
    const std::vector<std::string>& a = out.args;

    auto need = [&](size_t n) {
        if (a.size() == n) return true;
        error = cmd + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    };
    auto whole = [&](const std::string& word, const char* what, int64_t lo, int64_t hi,
                     int64_t& v) {
        switch (readWholeNumber(word, lo, hi, v)) {
        case NumberWord::Ok:
            return true;
        case NumberWord::Bad:
            error = std::string("bad ") + what + " '" + word + "'";
            return false;
        case NumberWord::OutOfRange:
            error = std::string(what) + " '" + word + "' is out of range " + range(lo, hi);
            return false;
        }
        return false;
    };
    auto real = [&](const std::string& word, const char* what, float& v) {
        switch (readFloatNumber(word, v)) {
        case NumberWord::Ok:
            return true;
        case NumberWord::Bad:
            error = std::string("bad ") + what + " '" + word + "'";
            return false;
        case NumberWord::OutOfRange:
            error = std::string(what) + " '" + word + "' is out of range (beyond a float)";
            return false;
        }
        return false;
    };
    // A word that names one of a table's entries.
    auto named = [&](const auto& table, const std::string& word, const char* what, auto& v) {
        for (auto& [name, value] : table)
            if (word == name) {
                v = value;
                return true;
            }
        error = std::string("bad ") + what + " '" + word + "'";
        return false;
    };
    auto int32 = [&](const std::string& word, const char* what, int32_t& v) {
        int64_t wide = 0;
        if (!whole(word, what, kInt32Min, kInt32Max, wide)) return false;
        v = static_cast<int32_t>(wide);
        return true;
    };

    // Commands of one name or none: the word itself is all they need.
    for (const char* bare : {"board", "log", "sounds", "music", "current"})
        if (cmd == bare) return need(0);
    for (const char* named : {"screen", "click", "get", "getf", "find", "screenshot"})
        if (cmd == named) return need(1);

    if (cmd == "frames") return need(1) && whole(a[0], "frame count", 0, kInt32Max, out.count);
    if (cmd == "autoplay") return need(1) && whole(a[0], "move count", 1, kInt32Max, out.count);
    if (cmd == "read") return need(1) && whole(a[0], "tap count", 1, kInt32Max, out.count);
    if (cmd == "wait") {
        if (!need(1) || !real(a[0], "time", out.number)) return false;
        if (out.number < 0) {
            error = "time '" + a[0] + "' is out of range (0 or more)";
            return false;
        }
        return true;
    }
    if (cmd == "down" || cmd == "up") {
        if (!need(2)) return false;
        for (size_t i = 0; i < 2; ++i) {
            float& v = i == 0 ? out.x : out.y;
            if (readFloatNumber(a[i], v) == NumberWord::Ok) continue;
            real(a[i], "position", v);
            return false;
        }
        return true;
    }
    if (cmd == "swipe") {
        if (!need(1)) return false;
        static const std::pair<const char*, mt::Vec3> dirs[] = {
            {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}, {"up", {0, 1, 0}}, {"down", {0, -1, 0}}};
        return named(dirs, a[0], "direction", out.direction);
    }
    if (cmd == "key") {
        if (!need(1)) return false;
        static const std::pair<const char*, mt::Key> keys[] = {
            {"escape", mt::Key::Escape}, {"f1", mt::Key::LogWindow}, {"f2", mt::Key::DevPanel},
            {"left", mt::Key::Left},     {"right", mt::Key::Right},  {"up", mt::Key::Up},
            {"down", mt::Key::Down}};
        return named(keys, a[0], "key", out.key);
    }
    if (cmd == "tiles") {
        if (!need(16)) return false;
        for (size_t i = 0; i < 16; ++i)
            if (!int32(a[i], "tile value", out.tiles[i])) return false;
        return true;
    }
    if (cmd == "set") return need(2) && int32(a[1], "integer", out.value);
    if (cmd == "setf") return need(2) && real(a[1], "number", out.number);
    error = "unknown command '" + cmd + "'";
    return false;
}

} // namespace game

#include "platform/DataFile.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace mt {

namespace {

std::string position(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Where the number quoted in a parser's message ("… parsing '1e999'") stands, outside strings.
size_t numberAt(const std::string& text, const std::string& message) {
    size_t open = message.rfind(" '"), close = message.rfind('\'');
    if (open == std::string::npos || close <= open + 2) return 0;
    const std::string number = message.substr(open + 2, close - open - 2);
    auto part = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
               c == '+' || c == '-';
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"';)
                i += text[i] == '\\' ? 2 : 1;
            continue;
        }
        if (text.compare(i, number.size(), number) == 0 && (i == 0 || !part(text[i - 1])) &&
            (i + number.size() == text.size() || !part(text[i + number.size()])))
            return i;
    }
    return 0;
}

} // namespace

std::string readDataText(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DataError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

nlohmann::json loadDataFile(const std::string& path) {
    std::string text = readDataText(path);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string msg = e.what();
        if (auto p = msg.find("syntax error"); p != std::string::npos) msg = msg.substr(p);
        throw DataError(path + ":" + position(text, at) + ": " + msg);
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double ("1e999"): the parser names the number, not where.
        std::string msg = e.what();
        if (auto p = msg.find("] "); p != std::string::npos) msg = msg.substr(p + 2);
        throw DataError(path + ":" + position(text, numberAt(text, e.what())) + ": " + msg);
    }
}

// A light walk over text that parsed: strings are skipped whole, so braces inside them do not
// count.
std::string recordPosition(const std::string& text, const std::string& list, size_t index) {
    int depth = 0;
    const int listDepth = list.empty() ? 0 : 1;
    bool inList = false;
    size_t seen = 0;
    std::string lastKey;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            size_t start = ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            if (depth == 1) lastKey = text.substr(start, i - start);
            continue;
        }
        if (c == '[' || c == '{') {
            if (c == '[' && depth == listDepth && (list.empty() || lastKey == list)) inList = true;
            if (c == '{' && inList && depth == listDepth + 1 && seen++ == index)
                return position(text, i);
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
            if (depth == listDepth) inList = false;
        }
    }
    return "";
}

void dataFault(const std::string& path, size_t record, const std::string& what,
               const std::string& message) {
    throw DataError(path + ": record " + std::to_string(record) + " (" + what + "): " + message);
}

void RecordReader::fail(const std::string& message) const {
    if (at.empty()) dataFault(path, index, what, message);
    throw DataError(path + ":" + at + ": record " + std::to_string(index) + " (" + what +
                    "): " + message);
}

const nlohmann::json& RecordReader::member(const nlohmann::json& obj, const char* name,
                                           bool required) const {
    static const nlohmann::json none;
    auto it = obj.find(name);
    if (it == obj.end()) {
        if (required) fail(std::string("missing \"") + name + "\"");
        return none;
    }
    return *it;
}

int32_t RecordReader::integer(const nlohmann::json& obj, const char* name, bool required,
                              int32_t fallback) const {
    const nlohmann::json& v = member(obj, name, required);
    if (v.is_null()) return fallback;
    if (!v.is_number_integer()) fail(std::string("\"") + name + "\" must be a whole number");
    if (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX)
        fail(std::string("\"") + name + "\" is out of range");
    int64_t n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) fail(std::string("\"") + name + "\" is out of range");
    return static_cast<int32_t>(n);
}

float RecordReader::number(const nlohmann::json& obj, const char* name, bool required,
                           float fallback) const {
    const nlohmann::json& v = member(obj, name, required);
    if (v.is_null()) return fallback;
    if (!v.is_number()) fail(std::string("\"") + name + "\" must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e6)
        fail(std::string("\"") + name + "\" is out of range");
    return static_cast<float>(d);
}

bool RecordReader::boolean(const nlohmann::json& obj, const char* name, bool fallback) const {
    const nlohmann::json& v = member(obj, name, false);
    if (v.is_null()) return fallback;
    if (!v.is_boolean()) fail(std::string("\"") + name + "\" must be true or false");
    return v.get<bool>();
}

std::string RecordReader::text(const nlohmann::json& obj, const char* name, bool required) const {
    const nlohmann::json& v = member(obj, name, required);
    if (v.is_null()) return {};
    if (!v.is_string()) fail(std::string("\"") + name + "\" must be a text");
    return v.get<std::string>();
}

void RecordReader::checkMembers(const nlohmann::json& obj,
                                std::initializer_list<const char*> known) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) fail("unknown member \"" + it.key() + "\"");
    }
}

} // namespace mt

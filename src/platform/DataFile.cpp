#include "platform/DataFile.h"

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

} // namespace

nlohmann::json loadDataFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DataError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string msg = e.what();
        if (auto p = msg.find("syntax error"); p != std::string::npos) msg = msg.substr(p);
        throw DataError(path + ":" + position(text, at) + ": " + msg);
    }
}

void dataFault(const std::string& path, size_t record, const std::string& what,
               const std::string& message) {
    throw DataError(path + ": record " + std::to_string(record) + " (" + what + "): " + message);
}

} // namespace mt

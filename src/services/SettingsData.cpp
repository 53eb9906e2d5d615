#include "services/SettingsData.h"

#include "platform/DataFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace game {

namespace {

using nlohmann::json;

constexpr size_t kLongestAddress = 2000, kLongestPageName = 200;

bool webAddress(const std::string& s) {
    return s.starts_with("https://") || s.starts_with("http://");
}

// What is wrong with the address, or "" when a browser may be handed it as it stands.
std::string addressFault(const std::string& s) {
    if (s.size() > kLongestAddress)
        return "is longer than " + std::to_string(kLongestAddress) + " characters";
    auto plain = [](unsigned char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\\'; };
    if (!std::all_of(s.begin(), s.end(), plain))
        return "must hold no space, quote, backslash or control character";
    return "";
}

// What is wrong with the name of a page the game carries, or "".
std::string pageFault(const std::string& name, const std::string& assetRoot) {
    namespace fs = std::filesystem;
    if (name.size() > kLongestPageName)
        return "is longer than " + std::to_string(kLongestPageName) + " characters";
    const fs::path p(name);
    // No scheme but the two a page is served by: not javascript:, not file:.
    if (p.is_absolute() || name.find(':') != std::string::npos)
        return "must be an http:// or https:// address or a page in the assets folder";
    for (const fs::path& part : p)
        if (part == "..") return "must not leave the assets folder (\"..\")";
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(assetRoot) / p, ec))
        return "names no page in the assets folder (" + assetRoot + "/" + name + ")";
    return "";
}

#ifdef __EMSCRIPTEN__
// The page is served beside the game, under the same name.
std::string carriedPageAddress(const std::string& page, const std::string&) {
    return page;
}
#else
// The file:// address of a carried page: its absolute path, each byte a browser could misread
// written as %XX.
std::string carriedPageAddress(const std::string& page, const std::string& assetRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string path =
        fs::absolute(fs::path(assetRoot) / page, ec).lexically_normal().generic_string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}
#endif

// "LINE:COLUMN" of the member's value, for the message.
std::string where(const std::string& text, const char* name) {
    const size_t at = text.find("\"" + std::string(name) + "\"");
    return at == std::string::npos ? "1:1" : mt::textPosition(text, at);
}

} // namespace

SettingsData loadSettings(const std::string& path, const std::string& assetRoot) {
    const std::string text = mt::readDataText(path);
    const json doc = mt::parseDataText(path, text);
    if (!doc.is_object()) throw mt::DataError(path + ":1:1: the settings must be one object");
    auto fail = [&](const char* name, const std::string& message) {
        throw mt::DataError(path + ":" + where(text, name) + ": \"" + name + "\" " + message);
    };
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "maker_page")
            throw mt::DataError(path + ":" + where(text, it.key().c_str()) + ": unknown member \"" +
                                it.key() + "\"");
    SettingsData s;
    auto page = doc.find("maker_page");
    if (page == doc.end()) return s;
    if (!page->is_string()) fail("maker_page", "must be a text");
    s.maker_page = page->get<std::string>();
    if (s.maker_page.empty()) return s;
    std::string fault = addressFault(s.maker_page);
    if (fault.empty() && !webAddress(s.maker_page)) fault = pageFault(s.maker_page, assetRoot);
    if (!fault.empty()) fail("maker_page", fault);
    s.carried = !webAddress(s.maker_page);
    s.address = s.carried ? carriedPageAddress(s.maker_page, assetRoot) : s.maker_page;
    return s;
}

} // namespace game

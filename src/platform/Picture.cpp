/*
 * Looks up pictures under the root's art folder and learns their size from the first bytes of the
 * file, without decoding the image. PictureLibrary::get() prefers an SVG, falls back to a PNG, and
 * remembers each picture it finds. artHasPicture() tests only that a file exists, so it can say
 * yes where get() finds no usable size and returns null.
 */
#include "platform/Picture.h"

#include "platform/Log.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace mt {

namespace {

// The number of the attribute `name="..."` in `tag`, or 0. The attribute must stand alone
// (after a space), so "width" never matches inside "stroke-width".
float attribute(const std::string& tag, const char* name) {
    const size_t len = std::strlen(name);
    // A rejected hit moves the search on: in `stroke-width="2" width="40"` the first "width"
    // follows a hyphen and is passed over, and the second gives 40.
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + len;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || tag[i] != '"') continue;
        ++i;
        size_t end = i;
        // Units are left off, so "40px" reads as 40 and "100%" as 100; a value starting with a
        // minus sign has no digits here and is passed over.
        while (end < tag.size() &&
               (std::isdigit(static_cast<unsigned char>(tag[end])) || tag[end] == '.'))
            ++end;
        if (end == i) continue;
        return std::strtof(tag.substr(i, end - i).c_str(), nullptr);
    }
    return 0;
}

bool svgSize(const std::string& file, Vec2& px) {
    // The size stands in the opening tag, near the top: the drawing itself is never read here.
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char chunk[4096];
    size_t open = std::string::npos, close = std::string::npos;
    // The last, short read fails but still delivers bytes, which gcount() reports.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        // Chunks accumulate so that a tag split across two of them is still found.
        text.append(chunk, size_t(in.gcount()));
        if (open == std::string::npos) open = text.find("<svg");
        if (open != std::string::npos) close = text.find('>', open);
        if (close != std::string::npos) break;
    }
    if (open == std::string::npos) return false;
    std::string tag =
        text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    px = {attribute(tag, "width"), attribute(tag, "height")};
    // An SVG lacking either a width or a height, say with only a viewBox, counts as having no
    // size.
    return px.x > 0 && px.y > 0;
}

bool pngSize(const std::string& file, Vec2& px) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    auto be = [&](int o) {
        return (uint32_t(head[o]) << 24) | (uint32_t(head[o + 1]) << 16) |
               (uint32_t(head[o + 2]) << 8) | head[o + 3];
    };
    // Width and height are big-endian at offsets 16 and 20: bytes 0, 0, 1, 44 make 300.
    px = {static_cast<float>(be(16)), static_cast<float>(be(20))};
    return px.x > 0 && px.y > 0;
}

bool regularFile(const std::string& file) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

} // namespace

bool artHasPicture(const std::string& root, const std::string& name) {
    const std::string base = root + "/art/" + name;
    return regularFile(base + ".svg") || regularFile(base + ".png");
}

const Picture* PictureLibrary::get(const std::string& name) {
    // Only successes are kept, so a missing picture is looked for, and logged, again on each call.
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.get();
    auto pic = std::make_unique<Picture>();
    pic->name = name;
    Vec2 px;
    std::string base = root_ + "/art/" + name;
    if (regularFile(base + ".svg") && svgSize(base + ".svg", px)) {
        pic->file = base + ".svg";
        pic->svg = true;
    } else if (regularFile(base + ".png") && pngSize(base + ".png", px)) {
        pic->file = base + ".png";
    } else {
        log_->write("missing picture: " + name);
        return nullptr;
    }
    pic->nativeSize = {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit};
    // The map owns the picture and nothing here erases entries, so the pointer stays good as long
    // as the library does.
    return pictures_.emplace(name, std::move(pic)).first->second.get();
}

} // namespace mt

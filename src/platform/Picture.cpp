#include "platform/Picture.h"

#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace mt {

namespace {

bool svgSize(const std::string& file, Vec2& px) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    std::string tag = text.substr(open, text.find('>', open) - open);
    static const std::regex w(R"(\swidth\s*=\s*"([0-9.]+))"), h(R"(\sheight\s*=\s*"([0-9.]+))");
    std::smatch mw, mh;
    if (!std::regex_search(tag, mw, w) || !std::regex_search(tag, mh, h)) return false;
    px = {std::strtof(mw[1].str().c_str(), nullptr), std::strtof(mh[1].str().c_str(), nullptr)};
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
    px = {static_cast<float>(be(16)), static_cast<float>(be(20))};
    return px.x > 0 && px.y > 0;
}

} // namespace

const Picture* PictureLibrary::get(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.get();
    auto pic = std::make_unique<Picture>();
    pic->name = name;
    Vec2 px;
    std::string base = root_ + "/art/" + name;
    if (std::filesystem::exists(base + ".svg") && svgSize(base + ".svg", px)) {
        pic->file = base + ".svg";
        pic->svg = true;
    } else if (std::filesystem::exists(base + ".png") && pngSize(base + ".png", px)) {
        pic->file = base + ".png";
    } else {
        log_->write("missing picture: " + name);
        return nullptr;
    }
    pic->nativeSize = {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit};
    return pictures_.emplace(name, std::move(pic)).first->second.get();
}

} // namespace mt

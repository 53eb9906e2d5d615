// Pictures (SVG or PNG) by name, with their native size in world units (100 pixels a unit).
#pragma once

#include "platform/Math.h"

#include <map>
#include <memory>
#include <string>

namespace mt {

class Log;

struct Picture {
    std::string name; // e.g. "board/marker"
    std::string file{};
    Vec2 nativeSize{}; // world units
    bool svg = false;
};

// Whether `root`'s art folder holds the picture `name` as PictureLibrary reads it: a regular
// file art/NAME.svg or art/NAME.png. Never throws; a name the system refuses holds none.
bool artHasPicture(const std::string& root, const std::string& name);

class PictureLibrary {
  public:
    static constexpr float kPixelsPerUnit = 100;

    PictureLibrary(std::string root, Log& log) : root_(std::move(root)), log_(&log) {}
    // The picture "dir/name" from art/dir/name.svg or .png; none (and a log line) if absent.
    const Picture* get(const std::string& name);

  private:
    std::string root_;
    Log* log_;
    std::map<std::string, std::unique_ptr<Picture>> pictures_;
};

} // namespace mt

// Rastered pictures kept on disk between runs, so a picture drawn at a size it was drawn at
// before is read back instead of rastered again.
#pragma once

#include <string>

struct SDL_Surface;

namespace mt {

class PictureCache {
  public:
    // Files under `dir` (none when empty: nothing is read or kept).
    explicit PictureCache(std::string dir) : dir_(std::move(dir)) {}

    // The raster of `file` at w x h, if one was kept for the file as it is now (its size and
    // modification time). A damaged, cut short or foreign cache file is never trusted: it reads
    // as absent, and the next put() writes over it.
    SDL_Surface* get(const std::string& file, int w, int h) const;
    // Keeps `s`, the raster of `file` at its size, for the next run. Failures are quiet: the
    // cache only saves time.
    void put(const std::string& file, SDL_Surface* s) const;

    // $XDG_CACHE_HOME/monstile/pictures (or ~/.cache/...), or "" when neither is known.
    static std::string defaultDir();

  private:
    std::string pathFor(const std::string& key) const;
    std::string dir_;
};

} // namespace mt

// Rastered pictures kept on disk between runs, so a picture drawn at a size it was drawn at
// before is read back instead of rastered again.
#pragma once

#include <optional>
#include <string>

struct SDL_Surface;

namespace mt {

class PictureCache {
  public:
    // Past this, the rasters used longest ago are removed: each window size keeps its own
    // rasters, and art that changed leaves its old ones behind.
    static constexpr unsigned long long kDefaultBudget = 256ull << 20;

    // Files under `dir` (none when empty: nothing is read or kept), `budget` bytes at most.
    explicit PictureCache(std::string dir, unsigned long long budget = kDefaultBudget)
        : dir_(std::move(dir)), budget_(budget) {}

    // The raster of `file` at w x h, if one was kept for the file as it is now (its size and
    // modification time). A damaged, cut short or foreign cache file is never trusted: it reads
    // as absent, and the next put() writes over it. A raster read counts as used now.
    SDL_Surface* get(const std::string& file, int w, int h) const;
    // Keeps `s`, the raster of `file` at its size, for the next run. Failures are quiet: the
    // cache only saves time.
    void put(const std::string& file, SDL_Surface* s) const;

    // $XDG_CACHE_HOME/monstile/pictures (or ~/.cache/...), or "" when neither is known or
    // nothing written would outlast the run (the browser's files live in its memory).
    static std::string defaultDir();

  private:
    std::string pathFor(const std::string& key) const;
    // Counts the folder's rasters and removes those used longest ago until the rest fit the
    // budget.
    void keepToBudget() const;
    std::string dir_;
    unsigned long long budget_;
    // The rasters' bytes on disk as last counted, plus this cache's puts since.
    mutable std::optional<unsigned long long> kept_;
};

} // namespace mt

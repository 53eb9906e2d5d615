/*
 * Stores pictures already drawn at a given size as raw pixels on disk, so that a later run can
 * load them without rasterising. The key joins the source file's path, size and time with the
 * drawn size and the SDL_image version; its hash names the cache file, and a change in any part
 * leads to another file. get takes a file only if header, key, length and checksum all agree, and
 * otherwise returns null so the caller draws afresh. put writes a file and keeps the folder within
 * budget_ by removing the rasters unused for longest.
 */
#include "platform/sdl/PictureCache.h"

#include "platform/Hash.h"
#include "platform/ReplaceFile.h"
#include "platform/UserDirs.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace mt {

namespace fs = std::filesystem;

namespace {

// The layout of a cache file: this header, the key's bytes, then the pixels, row after row.
constexpr char kMagic[8] = {'M', 'n', 'S', 't', 'P', 'i', 'x', '1'};

// Written and read as plain memory, so a change to the fields or their order makes existing files
// unreadable; kMagic should change with it.
struct Header {
    char magic[8];
    uint32_t keyBytes;
    uint32_t width, height;
    uint32_t format; // an SDL pixel format of 4 bytes a pixel
    uint64_t pixelBytes;
    uint64_t checksum; // of the pixels
};

// A quick sum of the pixels, eight bytes at a time, that any changed byte changes.
uint64_t checksum(const unsigned char* p, size_t n) {
    uint64_t a = 0x9E3779B97F4A7C15ull, b = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        // The multiplication makes the order of words matter, while `b` is their plain sum. Of 20
        // bytes, two words go through here and the last 4 bytes go singly below.
        a = (a ^ v) * 0x100000001B3ull;
        b += v;
    }
    for (; i < n; ++i)
        a = (a ^ p[i]) * 0x100000001B3ull;
    return a ^ (b << 1);
}

// What the raster depends on: the file as it is now, the drawn size and the rasteriser.
std::string keyOf(const std::string& file, int w, int h) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "";
    SDL_version v;
    SDL_IMAGE_VERSION(&v);
    char buf[160];
    std::snprintf(buf, sizeof buf, "|%lld|%lld.%09ld|%dx%d|image %d.%d.%d",
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec, w, h, v.major, v.minor, v.patch);
    return fs::absolute(file).string() + buf;
}

} // namespace

std::string PictureCache::defaultDir() {
#ifdef __EMSCRIPTEN__
    return "";
#else
    const std::string base = userDir("XDG_CACHE_HOME", ".cache");
    return base.empty() ? "" : (fs::path(base) / "monstile" / "pictures").string();
#endif
}

std::string PictureCache::pathFor(const std::string& key) const {
    char name[32];
    // Sixteen hex digits of a 64-bit hash. Two keys may share a name, which is why the full key is
    // stored in the file and compared in get.
    std::snprintf(name, sizeof name, "%016llx.px",
                  static_cast<unsigned long long>(fnv1a(key.data(), key.size())));
    return (fs::path(dir_) / name).string();
}

SDL_Surface* PictureCache::get(const std::string& file, int w, int h) const {
    if (dir_.empty() || w <= 0 || h <= 0) return nullptr;
    const std::string key = keyOf(file, w, h);
    if (key.empty()) return nullptr;
    std::ifstream in(pathFor(key), std::ios::binary);
    Header hd{};
    if (!in.read(reinterpret_cast<char*>(&hd), sizeof hd)) return nullptr;
    // All sizes are checked against what the caller asked for before anything is allocated, so a
    // damaged header can't call for a huge buffer.
    if (std::memcmp(hd.magic, kMagic, sizeof kMagic) != 0 || hd.keyBytes != key.size() ||
        hd.width != uint32_t(w) || hd.height != uint32_t(h) ||
        hd.pixelBytes != uint64_t(w) * uint64_t(h) * 4 || SDL_BYTESPERPIXEL(hd.format) != 4 ||
        !SDL_ISPIXELFORMAT_ALPHA(hd.format))
        return nullptr;
    std::string stored(key.size(), '\0');
    if (!in.read(stored.data(), std::streamsize(stored.size())) || stored != key) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, hd.format);
    if (!s) return nullptr;
    bool ok = true;
    auto* pixels = static_cast<unsigned char*>(s->pixels);
    // Row by row, since SDL may pad rows: a width of 3 needs 12 bytes, but the pitch can be
    // larger.
    for (int y = 0; y < h && ok; ++y)
        ok = bool(in.read(reinterpret_cast<char*>(pixels + size_t(y) * s->pitch),
                          std::streamsize(w) * 4));
    // Nothing may follow the pixels, and they must be the ones written.
    ok = ok && in.peek() == std::char_traits<char>::eof();
    if (ok) {
        uint64_t sum = 0;
        if (s->pitch == w * 4) {
            sum = checksum(pixels, size_t(hd.pixelBytes));
        } else {
            // The checksum was taken over rows without padding, so they are packed the same way
            // before comparing.
            std::vector<unsigned char> packed(size_t(hd.pixelBytes));
            for (int y = 0; y < h; ++y)
                std::memcpy(packed.data() + size_t(y) * w * 4, pixels + size_t(y) * s->pitch,
                            size_t(w) * 4);
            sum = checksum(packed.data(), packed.size());
        }
        ok = sum == hd.checksum;
    }
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    in.close();
    std::error_code ec;
    // Marks the raster as just used; keepToBudget goes by this time. A failure is ignored, as the
    // picture itself is good.
    fs::last_write_time(pathFor(key), fs::file_time_type::clock::now(), ec);
    return s;
}

// The caller keeps the surface; its pixels are only copied. The size in the key is the surface's
// own, so get must ask for exactly that size.
void PictureCache::put(const std::string& file, SDL_Surface* s) const {
    if (dir_.empty() || !s || s->format->BytesPerPixel != 4) return;
    const std::string key = keyOf(file, s->w, s->h);
    if (key.empty()) return;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::vector<unsigned char> packed(size_t(s->w) * size_t(s->h) * 4);
    if (SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y)
        std::memcpy(packed.data() + size_t(y) * s->w * 4,
                    static_cast<unsigned char*>(s->pixels) + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    Header hd{};
    std::memcpy(hd.magic, kMagic, sizeof kMagic);
    hd.keyBytes = uint32_t(key.size());
    hd.width = uint32_t(s->w);
    hd.height = uint32_t(s->h);
    hd.format = s->format->format;
    hd.pixelBytes = packed.size();
    hd.checksum = checksum(packed.data(), packed.size());
    const std::string path = pathFor(key);
    // Measured before the write, because afterwards the old length is gone.
    const auto found = fs::file_size(path, ec);
    const unsigned long long replaced = ec ? 0 : found; // a raster this one writes over
    const bool written = replaceFile(path, [&](std::ostream& out) {
        out.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        out.write(key.data(), std::streamsize(key.size()));
        out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    });
    if (!written) return;
    // The folder is counted once; while the rasters fit, each put only adds its own bytes.
    const unsigned long long bytes = sizeof hd + key.size() + packed.size();
    if (kept_) {
        // With 1000 bytes kept, 200 replaced and 300 written, the count becomes 1100. The min
        // keeps the unsigned difference from wrapping if the count was too low.
        const unsigned long long after = *kept_ - std::min(*kept_, replaced) + bytes;
        if (after <= budget_) {
            kept_ = after;
            return;
        }
    }
    // Reached on the first put, when nothing has been counted, or when the sum passes the budget;
    // both need a true count of the folder.
    keepToBudget();
}

void PictureCache::keepToBudget() const {
    struct Kept {
        fs::file_time_type used;
        unsigned long long bytes;
        fs::path path;
    };
    std::vector<Kept> kept;
    unsigned long long total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        // Other files in the folder are neither counted nor removed.
        if (e.path().extension() != ".px") continue;
        std::error_code fileEc;
        const auto bytes = e.file_size(fileEc);
        const auto used = e.last_write_time(fileEc);
        if (fileEc) continue;
        kept.push_back({used, bytes, e.path()});
        total += bytes;
    }
    kept_ = total;
    if (total <= budget_) return;
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : kept) {
        if (total <= budget_) break;
        // Only a file really removed lowers the total, so one that can't be deleted makes the loop
        // go on to the next oldest.
        if (fs::remove(k.path, ec)) total -= k.bytes;
    }
    kept_ = total;
}

} // namespace mt

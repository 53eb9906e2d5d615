// The disk cache of rastered pictures: what it gives back is what was kept, for the file as it
// is now and the size asked for; a cache file it did not write whole is never trusted.
#include "platform/sdl/PictureCache.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PictureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = dir_.file("picture.svg");
        writeSource("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'/>");
    }

    void writeSource(const std::string& text) {
        std::ofstream(source_, std::ios::binary | std::ios::trunc) << text;
    }
    std::string cacheDir() const { return dir_.file("cache"); }
    // The one file the cache holds.
    fs::path cacheFile() const {
        for (auto& e : fs::directory_iterator(cacheDir()))
            return e.path();
        return {};
    }
    // A picture of w x h whose every pixel differs from the next.
    static SDL_Surface* picture(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    0xFF000000u | Uint32(y * w + x) * 2654435761u >> 8;
        return s;
    }
    static bool samePixels(SDL_Surface* a, SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format)
            return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<Uint8*>(b->pixels) + y * b->pitch, size_t(a->w) * 4))
                return false;
        return true;
    }

    test::TempDir dir_;
    std::string source_;
};

TEST_F(PictureCacheTest, GivesBackWhatWasKeptForTheSameFileAndSize) {
    mt::PictureCache cache(cacheDir());
    SDL_Surface* kept = picture(37, 21);
    EXPECT_EQ(cache.get(source_, 37, 21), nullptr);
    cache.put(source_, kept);
    SDL_Surface* back = cache.get(source_, 37, 21);
    EXPECT_TRUE(samePixels(kept, back));
    SDL_FreeSurface(back);

    struct MissCase {
        const char* name;
        std::function<void()> change;
        int w, h;
    };
    const std::vector<MissCase> misses = {
        {"another size", [] {}, 38, 21},
        {"another height", [] {}, 37, 20},
        {"the file edited to another length", [&] { writeSource("<svg/>"); }, 37, 21},
        {"the file touched",
         [&] {
             fs::last_write_time(source_, fs::last_write_time(source_) + std::chrono::seconds(5));
         },
         37, 21},
        {"the file gone", [&] { fs::remove(source_); }, 37, 21},
    };
    for (const auto& m : misses) {
        SCOPED_TRACE(m.name);
        writeSource("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'/>");
        cache.put(source_, kept);
        m.change();
        EXPECT_EQ(cache.get(source_, m.w, m.h), nullptr);
    }
    // Nothing is kept or read without a folder.
    writeSource("<svg/>");
    mt::PictureCache none("");
    none.put(source_, kept);
    EXPECT_EQ(none.get(source_, 37, 21), nullptr);
    SDL_FreeSurface(kept);
}

// `bytes` with one bit of the byte at `at` turned over.
std::string flip(std::string bytes, size_t at) {
    if (at < bytes.size()) bytes.replace(at, 1, 1, static_cast<char>(bytes.at(at) ^ 0x08));
    return bytes;
}

TEST_F(PictureCacheTest, ADamagedOrForeignCacheFileIsIgnoredAndWrittenOver) {
    mt::PictureCache cache(cacheDir());
    SDL_Surface* kept = picture(16, 9);
    struct DamageCase {
        const char* name;
        std::function<std::string(std::string)> damage; // the file's bytes, damaged
    };
    const std::vector<DamageCase> cases = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut inside the header", [](std::string b) { return b.substr(0, 20); }},
        {"cut inside the pixels", [](std::string b) { return b.substr(0, b.size() - 7); }},
        {"a byte more", [](std::string b) { return b + "x"; }},
        {"a pixel changed", [](std::string b) { return flip(b, b.size() - 5); }},
        {"another key",
         [](std::string b) { return flip(b, 48); }}, // within the key, past the header
        {"another program's file", [](std::string b) { return "PNG" + b.substr(3); }},
        {"random bytes", [](std::string b) { return std::string(b.size(), '\x5a'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cacheDir());
        cache.put(source_, kept);
        const fs::path file = cacheFile();
        ASSERT_FALSE(file.empty());
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(bytes);
        EXPECT_EQ(cache.get(source_, 16, 9), nullptr);
        // The next raster takes its place, and is read back.
        cache.put(source_, kept);
        SDL_Surface* back = cache.get(source_, 16, 9);
        EXPECT_TRUE(samePixels(kept, back));
        SDL_FreeSurface(back);
    }
    SDL_FreeSurface(kept);
}

// Rasters at many window sizes never fill the disk: past its budget the cache drops the ones
// used longest ago, and a raster read back counts as used.
TEST_F(PictureCacheTest, PastItsBudgetTheRastersUsedLongestAgoGo) {
    // Four shapes of one area: each file is the same size.
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{16, 8}, {8, 16}, {32, 4}, {4, 32}};
    std::vector<fs::path> files; // in the order written
    auto put = [&](mt::PictureCache& cache, Shape s) {
        SDL_Surface* p = picture(s.w, s.h);
        cache.put(source_, p);
        SDL_FreeSurface(p);
        for (auto& e : fs::directory_iterator(cacheDir()))
            if (std::find(files.begin(), files.end(), e.path()) == files.end())
                files.push_back(e.path());
    };
    auto held = [&](mt::PictureCache& cache, Shape s) {
        SDL_Surface* p = cache.get(source_, s.w, s.h);
        SDL_FreeSurface(p);
        return p != nullptr;
    };
    {
        mt::PictureCache probe(cacheDir());
        put(probe, shapes[0]);
    }
    const unsigned long long one = fs::file_size(files.at(0));
    mt::PictureCache cache(cacheDir(), 3 * one);
    put(cache, shapes[1]);
    put(cache, shapes[2]);
    ASSERT_EQ(files.size(), 3u);
    // Used an hour apart, in the order written, whatever the file system's clock resolution.
    auto when = fs::file_time_type::clock::now() - std::chrono::hours(10);
    for (const fs::path& f : files)
        fs::last_write_time(f, when += std::chrono::hours(1));
    // The oldest is read again, so the second oldest is the one to go for a fourth.
    EXPECT_TRUE(held(cache, shapes[0]));
    put(cache, shapes[3]);
    EXPECT_TRUE(held(cache, shapes[0])) << "read just now";
    EXPECT_FALSE(held(cache, shapes[1])) << "used longest ago";
    EXPECT_TRUE(held(cache, shapes[2]));
    EXPECT_TRUE(held(cache, shapes[3])) << "the newest";
}

} // namespace

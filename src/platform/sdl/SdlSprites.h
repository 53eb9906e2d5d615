// Sprites on screen: each picture's textures at the sizes it is drawn (rastered from its SVG,
// or read back from an earlier run's rasters), which of them are opaque, and the sprites drawn
// with them or as fills of one colour.
#pragma once

#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SdlDrawOrder.h"

#include <cstddef>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace mt {

class Camera;
class GameObject;
class Log;
class Sprite;
struct Picture;

class SdlSprites {
  public:
    // `frame` is the number of the frame being drawn, which the backend counts.
    SdlSprites(SDL_Renderer* renderer, Log& log, const unsigned& frame)
        : renderer_(renderer), log_(&log), frame_(&frame) {}
    ~SdlSprites();
    SdlSprites(const SdlSprites&) = delete;
    SdlSprites& operator=(const SdlSprites&) = delete;

    void draw(const Camera& cam, const Sprite& s, const GameObject& obj);
    // One past the topmost opaque picture of `order` that fills the whole view, or 0 when none
    // does.
    size_t covering(const Camera& cam, const sdl::DrawOrder& order) const;
    // Makes the textures of the first `covered` sprites of `order`, hidden this frame.
    void prepareCovered(const Camera& cam, const sdl::DrawOrder& order, size_t covered);
    // Gives back every texture not drawn since `frame`; it is made again if shown later.
    void releaseUnused(unsigned frame);

  private:
    struct SpriteTex {
        const Picture* picture = nullptr;
        int w = 0, h = 0;
        SDL_Texture* tex = nullptr;
        unsigned lastDrawn = 0;
    };
    SDL_Texture* pictureTexture(const Picture* p, int w, int h);
    // The sprite's texture at its drawn size, made when it is not, and counted as drawn now.
    SpriteTex& spriteTexture(const Sprite& s, float ppu);

    SDL_Renderer* renderer_;
    Log* log_;
    const unsigned* frame_;
    std::map<std::tuple<const Picture*, int, int>, SDL_Texture*> pictures_;
    // Rasters of earlier runs; a picture that took this long to raster is kept there.
    PictureCache rasters_{PictureCache::defaultDir()};
    static constexpr double kCacheRasterMs = 0.25;
    // Textures without a single see-through pixel: drawn without blending when fully shown.
    std::set<const SDL_Texture*> opaque_;
    std::unordered_map<unsigned long long, SpriteTex> spriteCache_;
};

} // namespace mt
